// The one file of the application that knows the Linux platform layers: it builds the services
// of this desktop session and falls back to a null stand-in for each one the session lacks.

#include "program/ProgramAppServices.h"

#include <QCursor>
#include <QDBusConnection>
#include <QGuiApplication>
#include <QScreen>

#include "app/ui/components/TavrinoxAppIcon.h"
#include "platform/NullServices.h"
#include "platform/linux/DesktopFolderOpener.h"
#include "platform/linux/DetachedProgramLauncher.h"
#include "platform/linux/LinuxPrivacyAccessProbe.h"
#include "platform/linux/FreedesktopFileRevealer.h"
#include "platform/linux/FreedesktopNotificationCenter.h"
#include "platform/linux/FreedesktopTrash.h"
#include "platform/linux/X11FloatingWindowHints.h"
#include "platform/linux/JsonFileUserDefaults.h"
#include "platform/linux/PathFolderBookmarks.h"
#include "platform/linux/PortalDesktopAppearance.h"
#include "platform/linux/QtFolderPicker.h"
#include "platform/linux/QtPasteboard.h"
#include "platform/linux/LazyTesseractTextRecognizer.h"
#include "platform/linux/X11ApplicationWorkspace.h"
#include "platform/linux/X11GlobalHotkeyRegistrar.h"
#include "platform/linux/X11KeyboardLayout.h"
#include "platform/linux/X11ScreenCaptureAccess.h"
#include "platform/linux/X11ScreenCaptureProvider.h"
#include "platform/linux/XdgAutostartLoginItem.h"

namespace tavrinox {

// Fills the services one by one. Unreadable settings, a missing display for hot keys or a missing
// session bus add a line to startupProblems and do not stop the start. The order matters where one
// service is handed to another, as with screenCaptureAccess and the privacy probe.
AppServices makeProgramAppServices(const std::optional<QString>& settingsFile)
{
    AppServices services;
    // value_or() evaluates its argument either way, so the standard path is worked out even when a
    // settings file is given.
    auto defaults =
        std::make_unique<JsonFileUserDefaults>(settingsFile.value_or(JsonFileUserDefaults::defaultFilePath()));
    // Asked before the object is moved into services below; afterwards `defaults` is null. A
    // damaged file has been kept under another path, which the message names; for the other kind
    // the message names the original path, since the file stays where it is.
    if (const std::optional<UserDefaultsLoadProblem> problem = defaults->loadProblem()) {
        services.startupProblems.append(
            problem->kind == UserDefaultsLoadProblem::Kind::damaged
                ? QStringLiteral("settings: the settings file could not be read (%1) and was kept as %2")
                      .arg(problem->reason, problem->keptAt)
                : QStringLiteral("settings: the settings file %1 cannot be read (%2); it is left as it is and "
                                 "not written")
                      .arg(problem->path, problem->reason));
    }
    services.userDefaults = std::move(defaults);

    // Built first and asked afterwards: the registrar itself knows whether it has a display. An
    // unavailable one is not handed over and is destroyed when this function returns.
    auto registrar = std::make_unique<X11GlobalHotkeyRegistrar>();
    if (registrar->isAvailable()) {
        services.hotkeyRegistrar = std::move(registrar);
    } else {
        services.startupProblems.append(QStringLiteral("hot keys: no X display to register them with"));
        services.hotkeyRegistrar = std::make_unique<NullGlobalHotkeyRegistrar>();
    }
    // Unknown without an X display: the editor then undoes only with the key that types z.
    services.keyboardLayout = std::make_shared<X11KeyboardLayout>();

    // The same bus object goes to the appearance and revealer services further down even when it
    // is not connected; only the notification centre is replaced by a null one here.
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        auto notifications = std::make_shared<FreedesktopNotificationCenter>(bus);
        // Without an icon image the notification centre is still used, just with no application
        // icon set.
        if (const std::optional<QImage> icon = appIconImage(64, 64)) {
            notifications->setApplicationIcon(*icon);
        }
        services.notificationCenter = std::move(notifications);
    } else {
        // The one reason serves twice: in the startup message and in the null centre that stands
        // in.
        const QString reason = QStringLiteral("no session bus");
        services.startupProblems.append(QStringLiteral("notifications: ") + reason);
        services.notificationCenter = std::make_shared<NullUserNotificationCenter>(reason);
    }
    // Without a portal the desktop's palette tells light from dark.
    services.desktopAppearance = std::make_shared<PortalDesktopAppearance>(bus);
    // Without a bus the revealer opens the file's folder instead.
    services.fileRevealer = std::make_shared<FreedesktopFileRevealer>(bus);
    services.folderOpener = std::make_unique<DesktopFolderOpener>();
    services.loginItem = std::make_unique<XdgAutostartLoginItem>();
    services.screenCaptureAccess = std::make_shared<X11ScreenCaptureAccess>();
    services.screenCaptureProvider = std::make_shared<X11ScreenCaptureProvider>();
    services.programLauncher = std::make_shared<DetachedProgramLauncher>();
    // Shares the screenCaptureAccess object made above, so that line must stay ahead of this one;
    // in the opposite order the probe would be given a null pointer.
    services.privacyAccessProbe = std::make_shared<LinuxPrivacyAccessProbe>(services.screenCaptureAccess);
    services.applicationWorkspace = std::make_unique<X11ApplicationWorkspace>();
    services.pasteboard = std::make_unique<QtPasteboard>();
    services.folderBookmarks = std::make_unique<PathFolderBookmarks>();
    services.folderPicker = std::make_unique<QtFolderPicker>();
    services.trash = std::make_unique<FreedesktopTrash>();
    // Does nothing by itself off X11.
    services.floatingWindowHints = std::make_shared<X11FloatingWindowHints>();
    services.textRecognizer = std::make_shared<LazyTesseractTextRecognizer>();
    // Captures nothing and asks Qt afresh at each call, so it may outlive this function and
    // follows a change of primary screen or of its height.
    services.mouseLocation = [] {
        // Window-system coordinates: y grows upward from the bottom of the primary screen.
        const QPoint pointer = QCursor::pos();
        const QScreen* primary = QGuiApplication::primaryScreen();
        // With no primary screen the height counts as 0, and the result is simply the negated
        // pointer y.
        const double height = primary ? primary->geometry().height() : 0;
        // Qt's y grows downward, so it is taken from the primary screen's height: at height 1080 a
        // pointer y of 100 becomes 980, and a y of -200, on a screen above the primary one,
        // becomes 1280.
        return Point{double(pointer.x()), height - double(pointer.y())};
    };
    return services;
}

} // namespace tavrinox
