/*
 * Builds the link sets through which the main window's pages use AppState. Collaborating objects
 * are handed over as they are when a set is built, while changing values and actions become
 * lambdas that call the state again at each use. mainWindowDependencies assembles the whole set
 * with the help of the smaller builders. The links keep the state's address, so the AppState must
 * outlive whatever holds them.
 */
#include "app/foundation/program/PageLinks.h"

#include "app/foundation/state/AppState.h"
#include "app/settings/AppSettings.h"

namespace tavrinox {

InterfaceTexts interfaceTexts(AppState& state)
{
    AppState* s = &state;
    // The spelt-out return type passes the reference on; a deduced one would return a copy of the
    // strings.
    return {.current = [s]() -> const AppStrings& { return s->strings(); },
            .changed = noticeOf(s, &AppState::stringsChanged)};
}

MainWindowDependencies mainWindowDependencies(AppState& state)
{
    AppState* s = &state;
    // Designated initializers must follow the members' declaration order, so a new link goes in at
    // the matching place. The pasteboard is passed as a plain pointer: the state's services go on
    // owning it.
    return {.pages = {.settings = state.settings(),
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
                      .texts = interfaceTexts(state),
                      .shortcuts = state.shortcutBindings(),
                      .general = generalPageLinks(state),
                      .setPresentationCardEnabled = [s](bool enabled) { s->setPresentationCardEnabled(enabled); },
                      .permissionsPage = permissionsPageLinks(state),
                      .copyDebugReport = [s] { s->copyDebugReport(); }},
            .notifications = state.notificationDeliveryController(),
            .onboarding = onboardingLinks(state),
            .navigationSectionRequested = noticeOf<const QString&>(s, &AppState::navigationSectionRequested),
            .windowNotices = state.windowNotices()};
}

OnboardingLinks onboardingLinks(AppState& state)
{
    AppState* s = &state;
    // Status, folder path and the launch choice are lambdas so that each read gets the state's
    // value at that moment, not the one at build time.
    return {.texts = interfaceTexts(state),
            .shortcuts = state.shortcutBindings(),
            .progress = state.onboardingProgress(),
            .advance = [s] { s->advanceOnboarding(); },
            .complete = [s] { s->completeOnboarding(); },
            .launchAtLogin = [s] { return s->launchAtLogin(); },
            .setLaunchAtLogin = [s](bool on) { s->setLaunchAtLogin(on); },
            .lastStatus = [s] { return s->lastStatus(); },
            .checkPermission = [s](bool force) { return s->checkOnboardingPermission(force); },
            .openPermissionGuidance = [s] { s->openOnboardingPermissionGuidance(); },
            .chooseSaveDirectory = [s](bool createsAppSubfolder) { return s->chooseSaveDirectory(createsAppSubfolder); },
            .hasSaveDirectoryBookmark = [s] { return s->hasSaveDirectoryBookmark(); },
            .saveDirectoryDisplayPath = [s] { return s->saveDirectoryDisplayPath(); },
            .saveDirectoryChanged = noticeOf(s, &AppState::saveDirectoryChanged)};
}

GeneralPageLinks generalPageLinks(AppState& state)
{
    AppState* s = &state;
    return {.setShowsDockIcon = [s](bool on) { s->setShowsDockIcon(on); },
            .restartOnboarding = [s] { s->restartOnboarding(); }};
}

// Choosing a folder here always passes false for the app subfolder, while the onboarding link lets
// its caller decide.
PermissionsPageLinks permissionsPageLinks(AppState& state)
{
    AppState* s = &state;
    return {.texts = interfaceTexts(state),
            .saveDirectoryDisplayPath = [s] { return s->saveDirectoryDisplayPath(); },
            .isSaveDirectoryWritable = [s] { return s->isSaveDirectoryWritable(); },
            .chooseSaveDirectory = [s] { s->chooseSaveDirectory(false); },
            .saveDirectoryChanged = noticeOf(s, &AppState::saveDirectoryChanged)};
}

} // namespace tavrinox
