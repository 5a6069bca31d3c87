#pragma once

// Runs the real program as a child process with its own settings and log folders, and looks at
// what it shows through the X server and the tools a user's desktop would use.

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <xcb/xcb.h>

#include <csignal>
#include <chrono>
#include <cstdint>
#include <iostream>
#include <optional>

#include <gtest/gtest.h>

#include "app/foundation/program/SingleInstance.h"
#include "app/foundation/settings/SettingsKeys.h"
#include "platform/linux/JsonFileUserDefaults.h"
#include "platform/linux/X11HotkeyKeyMap.h"
#include "platform/linux/XdgAutostartLoginItem.h"
#include "tests/support/Eventually.h"

namespace tavrinox::test {

inline QString programPath() { return QStringLiteral(TAVRINOX_PROGRAM_PATH); }

// How long the program may take to start (its tray icon, hot keys, a window asked for at the
// start, a second start's hand-over to the first). Generous: a sanitizer build's program needs up to 15 s on a loaded machine, and how fast
// it starts is for the benchmarks to say.
inline constexpr std::chrono::seconds programStartTimeout{40};

// Output of a short command; none when it could not run.
inline std::optional<QString> commandOutput(const QString& program, const QStringList& arguments, int timeoutMs = 5000)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished(1000);
        return std::nullopt;
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Bytes a short command writes; none when it could not run or failed.
inline std::optional<QByteArray> commandBytes(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        process.kill();
        process.waitForFinished(1000);
        return std::nullopt;
    }
    return process.readAllStandardOutput();
}

// Real input through the X server, as a user's devices give it.
inline bool xdotool(const QStringList& arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

inline bool movePointer(QPoint root)
{
    return xdotool({QStringLiteral("mousemove"), QString::number(root.x()), QString::number(root.y())});
}

// The Notify calls the session bus carries to the notification server, as dbus-monitor prints
// them, from the moment start() answers true.
class NotifyCallMonitor {
public:
    ~NotifyCallMonitor() { stop(); }

    // Whether the monitor has taken its place on the bus (it then gives up its own name).
    bool start()
    {
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start(QStringLiteral("dbus-monitor"),
                       {QStringLiteral("--session"),
                        QStringLiteral("type='method_call',interface='org.freedesktop.Notifications',member='Notify'")});
        return waitUntil([this] { return seen().contains(QStringLiteral("member=NameLost")); },
                         std::chrono::seconds(5), "the bus monitor");
    }
    // Everything printed so far.
    const QString& seen()
    {
        seen_ += QString::fromUtf8(process_.readAll());
        return seen_;
    }
    void stop()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(3000);
        }
    }

private:
    QProcess process_;
    QString seen_;
};

class TavrinoxProcess {
public:
    TavrinoxProcess()
    {
        QDir(home_.path()).mkpath(QStringLiteral("config/Tavrinox"));
        QDir(home_.path()).mkpath(QStringLiteral("state"));
    }
    ~TavrinoxProcess() { stop(); }

    // The folder holding the program's settings and state folders.
    QString home() const { return home_.path(); }
    QString configHome() const { return home_.filePath(QStringLiteral("config")); }
    QString stateHome() const { return home_.filePath(QStringLiteral("state")); }
    QString debugLogPath() const { return stateHome() + QStringLiteral("/Tavrinox/debug.log"); }

    // Settings the program finds at its start, with onboarding done and the debug log on.
    void writeSettings(const QVariantMap& extra = {})
    {
        JsonFileUserDefaults defaults(configHome() + QStringLiteral("/Tavrinox/defaults.json"));
        defaults.setBool(QStringLiteral("onboarding.completed.v1"), true);
        defaults.setBool(QStringLiteral("debug.mode.enabled.v1"), true);
        for (auto it = extra.cbegin(); it != extra.cend(); ++it) {
            defaults.setValue(it.key(), it.value());
        }
    }

    // The settings of a test that captures: files saved as PNG into `saveFolder` and copied to
    // the clipboard, without the pointer or a window shadow (a window capture is then exactly the
    // window's pixels), no notification, no editor; `overrides` on top.
    void writeCaptureSettings(const QString& saveFolder, const QVariantMap& overrides = {})
    {
        QVariantMap settings{{SettingsKeys::saveDirectoryPath, saveFolder},
                             {SettingsKeys::saveToLocal, true},
                             {SettingsKeys::copyToClipboard, true},
                             {SettingsKeys::showNotification, false},
                             {SettingsKeys::openAnnotation, false},
                             {SettingsKeys::format, QStringLiteral("png")},
                             {SettingsKeys::includeCursor, false},
                             {SettingsKeys::windowShadow, false}};
        settings.insert(overrides);
        writeSettings(settings);
    }

