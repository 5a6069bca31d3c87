#pragma once

// What the main window, its setup view and its pages use of the program: the settings, the
// controllers they drive, the published models they follow and the action objects they request
// from. Built once by the program for the window; the referenced objects must outlive it.

#include "app/foundation/WindowNotices.h"
#include "app/foundation/shortcuts/ShortcutBindings.h"
#include "app/permissions/onboarding/OnboardingFlow.h"

namespace tavrinox {

class AppSettings;
class CaptureActions;
class CaptureFlowController;
class CaptureFolders;
class CaptureStatusModel;
class ColorHistoryModel;
class DebugLogStore;
class InterfaceTexts;
class LaunchAtLoginModel;
class NavigationRequests;
class NotificationDeliveryController;
class OnboardingService;
class Pasteboard;
class PermissionStatusController;
class PinnedOverlayController;
class SupportActions;

// The pages' part: what makeDetailPage hands each page.
struct DetailPageDependencies {
    AppSettings& settings;
    InterfaceTexts& texts;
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
    ShortcutBindings& shortcuts;
    // The setup, restarted from the General page.
    OnboardingService& onboarding;
};

struct MainWindowDependencies {
    DetailPageDependencies pages;
    NotificationDeliveryController& notifications;
    OnboardingSources onboarding;
    // The sidebar sections asked for elsewhere ("about", "general", ...).
    NavigationRequests& navigation;
    // The notices to tell in the window, each once.
    WindowNotices& windowNotices;
};

} // namespace tavrinox
