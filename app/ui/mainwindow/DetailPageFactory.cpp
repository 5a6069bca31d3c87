#include "app/ui/mainwindow/DetailPageFactory.h"

#include "app/color/DesignedColorPage.h"
#include "app/foundation/state/AppState.h"
#include "app/ui/mainwindow/PlaceholderPage.h"
#include "app/ui/settings/diagnostics/DesignedDebugPage.h"
#include "app/ui/settings/export/ExportSettingsPage.h"
#include "app/ui/settings/shortcuts/DesignedShortcutsPage.h"

namespace tavrinox {

QWidget* makeDetailPage(AppNavigationSection section, AppState& state)
{
    if (section == AppNavigationSection::color) {
        return new DesignedColorPage(state);
    }
    if (section == AppNavigationSection::shortcuts) {
        return new DesignedShortcutsPage(state);
    }
    if (section == AppNavigationSection::export_) {
        return new ExportSettingsPage(state);
    }
    if (section == AppNavigationSection::debug) {
        return new DesignedDebugPage(state);
    }
    auto* page = new PlaceholderPage(section, state.language());
    QObject::connect(&state, &AppState::stringsChanged, page, [page, &state] { page->setLanguage(state.language()); });
    if (section == AppNavigationSection::dashboard) {
        page->setStatus(state.lastStatus());
        QObject::connect(&state, &AppState::lastStatusChanged, page,
                         [page, &state] { page->setStatus(state.lastStatus()); });
    }
    return page;
}

} // namespace tavrinox