    // A start as at login, which stays in the tray, until the hot keys are registered.
    ::testing::AssertionResult startInTray()
    {
        enableSilentLoginStart();
        QElapsedTimer clock;
        clock.start();
        start();
        if (!isRunning()) {
            return ::testing::AssertionFailure() << "the program did not start: after " << clock.elapsed() << " ms it "
                                                 << howItEnded().toStdString() << "; output: " << output().toStdString();
        }
        return awaitHotkeys();
    }

    // Whether the program registers its hot keys: then it takes a capture's key press.
    ::testing::AssertionResult awaitHotkeys()
    {
        const auto registered = [this] { return debugLog().contains(QStringLiteral("Hotkey registered")); };
        // A start that ends (one that handed over to a program already running, a crash) registers nothing.
        waitUntil([&] { return registered() || !isRunning(); }, programStartTimeout);
        if (registered()) {
            return ::testing::AssertionSuccess();
        }
        if (!isRunning()) {
            return ::testing::AssertionFailure() << "the program ended before it registered its hot keys: it "
                                                 << howItEnded().toStdString() << "; output: " << output().toStdString();
        }
        return ::testing::AssertionFailure() << "the hot keys were not registered within " << programStartTimeout.count()
                                             << " s; output: " << output().toStdString();
    }

