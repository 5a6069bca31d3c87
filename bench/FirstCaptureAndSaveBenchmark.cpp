// The real program timed from outside, at the X server, the way a user meets it: from the region
// key press to the overlay's veil on screen, and from the full-display key press to the PNG in
// the save folder, each for the first capture after a silent start (the tray up 3 s, as after a
// login), warm (0.3-0.4 s after the previous capture, within the 2 s idle window after which the
// program gives its capture buffers back), and 5 s and 60 s after the last capture. Beside each
// capture, the longest the program's GUI thread went without serving its events, from the key
// press until the capture is over, and the longest the X server itself kept a client waiting
// (bench/GuiThreadStallProbe.h), and the processor time of the program and of the X server from the
// key press to the end of the capture (the means, since the kernel counts in 10 ms ticks), with the
// GUI thread's own time on a processor and its time runnable but waiting for one (a stall longer
// than its whole time on a processor is the machine's load, not work on that thread).
// Medians beside the targets, with the load.
//   scripts/with-x11-session.sh -- build/bench/FirstCaptureAndSaveBenchmark
//   scripts/with-x11-session.sh --geometry 3840x2160x24 -- build/bench/FirstCaptureAndSaveBenchmark
// Options: --runs N (program starts per figure, 3 by default); --no-long-idle (leaves out the
// 60 s figures, which take most of the time).
#include <QCoreApplication>

#include <array>
#include <cstdio>
#include <cstring>
#include <functional>
#include <numeric>
#include <vector>

#include "app/foundation/memory/IdleMemoryRelease.h"
#include "app/output/ExportPreferences.h"
#include "app/foundation/settings/SettingsKeys.h"
#include "bench/GuiThreadStallProbe.h"
#include "bench/ProgramDriver.h"

