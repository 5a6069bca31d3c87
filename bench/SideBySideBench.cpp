// Tavrinox beside Flameshot on the same X11 desktop in one run, timed from outside both programs:
// each tool runs as a fresh daemon with fresh settings, then, in turn,
//   - resident memory 5 s after its start,
//   - key to overlay painted: the first after start, then warm (0.4 s after the previous one ended),
//   - full-display key to a complete PNG in the save folder, warm,
//   - both again 5 s and 60 s after the last capture (Tavrinox gives its capture buffers back
//     2 s after a capture, so these are what a user taking a capture now and then meets),
//   - resident memory after 10 region captures (overlay shown, then Escape) and 10 full-display
//     captures, 2 s after the last;
// then a second fresh daemon, for the full-display key to a complete PNG first after its start.
// A key is Tavrinox's hot key sent with xdotool, timed from xdotool's exit (it has sent the key
// by then), or the command a desktop binds for Flameshot ("flameshot gui", "flameshot full -p
// <folder>"), timed from its start. "Painted" is the first time the screen under
// the overlay differs from the white backdrop this program lays over the desktop, read from the X
// server. Rounds alternate the tools; the figures are medians over rounds, with the ratio
// Flameshot / Tavrinox. Run it through bench/side-by-side.sh (both screen sizes), or:
//   scripts/with-x11-session.sh --geometry 3840x2160x24 -- build/bench/SideBySideBench [rounds] [--no-long-idle]
// (--no-long-idle leaves out the 60 s figures, which take most of the time).
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <thread>
#include <vector>

#include "app/foundation/AppSettingsStore.h"
#include "app/foundation/memory/IdleMemoryRelease.h"
#include "app/foundation/settings/SettingsKeys.h"
#include "app/output/ExportPreferences.h"
#include "platform/linux/JsonFileUserDefaults.h"
#include "platform/linux/XdgAutostartLoginItem.h"
#include "bench/MachineFigures.h"

namespace {

using tavrinox::bench::loadAverage;
using tavrinox::bench::median;
using tavrinox::bench::residentMebibytes;

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kWarmOverlays = 5;
constexpr int kFullDisplaySaves = 5;
constexpr int kCapturesForMemory = 10;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void xdotool(const QStringList& arguments)
{
    QProcess::execute(QStringLiteral("xdotool"), arguments);
}

// Sends a key with no delay after it; the time it has been sent.
Clock::time_point pressKey(const QString& keys)
{
    xdotool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("0"), keys});
    return Clock::now();
}

// The desktop as the tools see it: a white window under every other, over the whole screen, and
// a few points read back from the X server.
class Screen {
public:
    Screen()
    {
        c_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(c_)) {
            return;
        }
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        root_ = screen->root;
        width_ = screen->width_in_pixels;
        height_ = screen->height_in_pixels;
        backdrop_ = xcb_generate_id(c_);
        const uint32_t values[] = {screen->white_pixel, 1};
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, backdrop_, root_, 0, 0, width_, height_, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
        xcb_map_window(c_, backdrop_);
        const uint32_t below = XCB_STACK_MODE_BELOW;
        xcb_configure_window(c_, backdrop_, XCB_CONFIG_WINDOW_STACK_MODE, &below);
        xcb_flush(c_);
        ok_ = waitUntil([this] { return isWhite(); }, 5s);
    }
    ~Screen()
    {
        if (c_) {
            xcb_disconnect(c_);
        }
    }
    bool ok() const { return ok_; }
    xcb_connection_t* connection() const { return c_; }
    xcb_window_t root() const { return root_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Whether the probe points (away from the centre, where a hint may sit, and from the panel
    // edges) all show the backdrop.
    bool isWhite() const
    {
        const int points[][2] = {{width_ / 4, height_ / 4}, {width_ * 3 / 4, height_ / 3}, {width_ / 3, height_ * 3 / 4}};
        xcb_get_image_cookie_t cookies[3];
        for (int i = 0; i < 3; ++i) {
            cookies[i] = xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, int16_t(points[i][0]), int16_t(points[i][1]), 1,
                                       1, ~0u);
        }
        bool white = true;
        for (auto& cookie : cookies) {
            xcb_get_image_reply_t* reply = xcb_get_image_reply(c_, cookie, nullptr);
            if (!reply || xcb_get_image_data_length(reply) < 3) {
                white = false;
            } else {
                const uint8_t* px = xcb_get_image_data(reply);
                white = white && px[0] > 0xF0 && px[1] > 0xF0 && px[2] > 0xF0;
            }
            free(reply);
        }
        return white;
    }

    template <typename Condition>
    static bool waitUntil(Condition condition, std::chrono::milliseconds timeout)
    {
        const Clock::time_point end = Clock::now() + timeout;
        while (!condition()) {
            if (Clock::now() > end) {
                return false;
            }
            std::this_thread::sleep_for(200us);
        }
        return true;
    }

private:
    xcb_connection_t* c_ = nullptr;
    xcb_window_t root_ = 0;
    xcb_window_t backdrop_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool ok_ = false;
};

