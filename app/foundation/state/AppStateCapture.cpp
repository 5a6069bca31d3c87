// The capture actions, forwarded to the capture controller (app/capture/flow), which reports
// back through its signals and reads the published fields through its environment.

#include "app/foundation/state/AppState.h"

#include "app/capture/flow/CaptureFlowController.h"
#include "app/color/ColorPickerOverlayController.h"
#include "app/settings/AppSettings.h"

namespace tavrinox {

void AppState::setUpCaptureFlows()
{
    CaptureFlowEnvironment environment;
    environment.strings = [this]() -> const AppStrings& { return strings_; };
    environment.style = [this] { return style_; };
    environment.saveDirectory = [this] { return saveDirectory_; };
    environment.lastResult = [this] { return lastResult_; };
    environment.setSelectedRegion = [this](const Rect& region) { setSelectedRegion(region); };
    environment.clearPendingPermission = [this] { setPendingPermission(std::nullopt); };
    environment.clearPendingRecoveryAction = [this] { setPendingRecoveryAction(std::nullopt); };
    environment.offerRegionCaptureRecovery = [this] { setPendingRecoveryAction(AppRecoveryAction::captureRegion); };
    environment.setLastPinSource = [this](const QImage& image, std::optional<QString> file, std::optional<Rect> place) {
        setLastPinSource(image, std::move(file), place);
    };
    environment.lastPinSourceFile = [this] { return lastPinSourceFile_; };
    environment.lastPinSourcePlace = [this] { return lastPinSourcePlace_; };
    environment.lastColorSample = [this] { return lastColorSample(); };
    environment.recentColorSamples = [this] { return recentColorSamples(); };
    environment.selectRecentColorSample = [this](const ColorSample& sample) { selectRecentColorSample(sample); };
    environment.recordColorSample = [this](const ColorSample& sample) { recordColorSample(sample); };
    environment.failureStatus = [this](const std::exception_ptr& failure) {
        return appErrorPresenter_.presentation(failure, permissionSnapshot(), strings_.language).status;
    };
    environment.logCaptureFailure = [this](const std::exception_ptr& failure, const QString& context) {
        logCaptureFailure(failure, context);
    };
    environment.performCaptureAction = [this](CaptureAction action) { performCaptureAction(action); };
    environment.defaultCaptureMethod = [this] { return settings_->defaultCaptureMethod(); };
    environment.cancelColorPicker = [this] {
        if (colorPickerOverlayController_) {
            colorPickerOverlayController_->cancelActiveSession();
        }
    };
    captureFlow_ = std::make_unique<CaptureFlowController>(
        services_, *debugLogStore_, *appSettingsStore_, screenCaptureService_.get(),
        frontmostApplicationRestorer_.get(), *permissionStatusController_, *idleMemoryRelease_, captureExclusions_,
        [this]() -> CaptureOutputPipeline& { return captureOutputPipeline(); }, std::move(environment));
    connect(captureFlow_.get(), &CaptureFlowController::statusChanged, this, &AppState::setLastStatus);
    connect(captureFlow_.get(), &CaptureFlowController::captureSaved, this,
            [this](const QString& file) { setLastResult(file); });
    connect(captureFlow_.get(), &CaptureFlowController::captureFailed, this,
            [this](const std::exception_ptr& failure) { handleError(failure); });
    connect(captureFlow_.get(), &CaptureFlowController::unfinishedWorkChanged, this, &AppState::unfinishedWorkChanged);
}

void AppState::endCaptureFlows()
{
    if (captureFlow_) {
        captureFlow_->endFlows();
    }
}

void AppState::startCapture(CaptureAction action, std::shared_ptr<const FrozenScreenCapture> screenBeforeMenu,
                            CaptureOrigin origin)
{
    captureFlow_->startCapture(action, std::move(screenBeforeMenu), origin);
}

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

const CaptureIntegrations& AppState::captureIntegrations() const { return captureFlow_->captureIntegrations(); }

QUuid AppState::beginCaptureSession() { return captureFlow_->beginCaptureSession(); }

CaptureTaskSession& AppState::captureTaskSession() { return captureFlow_->captureTaskSession(); }

bool AppState::isCaptureRunning() const { return captureFlow_->isCaptureRunning(); }

ScreenshotOverlayController* AppState::overlayController() const { return captureFlow_->overlayController(); }

void AppState::warmUpCapture() { captureFlow_->warmUpCapture(); }

QStringList AppState::runningCaptureOutputs() const { return captureFlow_->runningCaptureOutputs(); }

int AppState::notificationsInFlight() const { return permissionStatusController_->deliveriesInFlight(); }

void AppState::endCapturesAwaitingTheUser() { captureFlow_->endCapturesAwaitingTheUser(); }

std::vector<SaveInProgress::Settlement> AppState::settleCaptureSavesAtQuit()
{
    return captureOutputPipeline().settleSavesAtQuit();
}

ScrollingCaptureProgressController* AppState::scrollingCaptureProgressController() const
{
    return captureFlow_->scrollingCaptureProgressController();
}

const std::optional<QUuid>& AppState::scrollingCaptureSessionID() const
{
    return captureFlow_->scrollingCaptureSessionID();
}

} // namespace tavrinox
