// Freezing every display through the capture layer against Qt's own screen grab, on whatever
// X session it runs in. Run it inside scripts/with-x11-session.sh, for example:
//   scripts/with-x11-session.sh -- build/bench/FreezeDesktopBenchmark
//   scripts/with-x11-session.sh --geometry 3840x2160x24 -- build/bench/FreezeDesktopBenchmark
//   scripts/with-x11-session.sh --geometry 3840x1080x24
//       --monitors "1920x1080+0+0 1920x1080+1920+0" -- build/bench/FreezeDesktopBenchmark  (one line)
// Timings swing with the load of the machine: compare the two columns of one run.
#include "app/capture/FrozenScreenCaptureService.h"
#include "platform/linux/X11ScreenCaptureProvider.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPixmap>
#include <QScreen>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using namespace tavrinox;

std::vector<double> freezeTimes, qtTimes;

QCoro::Task<> freezeOnce(const FrozenScreenCaptureService& service, int& snapshots, bool& done, QEventLoop& loop)
{
    // Started as a named task: g++ 12 destroys by-value arguments of a call written inside a
    // co_await expression twice (the default window list here).
    QCoro::Task<FrozenScreenCapture> freezing = service.freezeDesktop();
    const FrozenScreenCapture capture = co_await freezing;
    snapshots = int(capture.snapshots.size());
    done = true;
    loop.quit();
}

const FrozenScreenCaptureService& service()
{
    static const FrozenScreenCaptureService instance(
        ScreenCaptureKitService(std::make_shared<X11ScreenCaptureProvider>()), [] { return false; });
    return instance;
}

void BM_FreezeDesktop(benchmark::State& state)
{
    const FrozenScreenCaptureService& service = ::service();
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        QEventLoop loop;
        int snapshots = 0;
        bool done = false;
        auto task = freezeOnce(service, snapshots, done, loop);
        if (!done) {
            loop.exec();
        }
        freezeTimes.push_back(double(clock.nsecsElapsed()) / 1e6);
        state.counters["displays"] = snapshots;
    }
}

// What a menu that starts captures waits for as it opens: the same freeze, the GUI thread waiting.
void BM_FreezeDesktopBeforeAMenu(benchmark::State& state)
{
    const FrozenScreenCaptureService& service = ::service();
    for (auto _ : state) {
        const FrozenScreenCapture capture = service.freezeDesktopNow();
        benchmark::DoNotOptimize(capture);
        state.counters["displays"] = double(capture.snapshots.size());
    }
}

void BM_QtGrabAllScreens(benchmark::State& state)
{
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        for (QScreen* screen : QGuiApplication::screens()) {
            QPixmap pixmap = screen->grabWindow(0);
            benchmark::DoNotOptimize(pixmap);
        }
        qtTimes.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
}

// The layer alone: one grab of the first display, without the service and its threads.
void BM_LayerGrabFirstDisplay(benchmark::State& state)
{
    static X11ScreenCaptureProvider provider;
    const CaptureDisplay display = provider.shareableContent().displays.first();
    const QSize size(int(display.frame.width()), int(display.frame.height()));
    for (auto _ : state) {
        QImage image = provider.captureDisplay(display, Rect(0, 0, size.width(), size.height()), size, {}, false);
        benchmark::DoNotOptimize(image);
    }
}

BENCHMARK(BM_LayerGrabFirstDisplay)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreezeDesktop)->Iterations(1)->Repetitions(20)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreezeDesktopBeforeAMenu)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtGrabAllScreens)->Iterations(1)->Repetitions(20)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMillisecond);

double median(std::vector<double> v)
{
    if (v.empty()) {
        return 0;
    }
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    QStringList layout;
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect g = screen->geometry();
        layout << QStringLiteral("%1x%2+%3+%4").arg(g.width()).arg(g.height()).arg(g.x()).arg(g.y());
    }
    const double ours = median(freezeTimes), qt = median(qtTimes);
    const QString label = QStringLiteral("%1 display(s)").arg(QGuiApplication::screens().size());
    std::printf("\nscreens: %s\n", qPrintable(layout.join(QLatin1Char(' '))));
    std::printf("%-18s %14s %14s %8s\n", "median of 20, ms", "freezeDesktop", "Qt grabWindow", "ratio");
    std::printf("%-18s %14.2f %14.2f %7.1fx\n", qPrintable(label), ours, qt, ours > 0 ? qt / ours : 0.0);
    return 0;
}
