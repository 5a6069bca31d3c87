#include "app/ui/mainwindow/DetailPageFactory.h"

#include "app/color/DesignedColorPage.h"
#include "app/foundation/program/PageLinks.h"
#include "app/foundation/state/AppState.h"
#include "app/settings/AppSettings.h"
#include "app/ui/about/DesignedAboutPage.h"
#include "app/ui/dashboard/DesignedDashboardPage.h"
#include "app/ui/settings/DesignedCapturePage.h"
#include "app/ui/settings/DesignedGeneralPage.h"
#include "app/ui/settings/DesignedPermissionsPage.h"
#include "app/ui/settings/diagnostics/DesignedDebugPage.h"
#include "app/ui/settings/export/ExportSettingsPage.h"
#include "app/ui/settings/shortcuts/DesignedShortcutsPage.h"

namespace tavrinox {

ExportPageLinks exportPageLinks(AppState& state)
{
    AppState* s = &state;
    return {.saveDirectory = [s] { return s->saveDirectory(); },
            .chooseSaveDirectory = [s] { return s->chooseSaveDirectory(false); },
            .openCaptureFolder = [s](const QString& folder) { s->openCaptureFolder(folder); },
            .userFolders = state.services().userFolders};
}

DesignedGeneralPage* makeGeneralPage(AppState& state, QWidget* parent)
{
    AppState* s = &state;
    auto* page = new DesignedGeneralPage(state.settings(),
                                         {.launchAtLogin = [s] { return s->launchAtLogin(); },
                                          .setLaunchAtLogin = [s](bool on) { s->setLaunchAtLogin(on); },
                                          .launchAtLoginSilently = [s] { return s->launchAtLoginSilently(); },
                                          .setLaunchAtLoginSilently = [s](bool on) { s->setLaunchAtLoginSilently(on); },
                                          .setShowsDockIcon = [s](bool on) { s->setShowsDockIcon(on); },
                                          .restartOnboarding = [s] { s->restartOnboarding(); }},
                                         parent);
    for (auto signal : {&AppState::launchAtLoginChanged, &AppState::launchAtLoginSilentlyChanged}) {
        QObject::connect(&state, signal, page, &ObservingPage::scheduleRebuild);
    }
    return page;
}

QWidget* makeDetailPage(AppNavigationSection section, AppState& state)
{
    AppState* s = &state;
    switch (section) {
    case AppNavigationSection::dashboard:
        return new DesignedDashboardPage(state.settings(), state.captureFlow(), state.debugLogStore(),
                                         dashboardPageLinks(state));
    case AppNavigationSection::general: return makeGeneralPage(state);
    case AppNavigationSection::capture:
        return new DesignedCapturePage(state.settings(), state.pinnedOverlayController(),
                                       [s](bool enabled) { s->setPresentationCardEnabled(enabled); });
    case AppNavigationSection::shortcuts: return new DesignedShortcutsPage(shortcutLinks(state), interfaceTexts(state));
    case AppNavigationSection::export_: return new ExportSettingsPage(state.settings(), exportPageLinks(state));
    case AppNavigationSection::color: return new DesignedColorPage(colorPageLinks(state), state.services().pasteboard.get());
    case AppNavigationSection::permissions:
        return new DesignedPermissionsPage(state.permissionStatusController(), permissionsPageLinks(state));
    case AppNavigationSection::debug:
        return new DesignedDebugPage(state.settings(), state.debugLogStore(), state.permissionStatusController(),
                                     debugPageLinks(state));
    case AppNavigationSection::about: return new DesignedAboutPage(state.settings(), [s] { s->copyDebugReport(); });
    }
    return new DesignedDashboardPage(state.settings(), state.captureFlow(), state.debugLogStore(),
                                     dashboardPageLinks(state));
}

} // namespace tavrinox
