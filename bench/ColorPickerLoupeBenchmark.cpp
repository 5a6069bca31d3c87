// From a pointer move to the loupe repainted, on a 4K picker panel: the sampling, the marked
// strips and card, and the paint of those areas. Runs headless or on X11, for example:
//   QT_QPA_PLATFORM=offscreen build/bench/ColorPickerLoupeBenchmark
//   scripts/with-x11-session.sh --geometry 3840x2160x24 -- build/bench/ColorPickerLoupeBenchmark
#include "app/color/ColorPickerOverlayView.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QPainter>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tavrinox;

namespace {

// Counts the view's paints, so that a run whose moves painted nothing is not reported.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        return false;
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QImage snapshot(3840, 2160, QImage::Format_RGB32);
    {
        QPainter p(&snapshot);
        for (int x = 0; x < snapshot.width(); x += 64) {
            p.fillRect(x, 0, 64, snapshot.height(), QColor::fromHsv((x / 64 * 23) % 360, 180, 220));
        }
    }
    ColorPickerOverlayView view(snapshot, ColorEncoding::sRGB, AppStrings{AppLanguage::english});
    view.setAttribute(Qt::WA_DontShowOnScreen, qEnvironmentVariableIsEmpty("DISPLAY"));
    view.resize(3840, 2160);
    view.show();
    // On X11 nothing paints before the window is mapped and exposed.
    const QDeadlineTimer deadline(20000);
    while (!view.windowHandle() || !view.windowHandle()->isExposed()) {
        if (deadline.hasExpired()) {
            std::fprintf(stderr, "the picker window was never exposed\n");
            return 1;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    QCoreApplication::processEvents();
    PaintCounter counter;
    view.installEventFilter(&counter);

    constexpr int kMoves = 300;
    std::vector<double> milliseconds;
    milliseconds.reserve(kMoves);
    for (int i = 0; i < kMoves + 20; ++i) {
        const QPointF point(200 + (i * 37) % 3400, 150 + (i * 53) % 1850);
        QElapsedTimer timer;
        timer.start();
        view.movePointer(point);
        QCoreApplication::sendPostedEvents(&view, QEvent::UpdateRequest);
        QCoreApplication::sendPostedEvents(view.window(), QEvent::UpdateRequest);
        const double elapsed = timer.nsecsElapsed() / 1e6;
        if (i >= 20) {  // the first paints load fonts and caches
            milliseconds.push_back(elapsed);
        }
    }
    if (counter.paints < kMoves) {
        std::fprintf(stderr, "only %d paints for %d moves: the figures would not include painting\n", counter.paints,
                     kMoves);
        return 1;
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    const double median = milliseconds[milliseconds.size() / 2];
    const double p99 = milliseconds[std::min(milliseconds.size() - 1, size_t(milliseconds.size() * 0.99))];
    std::printf("pointer move to loupe repaint, 3840x2160, %d moves: median %.2f ms, p99 %.2f ms (target < 8 ms)\n",
                kMoves, median, p99);
    return 0;
}
