#pragma once

// Drives the real program from outside, the way a user's desktop does: its own settings and log
// folders, key presses and pointer moves through one long-lived xdotool, the screen read back from
// the X server, resident memory from /proc. Shared by the benchmarks that time or weigh whole
// captures (they need scripts/with-x11-session.sh).

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/foundation/AppSettingsStore.h"
#include "app/foundation/settings/SettingsKeys.h"
#include "platform/linux/JsonFileUserDefaults.h"
#include "platform/linux/XdgAutostartLoginItem.h"
#include "bench/MachineFigures.h"

namespace tavrinox::bench {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

inline double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Polls `done` until it holds or the time is up.
template <typename Predicate>
bool pollUntil(Predicate done, std::chrono::milliseconds timeout, std::chrono::microseconds every = 500us)
{
    const Clock::time_point start = Clock::now();
    while (!done()) {
        if (Clock::now() - start > timeout) {
            return false;
        }
        std::this_thread::sleep_for(every);
    }
    return true;
}

// One xdotool reading commands from its standard input, so no process start is timed.
class Xdotool {
public:
    Xdotool() : pipe_(popen("xdotool -", "w")) {}
    ~Xdotool()
    {
        if (pipe_) {
            pclose(pipe_);
        }
    }
    bool isAvailable() const { return pipe_ != nullptr; }
    void send(const std::string& command)
    {
        std::fputs((command + "\n").c_str(), pipe_);
        std::fflush(pipe_);
    }
    void key(const std::string& keys) { send("key --delay 0 " + keys); }
    void moveTo(int x, int y) { send("mousemove " + std::to_string(x) + " " + std::to_string(y)); }

private:
    FILE* pipe_;
};

// The root window's pixels as another client reads them.
class RootScreen {
public:
    RootScreen() : connection_(xcb_connect(nullptr, nullptr))
    {
        if (!xcb_connection_has_error(connection_)) {
            const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
            root_ = screen->root;
            width_ = screen->width_in_pixels;
            height_ = screen->height_in_pixels;
        }
    }
    ~RootScreen() { xcb_disconnect(connection_); }
    bool isAvailable() const { return root_ != 0; }
    int width() const { return width_; }
    int height() const { return height_; }

    // The pixel at a root point (0x00RRGGBB for 24-bit depth).
    std::optional<uint32_t> pixel(int x, int y) const
    {
        xcb_get_image_reply_t* reply = xcb_get_image_reply(
            connection_,
            xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, int16_t(x), int16_t(y), 1, 1, ~0u), nullptr);
        if (!reply) {
            return std::nullopt;
        }
        uint32_t value = 0;
        std::memcpy(&value, xcb_get_image_data(reply), std::min<int>(4, xcb_get_image_data_length(reply)));
        free(reply);
        return value & 0xffffff;
    }

private:
    xcb_connection_t* connection_;
    xcb_window_t root_ = 0;
    int width_ = 0;
    int height_ = 0;
};

// The test session's X server (scripts/x11-session.sh): the Xvfb whose output goes to the log in
// the session's folder; 0 outside such a session.
inline qint64 testSessionXServerPid()
{
    const QString log = qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/xvfb.log");
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (number && QFile::symLinkTarget(QStringLiteral("/proc/%1/fd/1").arg(pid)) == log) {
            return pid;
        }
    }
    return 0;
}

// Resident memory of a process summed by kind of mapping (heap, other anonymous memory, shared
// memory, files), from /proc/<pid>/smaps: where the memory is held.
inline std::string residentByMapping(qint64 pid)
{
    QFile smaps(QStringLiteral("/proc/%1/smaps").arg(pid));
    if (!smaps.open(QIODevice::ReadOnly)) {
        return {};
    }
    double heap = 0, anonymous = 0, shared = 0, files = 0;
    double* current = &anonymous;
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 5 && fields[0].contains('-') && !fields[0].endsWith(':')) {
            const QByteArray name = fields.size() > 5 ? fields[5] : QByteArray();
            current = name == "[heap]"                                              ? &heap
                      : name.startsWith("/SYSV") || name.startsWith("/memfd:") || name.startsWith("/dev/shm") ? &shared
                      : name.startsWith('/')                                         ? &files
                                                                                     : &anonymous;
        } else if (fields.size() >= 2 && fields[0] == "Rss:") {
            *current += fields[1].toDouble() / 1024.0;
        }
    }
    char text[160];
    std::snprintf(text, sizeof text, " heap %.1f, other anonymous %.1f, shared memory %.1f, files %.1f MiB", heap,
                  anonymous, shared, files);
    return text;
}

// The real program with fresh settings (onboarding done, debug log on), started silently into the
// tray as a login start, saving into a folder of its own.
class ProgramUnderTest {
public:
    explicit ProgramUnderTest(const QVariantMap& settings)
    {
        const QString config = home_.filePath(QStringLiteral("config"));
        QDir().mkpath(config + QStringLiteral("/Tavrinox"));
        QDir().mkpath(saveFolder());
        {
            JsonFileUserDefaults defaults(config + QStringLiteral("/Tavrinox/defaults.json"));
            defaults.setBool(QStringLiteral("onboarding.completed.v1"), true);
            defaults.setBool(QStringLiteral("debug.mode.enabled.v1"), true);
            defaults.setValue(AppSettingsKeys::saveDirectoryPath, saveFolder());
            for (auto it = settings.cbegin(); it != settings.cend(); ++it) {
                defaults.setValue(it.key(), it.value());
            }
        }
        XdgAutostartLoginItem::Options login;
        login.autostartFolder = config + QStringLiteral("/autostart");
        login.desktopId = QStringLiteral("tavrinox");
        login.executablePath = QStringLiteral(TAVRINOX_PROGRAM_PATH);
        XdgAutostartLoginItem(login).registerItem();

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        env.insert(QStringLiteral("XDG_STATE_HOME"), home_.filePath(QStringLiteral("state")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        process_.setProcessEnvironment(env);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.setStandardOutputFile(QProcess::nullDevice());
    }
    ~ProgramUnderTest()
    {
        process_.terminate();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished(2000);
        }
    }

    QString saveFolder() const { return home_.filePath(QStringLiteral("captures")); }

    // Starts the program and waits until its hot keys are registered. A profiler may wrap it:
    // TAVRINOX_BENCH_WRAPPER="heaptrack -o /tmp/profile" (resident memory is then the wrapper's).
    bool start()
    {
        const QStringList wrapper =
            qEnvironmentVariable("TAVRINOX_BENCH_WRAPPER").split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (wrapper.isEmpty()) {
            process_.start(QStringLiteral(TAVRINOX_PROGRAM_PATH), {});
        } else {
            process_.start(wrapper.first(), wrapper.mid(1) << QStringLiteral(TAVRINOX_PROGRAM_PATH));
        }
        if (!process_.waitForStarted(5000)) {
            return false;
        }
        return pollUntil([this] { return logCount("Hotkey registered") > 0; }, 15s, 5ms);
    }

    double residentMebibytes() const { return bench::residentMebibytes(process_.processId()); }
    qint64 pid() const { return process_.processId(); }

    int logCount(const char* event) const
    {
        QFile file(home_.filePath(QStringLiteral("state/Tavrinox/debug.log")));
        return file.open(QIODevice::ReadOnly) ? int(file.readAll().count(event)) : 0;
    }

    int savedFiles() const { return int(QDir(saveFolder()).entryList(QDir::Files).size()); }

private:
    QTemporaryDir home_;
    QProcess process_;
};

} // namespace tavrinox::bench