QString windowClass(xcb_connection_t* c, xcb_window_t w)
{
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256), nullptr);
    QString result;
    if (reply) {
        result = QString::fromLatin1(static_cast<const char*>(xcb_get_property_value(reply)),
                                     xcb_get_property_value_length(reply));
    }
    free(reply);
    return result;
}

bool subtreeHas(xcb_connection_t* c, xcb_window_t top, const QString& needle, xcb_window_t* found = nullptr)
{
    xcb_query_tree_reply_t* reply = xcb_query_tree_reply(c, xcb_query_tree(c, top), nullptr);
    if (!reply) {
        return false;
    }
    bool has = false;
    const xcb_window_t* children = xcb_query_tree_children(reply);
    for (int i = 0; i < xcb_query_tree_children_length(reply) && !has; ++i) {
        if (windowClass(c, children[i]).contains(needle, Qt::CaseInsensitive)) {
            if (found) {
                *found = children[i];
            }
            has = true;
        } else {
            has = subtreeHas(c, children[i], needle, found);
        }
    }
    free(reply);
    return has;
}

// One tool as a user runs it: a daemon in the tray and the keys that start its captures.
struct Tool {
    QString name;
    QString trayClass;  // the tray icon's window class
    std::function<void(QProcess&, const QString& home, const QString& saveFolder)> start;
    // Each returns the moment the key counts as pressed.
    std::function<Clock::time_point()> regionKey;
    std::function<Clock::time_point(const QString& saveFolder)> fullDisplayKey;
};

Tool tavrinoxTool()
{
    Tool tool;
    tool.name = QStringLiteral("Tavrinox");
    tool.trayClass = QStringLiteral("Tavrinox");
    tool.start = [](QProcess& process, const QString& home, const QString& saveFolder) {
        const QString config = home + QStringLiteral("/config");
        QDir().mkpath(config + QStringLiteral("/Tavrinox"));
        {
            using namespace tavrinox;
            JsonFileUserDefaults defaults(config + QStringLiteral("/Tavrinox/defaults.json"));
            defaults.setBool(QStringLiteral("onboarding.completed.v1"), true);
            defaults.setValue(AppSettingsKeys::saveDirectoryPath, saveFolder);
            defaults.setValue(ExportPreferenceKeys::saveToLocal, true);
            defaults.setValue(ExportPreferenceKeys::copyToClipboard, false);
            defaults.setValue(ExportPreferenceKeys::showNotification, false);
            defaults.setValue(ExportPreferenceKeys::openAnnotation, false);
            defaults.setValue(ExportPreferenceKeys::format, QStringLiteral("png"));
            defaults.setValue(ExportPreferenceKeys::includeCursor, false);
        }
        tavrinox::XdgAutostartLoginItem::Options login;
        login.autostartFolder = config + QStringLiteral("/autostart");
        login.desktopId = QStringLiteral("tavrinox");
        login.executablePath = QStringLiteral(TAVRINOX_PROGRAM_PATH);
        tavrinox::XdgAutostartLoginItem(login).registerItem();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        env.insert(QStringLiteral("XDG_STATE_HOME"), home + QStringLiteral("/state"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(TAVRINOX_PROGRAM_PATH), {});
    };
    tool.regionKey = [] { return pressKey(QStringLiteral("ctrl+super+s")); };
    tool.fullDisplayKey = [](const QString&) { return pressKey(QStringLiteral("ctrl+super+c")); };
    return tool;
}

Tool flameshotTool(const QString& program)
{
    Tool tool;
    tool.name = QStringLiteral("Flameshot");
    tool.trayClass = QStringLiteral("flameshot");
    const auto environment = [](const QString& home) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        return env;
    };
    auto home = std::make_shared<QString>();
    tool.start = [program, environment, home](QProcess& process, const QString& dir, const QString& saveFolder) {
        *home = dir;
        const QString config = dir + QStringLiteral("/config/flameshot");
        QDir().mkpath(config);
        QFile ini(config + QStringLiteral("/flameshot.ini"));
        if (ini.open(QIODevice::WriteOnly)) {
            ini.write(QStringLiteral("[General]\nshowHelp=false\nshowStartupLaunchMessage=false\n"
                                     "showDesktopNotification=false\ncheckForUpdates=false\nstartupLaunch=false\n"
                                     "savePath=%1\nsavePathFixed=true\ncopyPathAfterSave=false\n")
                          .arg(saveFolder)
                          .toUtf8());
        }
        process.setProcessEnvironment(environment(dir));
        process.start(program, {});
    };
    const auto command = [program, environment, home](const QStringList& arguments) {
        QProcess client;
        client.setProcessEnvironment(environment(*home));
        client.setProgram(program);
        client.setArguments(arguments);
        const Clock::time_point pressed = Clock::now();
        client.startDetached();
        return pressed;
    };
    tool.regionKey = [command] { return command({QStringLiteral("gui")}); };
    tool.fullDisplayKey = [command](const QString& saveFolder) {
        return command({QStringLiteral("full"), QStringLiteral("-p"), saveFolder});
    };
    return tool;
}

