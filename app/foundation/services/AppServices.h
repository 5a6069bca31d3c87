#pragma once

// The platform services AppState runs on, as one set. The program builds the real set in one
// place (makeProgramAppServices, program/) and hands it down, tests build it from fakes, and a service the session lacks is
// a null stand-in that reports itself unavailable. A later service is one more entry here.

#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "app/foundation/DebugLogStore.h"
#include "app/permissions/PermissionService.h"
#include "platform/ApplicationWorkspace.h"
#include "platform/DesktopAppearance.h"
#include "platform/FileRevealer.h"
#include "platform/FloatingWindowHints.h"
#include "platform/FolderBookmarks.h"
#include "platform/FolderOpener.h"
#include "platform/FolderPicker.h"
#include "platform/GlobalHotkeyRegistrar.h"
#include "platform/KeyboardLayout.h"
#include "platform/LoginItemService.h"
#include "platform/Pasteboard.h"
#include "platform/PrivacyAccessProbe.h"
#include "platform/ProgramLauncher.h"
#include "platform/ScreenCaptureAccess.h"
#include "platform/ScreenCaptureProvider.h"
#include "platform/TextRecognizer.h"
#include "platform/Trash.h"
#include "platform/UserDefaults.h"
#include "platform/UserFolders.h"
#include "platform/UserNotificationCenter.h"

namespace tavrinox {

struct AppServices {
    // The user's settings file (standard domain).
    std::unique_ptr<UserDefaults> userDefaults;
    // System-wide hot keys; shared by every hot-key owner of the process.
    std::unique_ptr<GlobalHotkeyRegistrar> hotkeyRegistrar;
    // The active keyboard layout; none: unknown.
    std::shared_ptr<KeyboardLayout> keyboardLayout;
    std::shared_ptr<UserNotificationCenter> notificationCenter;
    std::shared_ptr<FileRevealer> fileRevealer;
    std::unique_ptr<FolderOpener> folderOpener;
    std::unique_ptr<LoginItemService> loginItem;
    std::shared_ptr<ScreenCaptureAccess> screenCaptureAccess;
    std::shared_ptr<ScreenCaptureProvider> screenCaptureProvider;
    // Screen-capture permission; built over the two entries above when left empty.
    std::unique_ptr<PermissionService> permissionService;
    std::unique_ptr<ApplicationWorkspace> applicationWorkspace;
    std::unique_ptr<Pasteboard> pasteboard;
    std::unique_ptr<FolderBookmarks> folderBookmarks;
    std::unique_ptr<FolderPicker> folderPicker;
    std::unique_ptr<Trash> trash;
    // Keeps pinned panels above other windows on every desktop; none: plain windows.
    std::shared_ptr<FloatingWindowHints> floatingWindowHints;
    // The system text recogniser; loads its language data on first use.
    std::shared_ptr<TextRecognizer> textRecognizer;
    // None: the user's folders, read afresh at each use.
    std::optional<UserFolders> userFolders;
    // None: the user's log folder.
    std::optional<QString> logFolder;
    // Where log lines go besides the files; empty: the system log.
    DebugLogStore::SystemLogSink systemLogSink;
    // Starts the desktop's settings program for the permission guidance; none: the guidance
    // is not shown (the request is still announced).
    std::shared_ptr<ProgramLauncher> programLauncher;
    // What the session lets this program reach among the privacy resources; none: unknown.
    std::shared_ptr<PrivacyAccessProbe> privacyAccessProbe;
    // The light or dark look the desktop announces; none: the desktop's palette tells.
    std::shared_ptr<DesktopAppearance> desktopAppearance;
    // Where the pointer is, in window-system coordinates (the guidance panel grows from there).
    std::function<Point()> mouseLocation;
    // What went wrong while building the services (a service replaced by its null stand-in, a
    // settings file that could not be used), one line each, for the start-up log.
    QStringList startupProblems;

    AppServices();
    AppServices(AppServices&&) noexcept;
    AppServices& operator=(AppServices&&) noexcept;
    ~AppServices();
};

} // namespace tavrinox
