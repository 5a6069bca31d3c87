// From a capture request to the selection overlay on screen: freezing every display, then the
// panels shown and painted (the X server has the pixels: a round trip after the first paint).
// Run it inside scripts/with-x11-session.sh, for example:
//   scripts/with-x11-session.sh -- build/bench/SelectionOverlayBenchmark
//   scripts/with-x11-session.sh --geometry 3840x2160x24 -- build/bench/SelectionOverlayBenchmark
//   scripts/with-x11-session.sh --geometry 3840x2160x24
//       --monitors "1920x1080+1920+1080 1920x1080+1920+0 1920x1080+0+1080" -- build/bench/SelectionOverlayBenchmark
// As the program does once its tray is up, the panels are prepared and one freeze warms the grab
// path before the first run; every run reuses the panels.
#include "app/capture/FrozenScreenCaptureService.h"
#include "app/capture/selection/ScreenshotOverlayController.h"
#include "platform/linux/X11GlobalHotkeyRegistrar.h"
#include "platform/linux/X11ScreenCaptureProvider.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QScreen>
#include <QThread>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace tavrinox;

// Counts the paints of the overlay's layer canvases.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && qobject_cast<ScreenshotSelectionCanvas*>(watched)) {
            ++paints;
        }
        return false;
    }
};

QCoro::Task<> freezeInto(const FrozenScreenCaptureService& service, FrozenScreenCapture& out, bool& done)
{
    QCoro::Task<FrozenScreenCapture> freezing = service.freezeDesktop();
    out = co_await freezing;
    done = true;
}

QCoro::Task<> pick(ScreenshotOverlayController& controller, FrozenScreenCapture frozen)
{
    try {
        QCoro::Task<RegionSelection> selecting = controller.selectRegion(AppStrings{AppLanguage::english}, frozen);
        co_await selecting;
    } catch (const ScreenshotOverlayError&) {
    }
}

void serverRoundTrip()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11->connection();
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

long residentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return 0;
}

struct Sample {
    double freezeMs = 0;
    double totalMs = 0;
};

Sample once(const FrozenScreenCaptureService& service, ScreenshotOverlayController& controller, PaintCounter& counter)
{
    QElapsedTimer clock;
    clock.start();
    FrozenScreenCapture frozen;
    bool frozenDone = false;
    auto freezing = freezeInto(service, frozen, frozenDone);
    while (!frozenDone) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    const double freezeMs = double(clock.nsecsElapsed()) / 1e6;
    counter.paints = 0;
    auto picking = pick(controller, std::move(frozen));
    const int panels = int(controller.windows().size());
    while (counter.paints < panels) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents);  // the flush follows the paint
    serverRoundTrip();
    const double totalMs = double(clock.nsecsElapsed()) / 1e6;
    controller.cancelActiveSession();
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return Sample{freezeMs, totalMs};
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    auto provider = std::make_shared<X11ScreenCaptureProvider>();
    X11GlobalHotkeyRegistrar registrar;
    ScreenshotOverlayController controller(provider, registrar);
    const FrozenScreenCaptureService service(ScreenCaptureKitService(provider), [] { return false; });
    PaintCounter counter;
    app.installEventFilter(&counter);

    const long startKb = residentKilobytes();
    // What the program does once the tray is up: the native panels exist before the first pick.
    QElapsedTimer preparing;
    preparing.start();
    controller.preparePanels();
    {
        // And one freeze thrown away, so the grab path has its shared-memory segments.
        FrozenScreenCapture warm;
        bool warmed = false;
        auto warming = freezeInto(service, warm, warmed);
        while (!warmed) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
    }
    const double prepareMs = double(preparing.nsecsElapsed()) / 1e6;
    const Sample first = once(service, controller, counter);
    // At rest once the panels and the grab path exist; the frames must not stay behind.
    const long restKb = residentKilobytes();
    std::vector<double> freeze, total;
    for (int i = 0; i < 20; ++i) {
        const Sample s = once(service, controller, counter);
        freeze.push_back(s.freezeMs);
        total.push_back(s.totalMs);
        if (qEnvironmentVariableIsSet("TAVRINOX_BENCH_TRACE_MEMORY")) {
            std::printf("run %d: %ld MB\n", i + 1, residentKilobytes() / 1024);
        }
    }
    const long afterKb = residentKilobytes();

    QStringList layout;
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect g = screen->geometry();
        layout << QStringLiteral("%1x%2+%3+%4").arg(g.width()).arg(g.height()).arg(g.x()).arg(g.y());
    }
    std::printf("screens: %s\n", qPrintable(layout.join(QLatin1Char(' '))));
    std::printf("%-34s %10s %10s\n", "freeze + overlay painted, ms", "median", "max");
    std::printf("%-34s %10.2f %10.2f\n", "  whole (20 runs, panels reused)", median(total),
                *std::max_element(total.begin(), total.end()));
    std::printf("%-34s %10.2f %10.2f\n", "  of which freeze", median(freeze),
                *std::max_element(freeze.begin(), freeze.end()));
    std::printf("%-34s %10.2f %10s\n", "  first run after start", first.totalMs, "");
    std::printf("%-34s %10.2f %10s\n", "  (prepared before, in)", prepareMs, "");
    std::printf("resident memory: %ld MB at start, %ld MB at rest after the first overlay, %ld MB after 20 more\n",
                startKb / 1024, restKb / 1024, afterKb / 1024);
    return 0;
}