struct Figures {
    std::vector<double> rssAtRest, firstOverlay, warmOverlay, overlayAfterFive, overlayAfterAMinute, firstSave,
        fullDisplaySave, saveAfterFive, saveAfterAMinute, rssAfterCaptures;
};

// A complete PNG ends with its IEND chunk.
int completePngs(const QString& folder)
{
    int count = 0;
    for (const QFileInfo& info : QDir(folder).entryInfoList({QStringLiteral("*.png")}, QDir::Files)) {
        QFile file(info.filePath());
        if (info.size() > 12 && file.open(QIODevice::ReadOnly) && file.seek(info.size() - 8) &&
            file.read(8) == QByteArray("\xAE\x42\x60\x82", 4).prepend("IEND")) {
            ++count;
        }
    }
    return count;
}

// Key to overlay painted, then Escape and back to the backdrop; none when it never showed.
std::optional<double> overlayOnce(const Screen& screen, const Tool& tool)
{
    const Clock::time_point pressed = tool.regionKey();
    if (!Screen::waitUntil([&] { return !screen.isWhite(); }, 10s)) {
        return std::nullopt;
    }
    const double ms = msSince(pressed);
    // Let the overlay settle (its first frames, the keyboard grab) before it is dismissed.
    std::this_thread::sleep_for(300ms);
    xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    if (!Screen::waitUntil([&] { return screen.isWhite(); }, 10s)) {
        return std::nullopt;
    }
    std::this_thread::sleep_for(400ms);  // the hot key takes a repeat after 0.25 s at the earliest
    return ms;
}

std::optional<double> fullDisplayOnce(const Tool& tool, const QString& folder)
{
    const int before = completePngs(folder);
    const Clock::time_point pressed = tool.fullDisplayKey(folder);
    if (!Screen::waitUntil([&] { return completePngs(folder) > before; }, 20s)) {
        return std::nullopt;
    }
    const double ms = msSince(pressed);
    std::this_thread::sleep_for(400ms);
    return ms;
}

