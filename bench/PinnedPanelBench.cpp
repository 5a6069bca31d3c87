// Time from the pin action to the pinned panel on screen for a 4K capture: the call itself
// (panel, content, hints) and the wait until the panel is exposed and its content has painted
// once. Run it inside an X session:
//   scripts/with-x11-session.sh -- build/bench/PinnedPanelBench
// Timings swing with the load of the machine.
#include "app/capture/CaptureExclusionRegistry.h"
#include "app/foundation/design/AccessibilityPreferences.h"
#include "app/output/pinned/PinnedOverlayController.h"
#include "app/output/pinned/PinnedOverlayHostingView.h"
#include "app/output/pinned/PinnedOverlayPanel.h"
#include "app/output/pinned/PinnedOverlayView.h"
#include "platform/linux/X11FloatingWindowHints.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QPainter>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using namespace tavrinox;

// Both lists hold milliseconds, one entry per iteration, read from the same clock, so a shown time
// includes the call time of its run. They live outside the benchmark function because main prints
// their medians after the run.
std::vector<double> callTimes, shownTimes;

QImage fourKCapture()
{
    QImage image(3840, 2160, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(236, 238, 242));
    QPainter p(&image);
    for (int i = 0; i < 40; ++i) {
        // The tiles form 8 columns and 5 rows that must stay inside 3840 x 2160: i = 39 is column
        // 7, row 4, so it starts at (3280, 1720) and ends at x 3700, y 2100.
        p.fillRect(QRect(60 + (i % 8) * 460, 80 + (i / 8) * 410, 420, 380), QColor::fromHsv((i * 37) % 360, 90, 230));
        p.drawText(QRect(80 + (i % 8) * 460, 100 + (i / 8) * 410, 380, 40), QStringLiteral("Window %1").arg(i));
    }
    return image;
}

class FirstPaint : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            painted = true;
        }
        // Returning false passes the event on, so the view still paints. The flag is set just
        // before that painting, but the waiting loop reads it after processEvents has returned.
        return false;
    }
};

void BM_PinFourKCapture(benchmark::State& state)
{
    AccessibilityPreferences::setReduceMotionOverride(true);
    PinnedOverlayController::Dependencies d;
    d.excludesPanelsFromCaptures = [] { return true; };
    d.captureExclusions = std::make_shared<CaptureExclusionRegistry>();
    d.windowHints = std::make_shared<X11FloatingWindowHints>();
    PinnedOverlayController controller(std::move(d));
    const QImage capture = fourKCapture();
    const AppStrings strings{AppLanguage::english};
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        controller.showPinnedImage(capture, QStringLiteral("Recent capture"), strings);
        callTimes.push_back(double(clock.nsecsElapsed()) / 1e6);
        PinnedOverlayPanel* panel = controller.windows().first();
        auto* view = qobject_cast<PinnedOverlayHostingView*>(panel->content())->rootView();
        FirstPaint paint;
        view->installEventFilter(&paint);
        QDeadlineTimer deadline(5000);
        // The native window handle can be null until the window is created, so it is tested before
        // isExposed. A wait that reaches the 5 s deadline is still recorded, as about 5000 ms.
        while (!(panel->windowHandle() && panel->windowHandle()->isExposed() && paint.painted)
               && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        shownTimes.push_back(double(clock.nsecsElapsed()) / 1e6);
        view->removeEventFilter(&paint);
        state.PauseTiming();
        panel->close();
        // A plain processEvents call does not carry out deferred deletes, so they are sent
        // explicitly. The next iteration takes windows().first() as its own panel, so the closed
        // one has to be out of that list by then.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PinFourKCapture)->Unit(benchmark::kMillisecond)->Iterations(20);

double median(std::vector<double> v)
{
    if (v.empty()) {
        return 0;
    }
    std::sort(v.begin(), v.end());
    // For an even count this is the upper of the two middle values: 20 runs give index 10, the
    // 11th smallest.
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("pin call median %.1f ms, pin to shown median %.1f ms (%zu runs)\n", median(callTimes),
                median(shownTimes), shownTimes.size());
    return 0;
}
