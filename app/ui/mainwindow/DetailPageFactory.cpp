/*
 * Maps a navigation section to a newly created page and hands each page only the dependencies it
 * takes. The pages are created without a parent, so the caller takes ownership, usually by adding
 * the page to a layout. Nothing is cached: asking twice for a section gives two separate pages.
 */
#include "app/ui/mainwindow/DetailPageFactory.h"

#include "app/color/DesignedColorPage.h"
#include "app/settings/AppSettings.h"
#include "app/ui/about/DesignedAboutPage.h"
#include "app/ui/dashboard/DesignedDashboardPage.h"
#include "app/ui/mainwindow/MainWindowDependencies.h"
#include "app/ui/settings/DesignedCapturePage.h"
#include "app/ui/settings/DesignedGeneralPage.h"
#include "app/ui/settings/DesignedPermissionsPage.h"
#include "app/ui/settings/diagnostics/DesignedDebugPage.h"
#include "app/ui/settings/export/ExportSettingsPage.h"
#include "app/ui/settings/shortcuts/DesignedShortcutsPage.h"

namespace tavrinox {

QWidget* makeDetailPage(AppNavigationSection section, const DetailPageDependencies& d)
{
    switch (section) {
    // Leaves the switch for the return at the end, which also serves a value that matches no case,
    // so the function never returns null. Without a default label, compilers can warn when a new
    // section has no case.
    case AppNavigationSection::dashboard: break;
    case AppNavigationSection::general: return new DesignedGeneralPage(d.settings, d.launchAtLogin, d.permissions, d.onboarding);
    case AppNavigationSection::capture:
        return new DesignedCapturePage(d.settings, d.pinnedPanels, d.captureActions);
    case AppNavigationSection::shortcuts: return new DesignedShortcutsPage(d.shortcuts, d.texts);
    case AppNavigationSection::export_: return new ExportSettingsPage(d.settings, d.captureFolders);
    case AppNavigationSection::color:
        return new DesignedColorPage(d.colorHistory, d.captureActions, d.settings, d.pasteboard);
    case AppNavigationSection::permissions: return new DesignedPermissionsPage(d.permissions, d.texts, d.captureFolders);
    case AppNavigationSection::debug:
        return new DesignedDebugPage(d.settings, {.log = d.log,
                                                  .permissions = d.permissions,
                                                  .status = d.captureStatus,
                                                  .folders = d.captureFolders,
                                                  .actions = d.supportActions});
    case AppNavigationSection::about: return new DesignedAboutPage(d.settings, d.supportActions);
    }
    // The fields are references, so each one must be bound here, and designated initialisers must
    // follow the order in which DashboardPageSources declares them.
    return new DesignedDashboardPage(d.settings, {.captures = d.captures,
                                                  .log = d.log,
                                                  .status = d.captureStatus,
                                                  .launchAtLogin = d.launchAtLogin,
                                                  .folders = d.captureFolders,
                                                  .actions = d.captureActions,
                                                  .shortcuts = d.shortcuts});
}

} // namespace tavrinox