// A fresh daemon of the tool, with fresh settings and a save folder of its own, from its start
// until its tray icon is gone again.
class ToolSession {
public:
    ToolSession(const Screen& screen, const Tool& tool) : screen_(screen), tool_(tool)
    {
        QDir().mkpath(folder_);
        daemon_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        started_ = Clock::now();
        tool.start(daemon_, home_.path(), folder_);
        xcb_connection_t* c = screen.connection();
        ready_ = Screen::waitUntil(
            [&] {
                xcb_window_t tray = 0;
                return subtreeHas(c, screen.root(), QStringLiteral("trayer"), &tray) && subtreeHas(c, tray, tool.trayClass);
            },
            15s);
        if (!ready_) {
            std::fprintf(stderr, "%s: no tray icon\n", qPrintable(tool.name));
        }
    }
    ~ToolSession()
    {
        daemon_.terminate();
        if (!daemon_.waitForFinished(5000)) {
            daemon_.kill();
            daemon_.waitForFinished(2000);
        }
        // The tray host forgets the icon once the daemon is gone.
        Screen::waitUntil([&] { return !subtreeHas(screen_.connection(), screen_.root(), tool_.trayClass); }, 5s);
    }
    ToolSession(const ToolSession&) = delete;
    ToolSession& operator=(const ToolSession&) = delete;

    bool ready() const { return ready_; }
    Clock::time_point started() const { return started_; }
    const QString& folder() const { return folder_; }
    qint64 pid() const { return daemon_.processId(); }

private:
    const Screen& screen_;
    const Tool& tool_;
    QTemporaryDir home_;
    QString folder_ = home_.filePath(QStringLiteral("Captures"));
    QProcess daemon_;
    Clock::time_point started_;
    bool ready_ = false;
};

// A fresh daemon whose first capture is a full-display one, 5 s after its start.
bool measureFirstSave(const Screen& screen, const Tool& tool, Figures& figures)
{
    ToolSession session(screen, tool);
    if (!session.ready()) {
        return false;
    }
    std::this_thread::sleep_until(session.started() + 5s);
    const std::optional<double> ms = fullDisplayOnce(tool, session.folder());
    if (!ms) {
        std::fprintf(stderr, "%s: no full-display PNG\n", qPrintable(tool.name));
        return false;
    }
    figures.firstSave.push_back(*ms);
    return true;
}

