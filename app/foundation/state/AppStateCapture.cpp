// The capture actions, forwarded to the capture controller (app/capture/flow), which keeps the
// recent capture, reads the settings and reports the rest back through its signals.

#include "app/foundation/state/AppState.h"

#include "app/capture/flow/CaptureFlowController.h"
#include "app/color/ColorPickerOverlayController.h"
#include "app/foundation/models/CaptureFolderService.h"
#include "app/settings/AppSettings.h"

namespace tavrinox {

// Builds the capture controller, wires its signals to AppState and forwards capture calls to it.
// Requests go down through the one-line methods into captureFlow_, while status, failures,
// permission changes and colour samples come back through the connections made in
// setUpCaptureFlows(). That method has to run before the forwarding methods, since they use
// captureFlow_ without a null test. Two queries bypass the controller and ask the permission
// controller or the output pipeline directly.
void AppState::setUpCaptureFlows()
{
    // Every member dereferenced here must already exist. The capture service and the application
    // restorer go in as plain pointers, so AppState keeps owning them; bootstrap() treats the
    // restorer as possibly null.
    captureFlow_ = std::make_unique<CaptureFlowController>(
        services_, *debugLogStore_, *appSettingsStore_, *settings_, screenCaptureService_.get(),
        frontmostApplicationRestorer_.get(), *permissionStatusController_, *idleMemoryRelease_, *recentCapture_,
        captureExclusions_, captureOutputPipeline(), *colorHistory_, *captureFolders_, appErrorPresenter_);
    // A borrowed pointer for the connections below; captureFlow_ stays the owner.
    CaptureFlowController* flow = captureFlow_.get();
    connect(flow, &CaptureFlowController::statusChanged, this, &AppState::setLastStatus);
    // Passing this as the context object makes Qt drop the connection when AppState is destroyed,
    // so the lambda cannot run on a dead object. The same holds for the other lambdas here.
    connect(flow, &CaptureFlowController::captureFailed, this,
            [this](const std::exception_ptr& failure) { handleError(failure); });
    connect(flow, &CaptureFlowController::unfinishedWorkChanged, this, &AppState::unfinishedWorkChanged);
    connect(flow, &CaptureFlowController::regionSelected, this, &AppState::setSelectedRegion);
    // The signal carries no value, so the lambda supplies the nullopt that clears the pending
    // permission.
    connect(flow, &CaptureFlowController::pendingPermissionCleared, this,
            [this] { setPendingPermission(std::nullopt); });
    connect(flow, &CaptureFlowController::pendingRecoveryActionCleared, this,
            [this] { setPendingRecoveryAction(std::nullopt); });
    // Sets the same pending action that the connection above clears: an offer stores
    // captureRegion, a clear stores nullopt.
    connect(flow, &CaptureFlowController::regionCaptureRecoveryOffered, this,
            [this] { setPendingRecoveryAction(AppRecoveryAction::captureRegion); });
    // Control goes back up here: the controller asks for an action and AppState carries it out
    // through performCaptureAction().
    connect(flow, &CaptureFlowController::captureActionRequested, this,
            [this](CaptureAction action) { performCaptureAction(action); });
    connect(flow, &CaptureFlowController::colorSampleRecorded, this, &AppState::recordColorSample);
    connect(flow, &CaptureFlowController::recentColorSampleSelected, this, &AppState::selectRecentColorSample);
    // The overlay controller is looked up when the signal arrives, not when connecting, so it may
    // be created later or be absent, in which case nothing happens.
    connect(flow, &CaptureFlowController::colorPickerEndRequested, this, [this] {
        if (colorPickerOverlayController_) {
            colorPickerOverlayController_->cancelActiveSession();
        }
    });
}

void AppState::endCaptureFlows()
{
    // Unlike the forwarding methods, this one may be called before setUpCaptureFlows() and then
    // does nothing.
    if (captureFlow_) {
        captureFlow_->endFlows();
    }
}

void AppState::startCapture(CaptureAction action, std::shared_ptr<const FrozenScreenCapture> screenBeforeMenu,
                            CaptureOrigin origin)
{
    // The shared pointer was taken by value, so moving it hands this reference to the frozen
    // screen on without another count.
    captureFlow_->startCapture(action, std::move(screenBeforeMenu), origin);
}

// The result has the type that startCapture() and startScrollingCapture() accept as
// screenBeforeMenu, so a caller can freeze the screen first and pass it in later.
std::shared_ptr<const FrozenScreenCapture> AppState::freezeScreenBeforeMenu()
{
    return captureFlow_->freezeScreenBeforeMenu();
}

void AppState::performDefaultCaptureMethod() { captureFlow_->performDefaultCaptureMethod(); }

void AppState::startScrollingCapture(std::shared_ptr<const FrozenScreenCapture> screenBeforeMenu, CaptureOrigin origin)
{
    captureFlow_->startScrollingCapture(std::move(screenBeforeMenu), origin);
}

void AppState::recognizeSelection(CaptureOrigin origin) { captureFlow_->recognizeSelection(origin); }

void AppState::recognizeLatestCapture() { captureFlow_->recognizeLatestCapture(); }

void AppState::requestDeviceFrameExport() { captureFlow_->requestDeviceFrameExport(); }

void AppState::playCompletionSound() { captureFlow_->playCompletionSound(); }

void AppState::setCaptureIntegrations(CaptureIntegrations integrations)
{
    captureFlow_->setCaptureIntegrations(std::move(integrations));
}

// The reference is passed on without a copy; a caller that needs the value beyond the controller's
// life must copy it.
const CaptureIntegrations& AppState::captureIntegrations() const { return captureFlow_->captureIntegrations(); }

QUuid AppState::beginCaptureSession() { return captureFlow_->beginCaptureSession(); }

CaptureTaskSession& AppState::captureTaskSession() { return captureFlow_->captureTaskSession(); }

bool AppState::isCaptureRunning() const { return captureFlow_->isCaptureRunning(); }

ScreenshotOverlayController* AppState::overlayController() const { return captureFlow_->overlayController(); }

void AppState::warmUpCapture() { captureFlow_->warmUpCapture(); }

QStringList AppState::runningCaptureOutputs() const { return captureFlow_->runningCaptureOutputs(); }

// Counts deliveries held by the permission controller, so captureFlow_ plays no part in the
// answer.
int AppState::notificationsInFlight() const { return permissionStatusController_->deliveriesInFlight(); }

void AppState::endCapturesAwaitingTheUser() { captureFlow_->endCapturesAwaitingTheUser(); }

std::vector<SaveInProgress::Settlement> AppState::settleCaptureSavesAtQuit()
{
    // Goes straight to the pipeline that the controller was also given, and so does not need
    // captureFlow_ to be set.
    return captureOutputPipeline().settleSavesAtQuit();
}

ScrollingCaptureProgressController* AppState::scrollingCaptureProgressController() const
{
    return captureFlow_->scrollingCaptureProgressController();
}

const std::optional<QUuid>& AppState::scrollingCaptureSessionID() const
{
    // An empty optional is a possible answer, so callers must test it before reading the id.
    return captureFlow_->scrollingCaptureSessionID();
}

} // namespace tavrinox