    // A login item with its silent option (on by default): a plain start stays in the tray.
    void enableSilentLoginStart()
    {
        XdgAutostartLoginItem::Options options;
        options.autostartFolder = configHome() + QStringLiteral("/autostart");
        options.desktopId = QStringLiteral("tavrinox");
        options.executablePath = programPath();
        XdgAutostartLoginItem(options).registerItem();
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome());
        env.insert(QStringLiteral("XDG_STATE_HOME"), stateHome());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        for (const QString& name : extraEnvironment_.keys()) {
            env.insert(name, extraEnvironment_.value(name));
        }
        return env;
    }

    // Variables the next start gets on top of its own folders (an empty value removes one).
    void setEnvironmentValue(const QString& name, const QString& value)
    {
        if (value.isEmpty()) {
            extraEnvironment_.remove(name);
        } else {
            extraEnvironment_.insert(name, value);
        }
    }

    // The file-system faults of tests/preload/FileFaultsPreload.cpp for the next start, each
    // variable with its value; none clears them.
    void setFileFaults(const QMap<QString, QString>& faults)
    {
        for (const QString& name : fileFaults_) {
            extraEnvironment_.remove(name);
        }
        fileFaults_ = faults.keys();
        for (auto it = faults.cbegin(); it != faults.cend(); ++it) {
            extraEnvironment_.insert(it.key(), it.value());
        }
        if (faults.isEmpty()) {
            extraEnvironment_.remove(QStringLiteral("LD_PRELOAD"));
            extraEnvironment_.remove(QStringLiteral("ASAN_OPTIONS"));
            return;
        }
        extraEnvironment_.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(TAVRINOX_FILE_FAULTS_PRELOAD));
        // A sanitizer build's runtime must otherwise come first among the loaded libraries.
        const QString asan = qEnvironmentVariable("ASAN_OPTIONS");
        extraEnvironment_.insert(QStringLiteral("ASAN_OPTIONS"),
                                 (asan.isEmpty() ? QString() : asan + u':') + QStringLiteral("verify_asan_link_order=0"));
    }

    // The umask the next start begins with; none keeps the test's own.
    void setUmask(std::optional<mode_t> mask) { umask_ = mask; }

    void start(const QStringList& arguments = {})
    {
        process_.setProcessEnvironment(environment());
        if (umask_) {
            process_.setChildProcessModifier([mask = *umask_] { ::umask(mask); });
        } else {
            process_.setChildProcessModifier({});
        }
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start(programPath(), arguments);
        process_.waitForStarted(5000);
    }

    qint64 pid() const { return process_.processId(); }

    // How a start that is no longer running ended, with whoever holds the session's instance name
    // (a start that finds it taken hands over and ends at once).
    QString howItEnded() const
    {
        QString ended;
        if (process_.error() == QProcess::FailedToStart) {
            ended = QStringLiteral("could not be run (%1)").arg(process_.errorString());
        } else if (process_.exitStatus() == QProcess::CrashExit) {
            ended = QStringLiteral("died of signal %1").arg(process_.exitCode());
        } else {
            ended = QStringLiteral("exited with code %1").arg(process_.exitCode());
        }
        QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
        const QString name = QLatin1String(SingleInstance::kServiceName);
        const QDBusReply<uint> holder = bus ? bus->servicePid(name) : QDBusReply<uint>();
        return ended + (holder.isValid() ? QStringLiteral(", the session's instance is process %1").arg(holder.value())
                                         : QStringLiteral(", no process holds the session's instance name"));
    }
    bool isRunning() const { return process_.state() != QProcess::NotRunning; }
    QString output() { return QString::fromUtf8(process_.readAll()); }

    // The exit code once the process ended normally; none on a timeout or a crash.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout)
    {
        const bool ended = waitUntil([this] { return !isRunning(); }, timeout, "the program to end");
        if (!ended || process_.exitStatus() != QProcess::NormalExit) {
            return std::nullopt;
        }
        return process_.exitCode();
    }

    QString debugLog() const
    {
        QFile file(debugLogPath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Ends the program as a logout does (SIGTERM) and waits for its orderly exit, which in a
    // sanitizer build ends with the leak check. A program that does not end is a fault: the kill
    // that follows would also skip that check.
    void stop()
    {
        if (!isRunning()) {
            return;
        }
        process_.terminate();
        if (!process_.waitForFinished(15000)) {
            ADD_FAILURE() << "the program did not end within 15 s of SIGTERM: killed, its exit and leak check skipped";
            process_.kill();
            process_.waitForFinished(3000);
            return;
        }
        // A SIGTERM that lands before the program listens for it ends the program by the signal itself.
        const bool endedByTheRequest = process_.exitStatus() == QProcess::CrashExit ? process_.exitCode() == SIGTERM
                                                                                     : process_.exitCode() == 0;
        if (!endedByTheRequest) {
            ADD_FAILURE() << "the program did not end cleanly after SIGTERM: it " << howItEnded().toStdString()
                          << "; output: " << output().toStdString();
        }
    }

    // Another start of the program in the same session, with the same folders; its exit code.
    std::optional<int> runSecondStart(const QStringList& arguments)
    {
        QProcess second;
        second.setProcessEnvironment(environment());
        second.start(programPath(), arguments);
        const bool ended = waitUntil([&] { return second.state() == QProcess::NotRunning; }, programStartTimeout,
                                     "the second start to end");
        if (!ended) {
            second.kill();
            second.waitForFinished(1000);
            return std::nullopt;
        }
        return second.exitStatus() == QProcess::NormalExit ? std::optional<int>(second.exitCode()) : std::nullopt;
    }

private:
    QTemporaryDir home_;
    QProcess process_;
    QMap<QString, QString> extraEnvironment_;
    QStringList fileFaults_;
    std::optional<mode_t> umask_;
};

// Windows of the X server, read with a connection of our own.
class X11Windows {
public:
    X11Windows() : connection_(xcb_connect(nullptr, nullptr))
    {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    }
    ~X11Windows() { xcb_disconnect(connection_); }

    xcb_connection_t* connection() const { return connection_; }
    xcb_window_t root() const { return root_; }

    // WM_CLASS as "instance/class".
    QString windowClass(xcb_window_t window) const
    {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256), nullptr);
        QString result;
        if (reply) {
            const QByteArray raw(static_cast<const char*>(xcb_get_property_value(reply)),
                                 xcb_get_property_value_length(reply));
            result = QString::fromLatin1(raw).split(QChar(0), Qt::SkipEmptyParts).join(QLatin1Char('/'));
        }
        free(reply);
        return result;
    }

    QList<xcb_window_t> children(xcb_window_t window) const
    {
        QList<xcb_window_t> result;
        xcb_query_tree_reply_t* reply = xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr);
        if (reply) {
            const xcb_window_t* list = xcb_query_tree_children(reply);
            for (int i = 0; i < xcb_query_tree_children_length(reply); ++i) {
                result.append(list[i]);
            }
        }
        free(reply);
        return result;
    }

    // The first window below `top` (depth first) whose class contains `needle`.
    std::optional<xcb_window_t> findInSubtree(xcb_window_t top, const QString& needle) const
    {
        for (const xcb_window_t child : children(top)) {
            if (windowClass(child).contains(needle)) {
                return child;
            }
            if (const auto found = findInSubtree(child, needle)) {
                return found;
            }
        }
        return std::nullopt;
    }

    // Our tray icon inside the tray host's window, once the host has embedded it. The host owns
    // several windows of its class (the panel among them, in a window-manager frame or not).
    std::optional<xcb_window_t> embeddedTrayIcon() const { return trayIconBelow(root_); }

    // Where a click meets our tray icon: its centre once the host shows it wholly on the screen.
    // The host embeds the icon before it lays itself out, so an early centre can lie off screen.
    std::optional<QPoint> trayIconTarget() const
    {
        const auto icon = embeddedTrayIcon();
        if (!icon) {
            return std::nullopt;
        }
        xcb_get_window_attributes_reply_t* attributes =
            xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, *icon), nullptr);
        const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        free(attributes);
        xcb_get_geometry_reply_t* size = xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, *icon), nullptr);
        xcb_get_geometry_reply_t* screen = xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, root_), nullptr);
        const auto middle = centre(*icon);
        std::optional<QPoint> result;
        if (viewable && size && screen && middle) {
            const QRect onScreen(*middle - QPoint(size->width / 2, size->height / 2), QSize(size->width, size->height));
            if (QRect(0, 0, screen->width, screen->height).contains(onScreen)) {
                result = middle;
            }
        }
        free(size);
        free(screen);
        return result;
    }

    // Centre of a window in root coordinates.
    std::optional<QPoint> centre(xcb_window_t window) const
    {
        xcb_get_geometry_reply_t* geometry =
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr);
        if (!geometry) {
            return std::nullopt;
        }
        const auto result = onRoot(window, QPoint(geometry->width / 2, geometry->height / 2));
        free(geometry);
        return result;
    }

    // A point of a window (in its own device pixels) where the server places it on the root.
    std::optional<QPoint> onRoot(xcb_window_t window, QPoint point = QPoint()) const
    {
        xcb_translate_coordinates_reply_t* translated = xcb_translate_coordinates_reply(
            connection_,
            xcb_translate_coordinates(connection_, window, root_, std::int16_t(point.x()), std::int16_t(point.y())),
            nullptr);
        std::optional<QPoint> result;
        if (translated) {
            result = QPoint(translated->dst_x, translated->dst_y);
        }
        free(translated);
        return result;
    }