bool runTool(const Screen& screen, const Tool& tool, bool longIdle, Figures& figures)
{
    ToolSession session(screen, tool);
    const QString& folder = session.folder();
    bool ok = session.ready();
    if (ok) {
        std::this_thread::sleep_until(session.started() + 5s);
        figures.rssAtRest.push_back(residentMebibytes(session.pid()));
        int regions = 0;
        int savesDone = 0;
        for (int i = 0; ok && i <= kWarmOverlays; ++i, ++regions) {
            const std::optional<double> ms = overlayOnce(screen, tool);
            ok = ms.has_value();
            if (ok) {
                (i == 0 ? figures.firstOverlay : figures.warmOverlay).push_back(*ms);
            } else {
                std::fprintf(stderr, "%s: the overlay did not show or did not close\n", qPrintable(tool.name));
            }
        }
        std::vector<double> saved;
        for (int i = 0; ok && i < kFullDisplaySaves; ++i, ++savesDone) {
            const std::optional<double> ms = fullDisplayOnce(tool, folder);
            ok = ms.has_value();
            if (ok) {
                saved.push_back(*ms);
            } else {
                std::fprintf(stderr, "%s: no full-display PNG\n", qPrintable(tool.name));
            }
        }
        if (ok) {
            figures.fullDisplaySave.push_back(median(saved));
        }
        // After idle: each capture waits for the idle time after the one before.
        const auto afterIdle = [&](std::chrono::seconds idle, std::vector<double>& overlays, std::vector<double>& saves) {
            std::this_thread::sleep_for(idle);
            const std::optional<double> overlay = ok ? overlayOnce(screen, tool) : std::nullopt;
            if (overlay) {
                overlays.push_back(*overlay);
                ++regions;
                std::this_thread::sleep_for(idle);
            }
            const std::optional<double> save = overlay ? fullDisplayOnce(tool, folder) : std::nullopt;
            if (save) {
                saves.push_back(*save);
                ++savesDone;
            }
            ok = overlay && save;
            if (!ok) {
                std::fprintf(stderr, "%s: a capture after idle did not come\n", qPrintable(tool.name));
            }
        };
        if (ok) {
            afterIdle(5s, figures.overlayAfterFive, figures.saveAfterFive);
        }
        if (ok && longIdle) {
            afterIdle(60s, figures.overlayAfterAMinute, figures.saveAfterAMinute);
        }
        for (; ok && regions < kCapturesForMemory; ++regions) {
            ok = overlayOnce(screen, tool).has_value();
        }
        for (; ok && savesDone < kCapturesForMemory; ++savesDone) {
            ok = fullDisplayOnce(tool, folder).has_value();
        }
        if (ok) {
            std::this_thread::sleep_for(2s);
            figures.rssAfterCaptures.push_back(residentMebibytes(session.pid()));
        }
    }
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    int rounds = 3;
    bool longIdle = true;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--no-long-idle")) {
            longIdle = false;
        } else {
            rounds = std::max(1, atoi(argv[i]));
        }
    }
    const QString flameshotProgram = QStandardPaths::findExecutable(QStringLiteral("flameshot"));
    if (flameshotProgram.isEmpty()) {
        std::printf("SideBySide: flameshot is not installed (Debian: apt-get install flameshot); nothing to compare\n");
        return 0;
    }
    Screen screen;
    if (!screen.ok()) {
        std::fprintf(stderr, "SideBySideBench needs the X11 test session (scripts/with-x11-session.sh)\n");
        return 1;
    }
    const QString loadBefore = loadAverage();
    const std::vector<Tool> tools{tavrinoxTool(), flameshotTool(flameshotProgram)};
    std::map<QString, Figures> figures;
    for (int round = 0; round < rounds; ++round) {
        for (const Tool& tool : tools) {
            if (!runTool(screen, tool, longIdle, figures[tool.name]) ||
                !measureFirstSave(screen, tool, figures[tool.name])) {
                return 1;
            }
        }
    }

    struct Row {
        const char* label;
        std::vector<double> Figures::*values;
        const char* target;
    };
    const Row rows[] = {
        {"resident memory 5 s after start (MiB)", &Figures::rssAtRest, "<= Flameshot's + 5"},
        {"key to overlay painted, first after start (ms)", &Figures::firstOverlay, "<= 60 (1080p), 150 (4K); 3x"},
        {"key to overlay painted, 5 s after a capture (ms)", &Figures::overlayAfterFive, "<= 60 (1080p), 150 (4K); 3x"},
        {"key to overlay painted, 60 s after a capture (ms)", &Figures::overlayAfterAMinute,
         "<= 60 (1080p), 150 (4K); 3x"},
        {"key to overlay painted, warm (ms)", &Figures::warmOverlay, "<= 50; 3x"},
        {"full-display key to PNG, first after start (ms)", &Figures::firstSave, "<= 250 (4K); 3x"},
        {"full-display key to PNG, 5 s after a capture (ms)", &Figures::saveAfterFive, "<= 250 (4K); 3x"},
        {"full-display key to PNG, 60 s after a capture (ms)", &Figures::saveAfterAMinute, "<= 250 (4K); 3x"},
        {"full-display key to PNG on disk, warm (ms)", &Figures::fullDisplaySave, "<= 100 (1080p), 150 (4K); 3x"},
        {"resident memory after 10 + 10 captures (MiB)", &Figures::rssAfterCaptures, "<= rest + 10"},
    };
    std::printf("SideBySide %dx%d, %d rounds, medians; Tavrinox's idle window %lld ms (it gives its capture buffers "
                "back that long after a capture): \"warm\" is 0.4 s after the previous capture, within it, \"5 s\" and "
                "\"60 s\" outside it\n",
                screen.width(), screen.height(), rounds, (long long)tavrinox::IdleMemoryRelease::kDefaultDelay.count());
    std::printf("%-48s %10s %10s %8s   %s\n", "figure", "Tavrinox", "Flameshot", "ratio", "target");
    for (const Row& row : rows) {
        if ((figures[QStringLiteral("Tavrinox")].*row.values).empty()) {
            continue;
        }
        const double ours = median(figures[QStringLiteral("Tavrinox")].*row.values);
        const double theirs = median(figures[QStringLiteral("Flameshot")].*row.values);
        std::printf("%-48s %10.1f %10.1f %7.1fx   %s\n", row.label, ours, theirs, ours > 0 ? theirs / ours : 0.0,
                    row.target);
    }
    std::printf("load average before: %s, after: %s\n", qPrintable(loadBefore), qPrintable(loadAverage()));
    return 0;
}
