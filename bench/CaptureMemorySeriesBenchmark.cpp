// Resident memory of the real program over a series of captures: at rest (5 s after a silent
// start), after each capture once its windows are gone, and at the end, beside the targets (no
// growth from the second capture to the last, the end within 10 MiB of rest, rest at or below
// 31 MiB). One program run per series: region picks saved without the editor, full-display key
// presses, region picks saved from the editor. The clipboard and notifications are off, so what
// stays is what the capture itself left behind.
//   scripts/with-x11-session.sh -- build/bench/CaptureMemorySeriesBenchmark
//   scripts/with-x11-session.sh --geometry 3840x2160x24 -- build/bench/CaptureMemorySeriesBenchmark
// Options: --series region|full|editor (repeatable; all three by default), --count N (the
// region and full-display series; the editor series takes N * 2 / 5).
#include <QCoreApplication>
#include <QRect>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/foundation/memory/IdleMemoryRelease.h"
#include "app/foundation/settings/SettingsKeys.h"
#include "app/output/ExportPreferences.h"
#include "bench/ProgramDriver.h"

namespace {

using namespace tavrinox;
using namespace tavrinox::bench;

// The program keeps a capture's buffers while captures follow each other and gives them back once
// it has been idle for a moment; each reading waits for that.
constexpr auto kSettle = IdleMemoryRelease::kDefaultDelay + 700ms;

enum class Series { region, fullDisplay, editor };

const char* seriesName(Series series)
{
    switch (series) {
    case Series::region: return "region";
    case Series::fullDisplay: return "full-display";
    case Series::editor: return "editor";
    }
    return "";
}

struct Driver {
    ProgramUnderTest& program;
    Xdotool& xdotool;
    const RootScreen& screen;
    int done = 0;

    // A point of the screen the selection never covers, where the veil shows.
    int probeX() const { return screen.width() / 8; }
    int probeY() const { return screen.height() / 2; }
    QRect region() const
    {
        return QRect(screen.width() / 4, screen.height() / 4, screen.width() / 2, screen.height() / 3);
    }

    bool waitForChange(uint32_t from)
    {
        return pollUntil([&] { return screen.pixel(probeX(), probeY()).value_or(from) != from; }, 10s);
    }
    bool waitForPixel(uint32_t value)
    {
        return pollUntil([&] { return screen.pixel(probeX(), probeY()).value_or(~0u) == value; }, 10s);
    }

    void dragRegion()
    {
        const QRect r = region();
        xdotool.moveTo(r.left(), r.top());
        xdotool.send("mousedown 1");
        xdotool.moveTo(r.center().x(), r.center().y());
        xdotool.moveTo(r.right(), r.bottom());
        xdotool.send("mouseup 1");
    }

