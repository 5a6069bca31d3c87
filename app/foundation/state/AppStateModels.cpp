// The published models and action objects AppState owns, and its members that forward to them:
// capture status, colour history, launch at login, the support actions.

#include "app/foundation/state/AppState.h"

#include "app/foundation/models/CaptureActions.h"
#include "app/foundation/models/CaptureStatusModel.h"
#include "app/foundation/models/ColorHistoryModel.h"
#include "app/foundation/models/NavigationRequests.h"
#include "app/foundation/models/LaunchAtLoginModel.h"
#include "app/foundation/models/SupportActions.h"
#include "app/settings/AppSettings.h"
#include "app/foundation/state/AppStateCaptureFolders.h"

namespace tavrinox {

// Creates the objects behind AppState's published values and relays their signals, so that
// observers need to connect only to AppState; the getters further down read the same objects.
// Requests travel the other way, from CaptureActions signals into AppState's methods. It has to
// run before those getters and before setUpOnboarding, which dereferences the status, navigation
// and folder objects. A second run would replace the objects, dropping their connections and
// leaving earlier references dangling.
void AppState::setUpPublishedModels()
{
    captureStatus_ = std::make_unique<CaptureStatusModel>();
    // Connecting signal to signal makes AppState re-emit the change without a slot of its own. Qt
    // removes the connection when either object is destroyed.
    connect(captureStatus_.get(), &CaptureStatusModel::lastStatusChanged, this, &AppState::lastStatusChanged);
    connect(captureStatus_.get(), &CaptureStatusModel::pendingRecoveryActionChanged, this,
            &AppState::pendingRecoveryActionChanged);

    navigation_ = std::make_unique<NavigationRequests>();
    connect(navigation_.get(), &NavigationRequests::sectionRequested, this, &AppState::navigationSectionRequested);

    colorHistory_ = std::make_unique<ColorHistoryModel>();
    connect(colorHistory_.get(), &ColorHistoryModel::lastColorSampleChanged, this, &AppState::lastColorSampleChanged);
    connect(colorHistory_.get(), &ColorHistoryModel::recentColorSamplesChanged, this,
            &AppState::recentColorSamplesChanged);
    connect(colorHistory_.get(), &ColorHistoryModel::colorEncodingChanged, this, &AppState::colorEncodingChanged);
    // Ends in a method, unlike the colour connections above, because picking a recent sample calls
    // for an action and not just for passing on a change.
    connect(colorHistory_.get(), &ColorHistoryModel::recentSampleSelected, this, &AppState::announceRecentColorSample);

    // Actions asked for from the program's own window.
    captureActions_ = std::make_unique<CaptureActions>();
    // The signal carries no origin, so it is added here. Passing this as the context object ends
    // the connection together with AppState, so the lambda can't run on a destroyed object.
    connect(captureActions_.get(), &CaptureActions::colorPickerRequested, this,
            [this] { requestColorPicker(CaptureOrigin::ownWindow); });
    connect(captureActions_.get(), &CaptureActions::recentCaptureRequested, this, &AppState::openRecentCapture);
    // The action comes from the signal and only the origin is fixed here.
    connect(captureActions_.get(), &CaptureActions::recoveryActionRequested, this,
            [this](AppRecoveryAction action) { performRecoveryAction(action, CaptureOrigin::ownWindow); });
    connect(captureActions_.get(), &CaptureActions::oldCapturesCleanupRequested, this,
            &AppState::moveOldCapturesToTrash);
    connect(captureActions_.get(), &CaptureActions::presentationCardChangeRequested, this,
            &AppState::setPresentationCardEnabled);

    // Built from the AppState that owns it, so it may use AppState but can't outlive it.
    captureFolders_ = std::make_unique<AppStateCaptureFolders>(*this);
}

CaptureFolders& AppState::captureFolders() const { return *captureFolders_; }

bool AppState::launchAtLogin() const { return launchAtLoginModel_->launchAtLogin(); }
bool AppState::launchAtLoginSilently() const { return launchAtLoginModel_->launchAtLoginSilently(); }
LaunchAtLoginController* AppState::launchAtLoginService() const { return launchAtLoginModel_->controller(); }
void AppState::setLaunchAtLogin(bool enabled) { launchAtLoginModel_->setLaunchAtLogin(enabled); }
void AppState::setLaunchAtLoginSilently(bool silently) { launchAtLoginModel_->setLaunchAtLoginSilently(silently); }
void AppState::refreshLaunchAtLoginState() { launchAtLoginModel_->refresh(); }

void AppState::copyDebugReport() { supportActions_->copyDebugReport(); }
void AppState::revealDebugLog() { supportActions_->revealDebugLog(); }
void AppState::setDebugMode(bool enabled) { supportActions_->setDebugMode(enabled); }
// Needs only settings_, so unlike the other debug members it doesn't depend on supportActions_.
bool AppState::isDebugModeEnabled() const { return settings_->debugModeEnabled(); }
const DebugReportBuilder& AppState::debugReportBuilder() const { return supportActions_->debugReportBuilder(); }

const QString& AppState::lastStatus() const { return captureStatus_->lastStatus(); }
std::optional<AppRecoveryAction> AppState::pendingRecoveryAction() const
{
    // Returned by value: the caller's copy doesn't follow later changes, which are announced by
    // pendingRecoveryActionChanged.
    return captureStatus_->pendingRecoveryAction();
}
ColorEncoding AppState::colorEncoding() const { return colorHistory_->colorEncoding(); }
// The optional can be empty and has to be tested before use.
const std::optional<ColorSample>& AppState::lastColorSample() const { return colorHistory_->lastColorSample(); }
const QList<ColorSample>& AppState::recentColorSamples() const { return colorHistory_->recentColorSamples(); }

} // namespace tavrinox
