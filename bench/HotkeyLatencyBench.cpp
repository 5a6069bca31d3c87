// Time from a key press sent by xdotool to the hot key's handler running on the main thread.
// Needs an X server: scripts/with-x11-session.sh -- build/bench/HotkeyLatencyBench
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <vector>

#include "app/foundation/hotkeys/HotkeyService.h"
#include "platform/linux/X11GlobalHotkeyRegistrar.h"

namespace {

using Clock = std::chrono::steady_clock;

// Each timed pass writes a key command to one long-lived xdotool process, then runs a Qt event
// loop until the hot key's callback has stored the time it ran. The difference goes to the
// benchmark library as manual time and, in milliseconds, into this vector, from which main prints
// median, minimum and maximum once the library is done. main has to create the QCoreApplication
// before the benchmarks run, because the waits are Qt event loops.
std::vector<double> g_samplesMs;

void waitMs(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void BM_HotkeyPressToHandler(benchmark::State& state)
{
    using namespace tavrinox;
    X11GlobalHotkeyRegistrar registrar;
    if (!registrar.isAvailable()) {
        state.SkipWithError("no X server");
        return;
    }
    HotkeyService service(registrar);
    QEventLoop* waiting = nullptr;
    std::optional<Clock::time_point> ranAt;
    service.registerHotkey(QStringLiteral("region"), Shortcut::defaultRegionCapture, [&] {
        ranAt = Clock::now();
        if (waiting) {
            waiting->quit();
        }
    });
    // One xdotool that reads its commands from stdin, so no process start is timed.
    FILE* xdotool = popen("xdotool -", "w");
    if (!xdotool) {
        state.SkipWithError("xdotool not available");
        return;
    }
    for (auto _ : state) {
        waitMs(300);  // outside the repeat window of the previous press
        ranAt.reset();
        QEventLoop loop;
        waiting = &loop;
        // Ends the wait after 2 s when no press arrives; ranAt is then still empty and the run is
        // reported as an error.
        QTimer::singleShot(2000, &loop, &QEventLoop::quit);
        const Clock::time_point sent = Clock::now();
        std::fputs("key --delay 0 ctrl+super+s\n", xdotool);
        std::fflush(xdotool);
        // quit() on a loop that is not running yet is not remembered, so exec() is skipped when
        // the handler has already run.
        if (!ranAt) {
            loop.exec();
        }
        // The loop is destroyed at the end of this pass, and a late press must not reach it
        // through the pointer.
        waiting = nullptr;
        if (!ranAt) {
            state.SkipWithError("hot key did not fire");
            break;
        }
        const double seconds = std::chrono::duration<double>(*ranAt - sent).count();
        state.SetIterationTime(seconds);
        g_samplesMs.push_back(seconds * 1000);
    }
    pclose(xdotool);
    service.unregisterAll();
}

BENCHMARK(BM_HotkeyPressToHandler)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(50)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!g_samplesMs.empty()) {
        std::vector<double> sorted = g_samplesMs;
        std::sort(sorted.begin(), sorted.end());
        const size_t n = sorted.size();
        // With 50 samples this is the mean of sorted[24] and sorted[25].
        const double median = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
        std::printf("hot-key latency, xdotool key to handler: median of %zu = %.2f ms (min %.2f, max %.2f)\n", n,
                    median, sorted.front(), sorted.back());
    }
    return 0;
}