    bool capture(Series series)
    {
        const uint32_t rest = screen.pixel(probeX(), probeY()).value_or(0);
        const int expected = done + 1;
        switch (series) {
        case Series::fullDisplay:
            xdotool.moveTo(screen.width() / 2, screen.height() / 2);
            xdotool.key("ctrl+super+c");
            if (!pollUntil([&] { return program.logCount("Captured image finalized") == expected; }, 20s, 5ms)) {
                return false;
            }
            break;
        case Series::region:
            xdotool.key("ctrl+super+s");
            if (!waitForChange(rest)) {
                return false;
            }
            dragRegion();
            if (!pollUntil([&] { return program.logCount("Captured image finalized") == expected; }, 20s, 5ms)) {
                return false;
            }
            break;
        case Series::editor: {
            xdotool.key("ctrl+super+s");
            if (!waitForChange(rest)) {
                return false;
            }
            dragRegion();
            if (!pollUntil([&] { return program.logCount("Annotation overlay presented") == expected; }, 20s, 5ms)) {
                std::fprintf(stderr, "the editor did not open\n");
                return false;
            }
            // Save, the first button of the action palette below the selection's right end, once
            // the palette shows there (light over the dark veil).
            const QRect r = region();
            const double each = (408 - 2) / 5.0;
            const int x = int(r.x() + r.width() - 408 + each / 2);
            const int y = r.y() + r.height() + 8 + 22;
            const auto light = [&] {
                const uint32_t p = screen.pixel(x - 12, y).value_or(0);
                return ((p >> 16) & 0xff) + ((p >> 8) & 0xff) + (p & 0xff) > 600;
            };
            if (!pollUntil(light, 20s, 1ms)) {
                std::fprintf(stderr, "the editor's action palette did not show\n");
                return false;
            }
            xdotool.moveTo(x, y);
            std::this_thread::sleep_for(150ms);
            xdotool.send("click 1");
            if (!pollUntil([&] { return program.logCount("Annotated capture saved") == expected; }, 20s, 5ms)) {
                std::fprintf(stderr, "the editor's capture was not saved\n");
                return false;
            }
            break;
        }
        }
        ++done;
        if (!waitForPixel(rest)) {
            std::fprintf(stderr, "the screen did not return to the desktop\n");
            return false;
        }
        std::this_thread::sleep_for(kSettle);
        return true;
    }
};

bool runSeries(Series series, int count, const RootScreen& screen)
{
    ProgramUnderTest program({{ExportPreferenceKeys::saveToLocal, true},
                              {ExportPreferenceKeys::copyToClipboard, false},
                              {ExportPreferenceKeys::showNotification, false},
                              {ExportPreferenceKeys::openAnnotation, series == Series::editor},
                              {ExportPreferenceKeys::format, QStringLiteral("png")},
                              {ExportPreferenceKeys::includeCursor, false}});
    if (!program.start()) {
        std::fprintf(stderr, "the program did not start\n");
        return false;
    }
    Xdotool xdotool;
    xdotool.moveTo(5, 5);
    std::this_thread::sleep_for(5s);
    const double rest = program.residentMebibytes();
    std::printf("%s series at %dx%d: rest %.1f MiB\n", seriesName(series), screen.width(), screen.height(), rest);
    std::vector<double> after;
    Driver driver{program, xdotool, screen};
    for (int i = 0; i < count; ++i) {
        if (!driver.capture(series)) {
            std::fprintf(stderr, "%s capture %d did not finish\n", seriesName(series), i + 1);
            return false;
        }
        after.push_back(program.residentMebibytes());
        std::printf("  capture %2d: %7.1f MiB\n", i + 1, after.back());
        std::fflush(stdout);
    }
    std::this_thread::sleep_for(2s);
    const double end = program.residentMebibytes();
    std::printf("  resident at the end by kind of mapping:%s\n", residentByMapping(program.pid()).c_str());
    const double growth = after.back() - after[std::min<size_t>(1, after.size() - 1)];
    const double peak = *std::max_element(after.begin(), after.end());
    std::printf("CaptureMemory/%s/%dx%d rest_mib %.1f (target <= 31)\n", seriesName(series), screen.width(),
                screen.height(), rest);
    std::printf("CaptureMemory/%s/%dx%d growth_2nd_to_last_mib %.1f (target <= 2; peak %.1f)\n", seriesName(series),
                screen.width(), screen.height(), growth, peak);
    std::printf("CaptureMemory/%s/%dx%d end_above_rest_mib %.1f (end %.1f; target <= 10)\n", seriesName(series),
                screen.width(), screen.height(), end - rest, end);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    std::vector<Series> series;
    int count = 50;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--count") && i + 1 < argc) {
            count = std::max(2, std::atoi(argv[++i]));
        } else if (!std::strcmp(argv[i], "--series") && i + 1 < argc) {
            const std::string name = argv[++i];
            series.push_back(name == "full" ? Series::fullDisplay : name == "editor" ? Series::editor : Series::region);
        }
    }
    if (series.empty()) {
        series = {Series::region, Series::fullDisplay, Series::editor};
    }
    RootScreen screen;
    Xdotool probe;
    if (!screen.isAvailable() || !probe.isAvailable()) {
        std::fprintf(stderr, "CaptureMemorySeriesBenchmark needs the test session and xdotool\n");
        return 1;
    }
    // A plain backdrop, so the veil of an overlay shows at the probe point.
    QProcess::execute(QStringLiteral("xsetroot"), {QStringLiteral("-solid"), QStringLiteral("#5a7fa6")});
    for (const Series s : series) {
        const int n = s == Series::editor ? std::max(2, count * 2 / 5) : count;
        if (!runSeries(s, n, screen)) {
            return 1;
        }
    }
    return 0;
}
