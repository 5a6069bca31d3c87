#include "app/foundation/program/PageLinks.h"

#include <QDir>

#include "app/foundation/state/AppState.h"
#include "app/settings/AppSettings.h"

namespace tavrinox {

InterfaceTexts interfaceTexts(AppState& state)
{
    AppState* s = &state;
    return {.current = [s]() -> const AppStrings& { return s->strings(); },
            .changed = noticeOf(s, &AppState::stringsChanged)};
}

MainWindowDependencies mainWindowDependencies(AppState& state)
{
    AppState* s = &state;
    return {.pages = {.settings = state.settings(),
                      .captures = state.captureFlow(),
                      .log = state.debugLogStore(),
                      .permissions = state.permissionStatusController(),
                      .pinnedPanels = state.pinnedOverlayController(),
                      .pasteboard = state.services().pasteboard.get(),
                      .texts = interfaceTexts(state),
                      .shortcuts = state.shortcutBindings(),
                      .dashboard = dashboardPageLinks(state),
                      .general = generalPageLinks(state),
                      .setPresentationCardEnabled = [s](bool enabled) { s->setPresentationCardEnabled(enabled); },
                      .exportPage = [s] { return exportPageLinks(*s); },
                      .color = colorPageLinks(state),
                      .permissionsPage = permissionsPageLinks(state),
                      .debug = debugPageLinks(state),
                      .copyDebugReport = [s] { s->copyDebugReport(); }},
            .notifications = state.notificationDeliveryController(),
            .onboarding = onboardingLinks(state),
            .navigationSectionRequested = noticeOf<const QString&>(s, &AppState::navigationSectionRequested),
            .windowNotices = state.windowNotices()};
}

OnboardingLinks onboardingLinks(AppState& state)
{
    AppState* s = &state;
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

ColorPageLinks colorPageLinks(AppState& state)
{
    AppState* s = &state;
    return {.strings = [s]() -> const AppStrings& { return s->strings(); },
            .lastColorSample = [s]() -> const std::optional<ColorSample>& { return s->lastColorSample(); },
            .colorEncoding = [s] { return s->colorEncoding(); },
            .recentColorSamples = [s]() -> const QList<ColorSample>& { return s->recentColorSamples(); },
            .selectRecentColorSample = [s](const ColorSample& sample) { s->selectRecentColorSample(sample); },
            .requestColorPicker = [s] { s->requestColorPicker(CaptureOrigin::ownWindow); },
            .changed = noticeOf(s, &AppState::lastColorSampleChanged, &AppState::recentColorSamplesChanged,
                                &AppState::colorEncodingChanged, &AppState::languageChanged)};
}

DashboardPageLinks dashboardPageLinks(AppState& state)
{
    AppState* s = &state;
    return {.pendingRecoveryAction = [s] { return s->pendingRecoveryAction(); },
            .performRecoveryAction = [s](AppRecoveryAction action) {
                s->performRecoveryAction(action, CaptureOrigin::ownWindow);
            },
            .lastStatus = [s] { return s->lastStatus(); },
            .saveDirectory = [s] { return s->saveDirectory(); },
            .userFolders = [s] { return s->services().userFolders; },
            .openCaptureFolder = [s](const QString& folder) { return s->openCaptureFolder(folder); },
            .createCaptureFolder = [s](const QString& folder) { s->createCaptureFolder(folder); },
            .chooseAnotherCaptureFolder = [s] { s->chooseAnotherCaptureFolder(); },
            .launchAtLogin = [s] { return s->launchAtLogin(); },
            .setLaunchAtLogin = [s](bool on) { s->setLaunchAtLogin(on); },
            .presentationCardEnabled = [s] { return s->style().presentationCardEnabled(); },
            .setPresentationCardEnabled = [s](bool on) { s->setPresentationCardEnabled(on); },
            .requestColorPicker = [s] { s->requestColorPicker(CaptureOrigin::ownWindow); },
            .openRecentCapture = [s] { s->openRecentCapture(); },
            .moveOldCapturesToTrash = [s](CaptureCleanupPeriod period) { s->moveOldCapturesToTrash(period); },
            .shortcuts = [s]() -> const ShortcutMap& { return s->shortcuts(); },
            .changed = noticeOf(s, &AppState::pendingRecoveryActionChanged, &AppState::saveDirectoryChanged,
                                &AppState::launchAtLoginChanged, &AppState::styleChanged, &AppState::shortcutsChanged),
            .lastStatusChanged = noticeOf(s, &AppState::lastStatusChanged)};
}

DebugPageLinks debugPageLinks(AppState& state)
{
    AppState* s = &state;
    return {.setDebugMode = [s](bool on) { s->setDebugMode(on); },
            .saveDirectory = [s] { return s->saveDirectory(); },
            .homeFolder = [s] { return s->services().userFolders ? s->services().userFolders->home : QDir::homePath(); },
            .revealDebugLog = [s] { s->revealDebugLog(); },
            .copyDebugReport = [s] { s->copyDebugReport(); },
            .changed = noticeOf(s, &AppState::saveDirectoryChanged, &AppState::lastStatusChanged,
                                &AppState::pendingRecoveryActionChanged)};
}

ExportPageLinks exportPageLinks(AppState& state)
{
    AppState* s = &state;
    return {.saveDirectory = [s] { return s->saveDirectory(); },
            .chooseSaveDirectory = [s] { return s->chooseSaveDirectory(false); },
            .openCaptureFolder = [s](const QString& folder) { return s->openCaptureFolder(folder); },
            .createCaptureFolder = [s](const QString& folder) { s->createCaptureFolder(folder); },
            .chooseAnotherCaptureFolder = [s] { s->chooseAnotherCaptureFolder(); },
            .userFolders = state.services().userFolders};
}

GeneralPageLinks generalPageLinks(AppState& state)
{
    AppState* s = &state;
    return {.launchAtLogin = [s] { return s->launchAtLogin(); },
            .setLaunchAtLogin = [s](bool on) { s->setLaunchAtLogin(on); },
            .launchAtLoginSilently = [s] { return s->launchAtLoginSilently(); },
            .setLaunchAtLoginSilently = [s](bool on) { s->setLaunchAtLoginSilently(on); },
            .setShowsDockIcon = [s](bool on) { s->setShowsDockIcon(on); },
            .restartOnboarding = [s] { s->restartOnboarding(); },
            .loginItemChanged = noticeOf(s, &AppState::launchAtLoginChanged, &AppState::launchAtLoginSilentlyChanged)};
}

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
