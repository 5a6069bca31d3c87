#pragma once

// What the main window, its setup view and its pages use of the program: the settings, the
// controllers they drive and, for the program's own state, the links of each page. Built once by
// the program for the window; the referenced objects must outlive it.

#include <functional>
#include <memory>

#include "app/capture/FrozenScreenCapture.h"
#include "app/foundation/ChangeNotice.h"
#include "app/foundation/InterfaceTexts.h"
#include "app/foundation/WindowNotices.h"
#include "app/foundation/shortcuts/ShortcutBindings.h"
#include "app/permissions/onboarding/OnboardingFlow.h"
#include "app/ui/settings/DesignedGeneralPage.h"
#include "app/ui/settings/DesignedPermissionsPage.h"

namespace tavrinox {

class AppSettings;
class CaptureActions;
class CaptureFlowController;
class CaptureFolders;
class CaptureStatusModel;
class ColorHistoryModel;
class LaunchAtLoginModel;
class SupportActions;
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
    // The program's published state and the actions the pages request.
    CaptureStatusModel& captureStatus;
    ColorHistoryModel& colorHistory;
    LaunchAtLoginModel& launchAtLogin;
    CaptureFolders& captureFolders;
    CaptureActions& captureActions;
    SupportActions& supportActions;
    InterfaceTexts texts;
    ShortcutBindings& shortcuts;
    GeneralPageLinks general;
    // Turns the extra presentation shadow of the screenshot style on or off (Capture page).
    std::function<void(bool)> setPresentationCardEnabled;
    PermissionsPageLinks permissionsPage;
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
