/*
 * Gathers the objects the main window works with from AppState into plain structs. Nothing is
 * created for the window's own use here: it and its setup view get the same state objects as the
 * rest of the program, so the state has to outlive the window.
 */
#include "app/foundation/program/MainWindowComposition.h"

#include "app/foundation/state/AppState.h"

namespace tavrinox {

MainWindowDependencies mainWindowDependencies(AppState& state)
{
    // Designated initialisers must keep the order in which the struct declares its fields. The
    // pasteboard is passed as a bare pointer whose ownership stays with the services.
    return {.pages = {.settings = state.settings(),
                      .texts = state.texts(),
                      .captures = state.captureFlow(),
                      .log = state.debugLogStore(),
                      .permissions = state.permissionStatusController(),
                      .pinnedPanels = state.pinnedOverlayController(),
                      .pasteboard = state.services().pasteboard.get(),
                      .captureStatus = state.captureStatus(),
                      .colorHistory = state.colorHistory(),
                      .launchAtLogin = state.launchAtLoginModel(),
                      .captureFolders = state.captureFolders(),
                      .captureActions = state.captureActions(),
                      .supportActions = state.supportActions(),
                      .shortcuts = state.shortcutBindings(),
                      .onboarding = state.onboarding()},
            .notifications = state.notificationDeliveryController(),
            .onboarding = onboardingSources(state),
            .navigation = state.navigationRequests(),
            .windowNotices = state.windowNotices()};
}

OnboardingSources onboardingSources(AppState& state)
{
    // Names the same accessors as the pages above, so setup view and pages ask the state for the
    // same things.
    return {.onboarding = state.onboarding(),
            .texts = state.texts(),
            .shortcuts = state.shortcutBindings(),
            .launchAtLogin = state.launchAtLoginModel(),
            .folders = state.captureFolders(),
            .status = state.captureStatus()};
}

} // namespace tavrinox
