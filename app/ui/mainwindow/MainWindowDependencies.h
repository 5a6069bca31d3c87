#pragma once

// What the main window, its setup view and its pages use of the program: the settings, the
// controllers they drive and, for the program's own state, the links of each page. Built once by
// the program for the window; the referenced objects must outlive it.

#include <functional>
#include <memory>

#include "app/capture/FrozenScreenCapture.h"
#include "app/color/DesignedColorPage.h"
#include "app/foundation/ChangeNotice.h"
#include "app/foundation/InterfaceTexts.h"
#include "app/foundation/WindowNotices.h"
#include "app/foundation/shortcuts/ShortcutBindings.h"
#include "app/permissions/onboarding/OnboardingFlow.h"
#include "app/ui/dashboard/DesignedDashboardPage.h"
#include "app/ui/settings/DesignedGeneralPage.h"
#include "app/ui/settings/DesignedPermissionsPage.h"
#include "app/ui/settings/diagnostics/DesignedDebugPage.h"
#include "app/ui/settings/export/ExportSettingsPage.h"

namespace tavrinox {

class AppSettings;
class CaptureFlowController;
class DebugLogStore;
class NotificationDeliveryController;
class Pasteboard;
class PermissionStatusController;
class PinnedOverlayController;

// The pages' part: what makeDetailPage hands each page.
struct DetailPageDependencies {
    AppSettings& settings;
    CaptureFlowController& captures;
    DebugLogStore& log;
    PermissionStatusController& permissions;
    PinnedOverlayController& pinnedPanels;
    // The copy buttons' target; none: they copy nothing.
    Pasteboard* pasteboard = nullptr;
    InterfaceTexts texts;
    ShortcutBindings& shortcuts;
    DashboardPageLinks dashboard;
    GeneralPageLinks general;
    // Turns the extra presentation shadow of the screenshot style on or off (Capture page).
    std::function<void(bool)> setPresentationCardEnabled;
    // Made with each Export page: the links carry the user's folders as they are then.
    std::function<ExportPageLinks()> exportPage;
    ColorPageLinks color;
    PermissionsPageLinks permissionsPage;
    DebugPageLinks debug;
    // The About page's one action.
    std::function<void()> copyDebugReport;
};

struct MainWindowDependencies {
    DetailPageDependencies pages;
    NotificationDeliveryController& notifications;
    OnboardingLinks onboarding;
    // A request to show a sidebar section ("about", "general", ...).
    Notice<const QString&> navigationSectionRequested;
    // The notices to tell in the window, each once.
    WindowNotices& windowNotices;
};

} // namespace tavrinox
