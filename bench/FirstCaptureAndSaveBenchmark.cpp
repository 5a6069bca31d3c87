// The real program timed from outside, at the X server: from the region key press to the overlay's
// veil on screen (first after a silent start, then warm), and from the full-display key press to
// the PNG in the save folder (first after start, then warm). Each first figure comes from a fresh
// program started 3 s before the key press (the tray up, as after a login); medians beside the
// targets.
//   scripts/with-x11-session.sh -- build/bench/FirstCaptureAndSaveBenchmark
//   scripts/with-x11-session.sh --geometry 3840x2160x24 -- build/bench/FirstCaptureAndSaveBenchmark
// Option: --runs N (program starts per figure, 5 by default).
#include <QCoreApplication>

#include <cstdio>
#include <cstring>
#include <vector>

#include "app/output/ExportPreferences.h"
#include "bench/ProgramDriver.h"

namespace {

using namespace tavrinox;
using namespace tavrinox::bench;

constexpr int kWarmPerRun = 4;
constexpr auto kAfterStart = 3s;

QVariantMap settings()
{
    return {{ExportPreferenceKeys::saveToLocal, true},     {ExportPreferenceKeys::copyToClipboard, false},
            {ExportPreferenceKeys::showNotification, false}, {ExportPreferenceKeys::openAnnotation, false},
            {ExportPreferenceKeys::format, QStringLiteral("png")}, {ExportPreferenceKeys::includeCursor, false}};
}

// Key press to the veil at a point away from the pointer; Escape closes the overlay again.
std::optional<double> overlayMs(Xdotool& xdotool, const RootScreen& screen)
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
    std::this_thread::sleep_for(300ms);  // outside the hot key's repeat window
    return ms;
}

// Key press to one more PNG in the save folder (it appears under its name only when complete).
std::optional<double> saveMs(ProgramUnderTest& program, Xdotool& xdotool)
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
    std::this_thread::sleep_for(400ms);
    return ms;
}

void report(const char* name, const RootScreen& screen, const std::vector<double>& samples, const char* target)
{
    std::printf("FirstCaptureAndSave/%s/%dx%d median %.1f ms (min %.1f, max %.1f, n %zu; target %s)\n", name,
                screen.width(), screen.height(), median(samples), *std::min_element(samples.begin(), samples.end()),
                *std::max_element(samples.begin(), samples.end()), samples.size(), target);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    int runs = 5;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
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
    std::vector<double> firstOverlay, warmOverlay, firstSave, warmSave;
    for (int run = 0; run < runs; ++run) {
        {
            ProgramUnderTest program(settings());
            if (!program.start()) {
                std::fprintf(stderr, "the program did not start\n");
                return 1;
            }
            std::this_thread::sleep_for(kAfterStart);
            const auto first = overlayMs(xdotool, screen);
            if (!first) {
                std::fprintf(stderr, "the overlay did not show\n");
                return 1;
            }
            firstOverlay.push_back(*first);
            for (int i = 0; i < kWarmPerRun; ++i) {
                if (const auto warm = overlayMs(xdotool, screen)) {
                    warmOverlay.push_back(*warm);
                }
            }
        }
        {
            ProgramUnderTest program(settings());
            if (!program.start()) {
                std::fprintf(stderr, "the program did not start\n");
                return 1;
            }
            std::this_thread::sleep_for(kAfterStart);
            const auto first = saveMs(program, xdotool);
            if (!first) {
                std::fprintf(stderr, "the full-display capture was not saved\n");
                return 1;
            }
            firstSave.push_back(*first);
            for (int i = 0; i < kWarmPerRun; ++i) {
                if (const auto warm = saveMs(program, xdotool)) {
                    warmSave.push_back(*warm);
                }
            }
        }
        std::printf("run %d: first overlay %.1f ms, first save %.1f ms\n", run + 1, firstOverlay.back(),
                    firstSave.back());
        std::fflush(stdout);
    }
    const bool large = screen.width() * screen.height() > 1920 * 1080;
    report("first_overlay_ms", screen, firstOverlay, "<= 150");
    report("warm_overlay_ms", screen, warmOverlay, "<= 50");
    report("first_save_ms", screen, firstSave, large ? "<= 300 (2x warm)" : "<= 200 (2x warm)");
    report("warm_save_ms", screen, warmSave, large ? "<= 150" : "<= 100");
    return 0;
}
