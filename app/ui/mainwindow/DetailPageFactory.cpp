#include "app/ui/mainwindow/DetailPageFactory.h"

#include "app/color/DesignedColorPage.h"
#include "app/foundation/state/AppState.h"
#include "app/ui/about/DesignedAboutPage.h"
#include "app/ui/dashboard/DesignedDashboardPage.h"
#include "app/ui/mainwindow/PlaceholderPage.h"
#include "app/ui/settings/DesignedCapturePage.h"
#include "app/ui/settings/DesignedGeneralPage.h"
#include "app/ui/settings/DesignedPermissionsPage.h"

namespace tavrinox {

QWidget* makeDetailPage(AppNavigationSection section, AppState& state)
{
    if (section == AppNavigationSection::color) {
        return new DesignedColorPage(state);
    }
    if (section == AppNavigationSection::dashboard) {
        return new DesignedDashboardPage(state);
    }
    if (section == AppNavigationSection::about) {
        return new DesignedAboutPage(state);
    }
    if (section == AppNavigationSection::general) {
        return new DesignedGeneralPage(state);
    }
    if (section == AppNavigationSection::capture) {
        return new DesignedCapturePage(state);
    }
    if (section == AppNavigationSection::permissions) {
        return new DesignedPermissionsPage(state);
    }
    auto* page = new PlaceholderPage(section, state.language());
    QObject::connect(&state, &AppState::stringsChanged, page, [page, &state] { page->setLanguage(state.language()); });
    return page;
}

} // namespace tavrinox