private:
    std::optional<xcb_window_t> trayIconBelow(xcb_window_t top) const
    {
        for (const xcb_window_t child : children(top)) {
            if (windowClass(child).contains(QStringLiteral("trayer"))) {
                if (const auto icon = findInSubtree(child, QStringLiteral("Tavrinox"))) {
                    return icon;
                }
            } else if (const auto icon = trayIconBelow(child)) {
                return icon;
            }
        }
        return std::nullopt;
    }

    xcb_connection_t* connection_;
    xcb_window_t root_ = 0;
};

// Another X client trying the default region shortcut (Control+Super+S) with every lock state;
// its grabs end with its connection, at the return.
inline bool anotherClientCanGrabRegionShortcut()
{
    X11Windows x11;
    const auto keycode = X11HotkeyKeyMap::x11KeyCode(0x01);  // the S key
    if (!keycode) {
        return false;
    }
    const quint16 base = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_4;
    bool granted = true;
    for (const int locks : {0, int(XCB_MOD_MASK_LOCK), int(XCB_MOD_MASK_2), int(XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2)}) {
        const auto cookie = xcb_grab_key_checked(x11.connection(), 0, x11.root(), quint16(base | locks), *keycode,
                                                 XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        if (xcb_generic_error_t* error = xcb_request_check(x11.connection(), cookie)) {
            granted = false;
            free(error);
        }
    }
    return granted;
}

// A process's mapped windows (a tray icon among them) by id, sorted, as xdotool finds them.
inline QStringList visibleWindowsOf(qint64 pid)
{
    const auto output = commandOutput(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                                  QStringLiteral("--pid"), QString::number(pid)});
    QStringList ids = output ? output->split(QLatin1Char('\n'), Qt::SkipEmptyParts) : QStringList();
    ids.sort();
    return ids;
}

// Visible windows titled exactly "Tavrinox", as xdotool finds them.
inline QStringList visibleMainWindows()
{
    const auto output = commandOutput(QStringLiteral("xdotool"),
                                      {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                       QStringLiteral("^Tavrinox$")});
    return output ? output->split(QLatin1Char('\n'), Qt::SkipEmptyParts) : QStringList();
}

} // namespace tavrinox::test
