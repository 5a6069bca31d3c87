#pragma once

#include <QList>
#include <QtGlobal>

namespace tavrinox {

// What a desktop (or the common applications) does with a combination it reserves, one case
// per action the interface names; variants of one action (backwards, quietly, to workspace 3)
// share its case.
enum class ReservedShortcutAction {
    takeScreenshots,
    captureWindow,
    captureRegion,
    recordScreen,
    switchWindows,
    switchApplications,
    focusPanels,
    switchApplicationWindows,
    killWindow,
    stickWindow,
    closeWindow,
    windowMenu,
    findApplications,
    runCommand,
    restoreWindow,
    moveWindow,
    resizeWindow,
    minimizeWindow,
    maximizeWindow,
    fullScreenWindow,
    keepWindowAbove,
    suspendCompositing,
    raiseWindow,
    lowerWindow,
    activateAttentionWindow,
    tileWindow,
    showDesktop,
    moveWindowToMonitor,
    switchDisplayLayout,
    lockScreenRotation,
    switchWorkspace,
    moveWindowToWorkspace,
    focusWindow,
    moveInOverview,
    addWorkspace,
    removeWorkspace,
    showApplications,
    showOverview,
    showNotificationList,
    focusNotification,
    openDashApplication,
    openApplicationMenu,
    switchInputSource,
    pickEmoji,
    openApplicationsMenu,
    openFileManager,
    openTerminal,
    openDesktopMenu,
    openTaskManager,
    openHelp,
    logOut,
    lockScreen,
    toggleScreenReader,
    toggleMagnifier,
    zoomIn,
    zoomOut,
    raiseVolume,
    lowerVolume,
    muteSound,
    selectAll,
    copy,
    find,
    newDocument,
    openDocument,
    print,
    quit,
    save,
    paste,
    closeDocument,
    cut,
    undo,
    saveAs,
    redo,
};

// One holder of a reserved combination: which desktops (or the common applications) and for
// what. A combination can have two, when desktops use it for different things.
struct ReservedShortcutUse {
    enum Holder : quint8 { gnome = 1, kdePlasma = 2, xfce = 4, applications = 8 };

    quint8 holders = 0;  // Holder flags
    ReservedShortcutAction action = ReservedShortcutAction::takeScreenshots;

    friend bool operator==(const ReservedShortcutUse&, const ReservedShortcutUse&) = default;
};

} // namespace tavrinox