namespace {

using namespace tavrinox;
using namespace tavrinox::bench;

constexpr int kWarmPerRun = 4;
constexpr auto kAfterStart = 3s;

// When a capture comes, as a user meets it.
enum Moment { First, AfterFiveSeconds, AfterAMinute, Warm, kMoments };
constexpr const char* kMomentNames[kMoments] = {"first", "after_5s", "after_60s", "warm"};

struct Samples {
    std::vector<double> ms, stallMs, serverStallMs, cpuMs, serverCpuMs, guiRunningMs, guiWaitingMs;
};
using Series = std::array<Samples, kMoments>;

QVariantMap settings()
{
    return {{ExportPreferenceKeys::saveToLocal, true},     {ExportPreferenceKeys::copyToClipboard, false},
            {ExportPreferenceKeys::showNotification, false}, {ExportPreferenceKeys::openAnnotation, false},
            {ExportPreferenceKeys::format, QStringLiteral("png")}, {ExportPreferenceKeys::includeCursor, false}};
}

// Key press to the veil at a point away from the pointer; Escape closes the overlay again.
std::optional<double> overlayMs(ProgramUnderTest&, Xdotool& xdotool, const RootScreen& screen)
{
    const int x = screen.width() / 8;
    const int y = screen.height() / 2;
    const uint32_t rest = screen.pixel(x, y).value_or(0);
    const Clock::time_point pressed = Clock::now();
    xdotool.key("ctrl+super+s");
    if (!pollUntil([&] { return screen.pixel(x, y).value_or(rest) != rest; }, 10s, 100us)) {
        return std::nullopt;
    }
    const double ms = millisecondsSince(pressed);
    xdotool.key("Escape");
    if (!pollUntil([&] { return screen.pixel(x, y).value_or(~0u) == rest; }, 10s)) {
        return std::nullopt;
    }
    return ms;
}

// Key press to one more PNG in the save folder (it appears under its name only when complete).
std::optional<double> saveMs(ProgramUnderTest& program, Xdotool& xdotool, const RootScreen&)
{
    const int before = program.savedFiles();
    const int finalized = program.logCount("Captured image finalized");
    const Clock::time_point pressed = Clock::now();
    xdotool.key("ctrl+super+c");
    if (!pollUntil([&] { return program.savedFiles() > before; }, 10s, 200us)) {
        return std::nullopt;
    }
    const double ms = millisecondsSince(pressed);
    pollUntil([&] { return program.logCount("Captured image finalized") > finalized; }, 5s, 5ms);
    return ms;
}

using CaptureOnce = std::function<std::optional<double>(ProgramUnderTest&, Xdotool&, const RootScreen&)>;

// One fresh program: the first capture after start, warm ones, then one 5 s and one 60 s after
// the last. False when a capture never came.
bool measure(const CaptureOnce& capture, Xdotool& xdotool, const RootScreen& screen, bool longIdle, Series& series)
{
    ProgramUnderTest program(settings());
    if (!program.start()) {
        std::fprintf(stderr, "the program did not start\n");
        return false;
    }
    std::this_thread::sleep_for(kAfterStart);
    GuiThreadStallProbe probe(program.pid());
    GuiThreadStallProbe server(0);
    const qint64 xServer = testSessionXServerPid();
    const auto once = [&](Moment moment) {
        probe.begin();
        server.begin();
        const double cpuBefore = cpuMilliseconds(program.pid()), serverCpuBefore = cpuMilliseconds(xServer);
        const ThreadSchedule guiBefore = threadSchedule(program.pid(), program.pid());
        const auto ms = capture(program, xdotool, screen);
        if (ms) {
            const ThreadSchedule guiAfter = threadSchedule(program.pid(), program.pid());
            series[moment].guiRunningMs.push_back(guiAfter.runningMs - guiBefore.runningMs);
            series[moment].guiWaitingMs.push_back(guiAfter.waitingMs - guiBefore.waitingMs);
            series[moment].cpuMs.push_back(cpuMilliseconds(program.pid()) - cpuBefore);
            series[moment].serverCpuMs.push_back(cpuMilliseconds(xServer) - serverCpuBefore);
            series[moment].ms.push_back(*ms);
            series[moment].stallMs.push_back(probe.longestMs());
            series[moment].serverStallMs.push_back(server.longestMs());
        }
        return ms.has_value();
    };
    if (!once(First)) {
        return false;
    }
    for (int i = 0; i < kWarmPerRun; ++i) {
        std::this_thread::sleep_for(300ms);  // outside the hot key's repeat window
        if (!once(Warm)) {
            return false;
        }
    }
    std::this_thread::sleep_for(5s);
    if (!once(AfterFiveSeconds)) {
        return false;
    }
    if (longIdle) {
        std::this_thread::sleep_for(60s);
        if (!once(AfterAMinute)) {
            return false;
        }
    }
    return true;
}

double mean(const std::vector<double>& values)
{
    return values.empty() ? -1 : std::accumulate(values.begin(), values.end(), 0.0) / double(values.size());
}

void report(const char* name, const RootScreen& screen, const Series& series, const char* afterIdleTarget,
            const char* warmTarget)
{
    for (int moment = 0; moment < kMoments; ++moment) {
        const Samples& s = series[moment];
        if (s.ms.empty()) {
            continue;
        }
        std::printf("FirstCaptureAndSave/%s/%s/%dx%d median %.1f ms (min %.1f, max %.1f, n %zu; target %s); "
                    "longest GUI-thread stall median %.1f ms (max %.1f; target <= 50; X server alone median %.1f)\n",
                    name, kMomentNames[moment], screen.width(), screen.height(), median(s.ms),
                    *std::min_element(s.ms.begin(), s.ms.end()), *std::max_element(s.ms.begin(), s.ms.end()),
                    s.ms.size(), moment == Warm ? warmTarget : afterIdleTarget, median(s.stallMs),
                    *std::max_element(s.stallMs.begin(), s.stallMs.end()), median(s.serverStallMs));
        std::printf("FirstCaptureAndSave/%s/%s/%dx%d processor time per capture: program mean %.0f ms, X server mean "
                    "%.0f ms; GUI thread on a processor mean %.1f ms, runnable but waiting for one mean %.1f ms\n",
                    name, kMomentNames[moment], screen.width(), screen.height(), mean(s.cpuMs), mean(s.serverCpuMs),
                    mean(s.guiRunningMs), mean(s.guiWaitingMs));
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    int runs = 3;
    bool longIdle = true;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (!std::strcmp(argv[i], "--no-long-idle")) {
            longIdle = false;
        }
    }
    RootScreen screen;
    Xdotool xdotool;
    if (!screen.isAvailable() || !xdotool.isAvailable()) {
        std::fprintf(stderr, "FirstCaptureAndSaveBenchmark needs the test session and xdotool\n");
        return 1;
    }
    QProcess::execute(QStringLiteral("xsetroot"), {QStringLiteral("-solid"), QStringLiteral("#5a7fa6")});
    xdotool.moveTo(screen.width() / 2, screen.height() / 2);
    const QString loadBefore = loadAverage();
    Series overlays, saves;
    for (int run = 0; run < runs; ++run) {
        if (!measure(overlayMs, xdotool, screen, longIdle, overlays)) {
            std::fprintf(stderr, "the overlay did not show\n");
            return 1;
        }
        if (!measure(saveMs, xdotool, screen, longIdle, saves)) {
            std::fprintf(stderr, "the full-display capture was not saved\n");
            return 1;
        }
        std::printf("run %d: first overlay %.1f ms, first save %.1f ms (load %s)\n", run + 1,
                    overlays[First].ms.back(), saves[First].ms.back(), qPrintable(loadAverage()));
        std::fflush(stdout);
    }
    const bool large = screen.width() * screen.height() > 1920 * 1080;
    std::printf("idle window %lld ms (the program gives its capture buffers back that long after a capture): warm "
                "captures come 0.3-0.4 s after the last, within it; after_5s and after_60s outside it\n",
                (long long)IdleMemoryRelease::kDefaultDelay.count());
    report("overlay_ms", screen, overlays, large ? "<= 150" : "<= 60", "<= 50");
    report("save_ms", screen, saves, large ? "<= 250" : "<= 200 (2x warm)", large ? "<= 150" : "<= 100");
    std::printf("load average before: %s, after: %s\n", qPrintable(loadBefore), qPrintable(loadAverage()));
    return 0;
}
