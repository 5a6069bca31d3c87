// AppState's members that live in their owners, forwarded there: the capture members
// (CaptureFlowController, its CaptureFlowSteps, the text recognition flow), the recent capture,
// the published models
// and action objects, the save folder (CaptureFolderService), the shortcuts (ShortcutBindings)
// and the setup (OnboardingService). Nothing here does work of its own.

#include "app/foundation/state/AppState.h"

#include "app/annotation/AnnotationEditRequest.h"
#include "app/capture/RecentCaptureState.h"
#include "app/capture/ScreenCaptureKitCaptureError.h"
#include "app/capture/flow/AnnotationCaptureEditor.h"
#include "app/capture/flow/CaptureEditingContext.h"
#include "app/capture/flow/CaptureFlowController.h"
#include "app/capture/flow/CaptureFlowSteps.h"
#include "app/capture/selection/RegionSelection.h"
#include "app/foundation/models/CaptureActions.h"
#include "app/foundation/models/CaptureFolderService.h"
#include "app/foundation/models/CaptureStatusModel.h"
#include "app/foundation/models/ColorHistoryModel.h"
#include "app/foundation/models/LaunchAtLoginModel.h"
#include "app/foundation/models/NavigationRequests.h"
#include "app/foundation/models/SupportActions.h"
#include "app/foundation/shortcuts/ShortcutBindings.h"
#include "app/foundation/shortcuts/ShortcutRuntimeController.h"
#include "app/ocr/TextRecognitionFlow.h"
#include "app/permissions/onboarding/OnboardingService.h"
#include "app/settings/AppSettings.h"

namespace tavrinox {

namespace {

// The flows' own answer when there is no screen-capture layer to freeze or wait through.
CaptureFlowSteps& requireCaptureFlowSteps(const CaptureFlowController& flow)
{
    // The check runs as soon as the function is called, before any task exists. The two callers
    // below are plain functions without co_await, so the error leaves their call itself and is not
    // stored in a task to surface at the await.
    if (!flow.captureFlowSteps()) {
        throw ScreenCaptureKitCaptureError::captureFailed(QStringLiteral("No screen-capture service is available."));
    }
    // Borrowed from the flow, which keeps ownership. The callers use the reference within the same
    // expression and don't store it.
    return *flow.captureFlowSteps();
}

} // namespace

// Every forwarder to captureFlow_ uses it without a null test, so none may be called before the
// flow is built. The returned pointer is passed on as it comes, null included, and the caller has
// to test it.
ScreenCaptureWorkflowController* AppState::screenCaptureWorkflowController() const
{
    return captureFlow_->screenCaptureWorkflowController();
}

FrozenScreenCaptureService* AppState::frozenScreenCaptureService() const
{
    return captureFlow_->frozenScreenCaptureService();
}

ScrollingCaptureService* AppState::scrollingCaptureService() const { return captureFlow_->scrollingCaptureService(); }

// Returned by reference where the neighbouring getters return pointers, so a caller has no null
// value to test for.
TextRecognitionWorkflowController& AppState::textRecognitionWorkflowController() const
{
    return captureFlow_->textRecognitionWorkflowController();
}

AnnotationOverlayController* AppState::annotationOverlayController() const
{
    // Looks in the copy of the integrations that setUpProgramIntegrations keeps, not in the one it
    // hands to setCaptureIntegrations. The cast gives null both for an empty editor and for an
    // editor of another type, so one test covers the two cases.
    auto* editor = dynamic_cast<AnnotationCaptureEditor*>(programCaptureIntegrations_.editor.get());
    // The address of a controller reached through the editor: the caller gets no share in its
    // ownership and must not delete it.
    return editor ? &editor->controller() : nullptr;
}

// Asks for the pipeline on every call and returns a member of it, so the reference is good only as
// long as that pipeline exists.
AnnotationRenderer& AppState::annotationRenderer() { return captureOutputPipeline().annotationRenderer; }

// A reference to a shared_ptr takes no share in the task. Code that needs the task to live across
// a suspension has to copy the pointer first.
const std::shared_ptr<CaptureTask>& AppState::captureTask() const { return captureFlow_->captureTask(); }

const std::shared_ptr<CaptureTask>& AppState::scrollingCaptureTask() const
{
    return captureFlow_->scrollingCaptureTask();
}

const std::shared_ptr<ScrollingCaptureControl>& AppState::scrollingCaptureControl() const
{
    return captureFlow_->scrollingCaptureControl();
}

QCoro::Task<> AppState::runRegionCaptureFlow(QUuid sessionID, std::stop_token stopToken)
{
    // There is no co_await here, so AppState adds no coroutine frame: the caller awaits the flow's
    // own task and gets its exceptions unchanged. The parameters end with this call, which is why
    // the token is moved on and not referred to. The window and full display variants below work
    // the same way.
    return captureFlow_->runRegionCaptureFlow(sessionID, std::move(stopToken));
}

QCoro::Task<> AppState::runWindowCaptureFlow(QUuid sessionID, std::stop_token stopToken)
{
    return captureFlow_->runWindowCaptureFlow(sessionID, std::move(stopToken));
}

QCoro::Task<> AppState::runFullDisplayCaptureFlow(QUuid sessionID, std::stop_token stopToken)
{
    return captureFlow_->runFullDisplayCaptureFlow(sessionID, std::move(stopToken));
}

QCoro::Task<> AppState::runAnnotationEditor(QString sourceName, RegionSelection selection,
                                            FrozenScreenCapture frozenCapture, QUuid sessionID,
                                            std::stop_token stopToken)
{
    // The name, selection, frozen capture and token are given away here, so none of them may be
    // read after this call. Only the session ID is copied.
    return captureFlow_->runAnnotationEditor(std::move(sourceName), std::move(selection), std::move(frozenCapture),
                                             sessionID, std::move(stopToken));
}

QCoro::Task<> AppState::copyCapture(QImage image, AnnotationDrawing annotations, QString sourceName,
                                    ExportPreferences preferences, QString logMessage, std::optional<QUuid> sessionID,
                                    CaptureSessionCheck sessionCheck, std::stop_token stopToken,
                                    std::optional<Rect> capturePlace)
{
    // The session is optional here, so a copy can be made outside a capture session. An empty
    // sessionID or capturePlace goes on as it is, with no default put in its place.
    return captureFlow_->copyCapture(std::move(image), std::move(annotations), std::move(sourceName),
                                     std::move(preferences), std::move(logMessage), sessionID,
                                     std::move(sessionCheck), std::move(stopToken), capturePlace);
}

QCoro::Task<> AppState::handOffCapturedImage(QImage image, QString sourceName, Rect selectionRect,
                                             double backingScaleFactor, bool isFinalImage,
                                             std::optional<FrozenScreenCapture> frozenCapture,
                                             std::function<void()> onPresented, QUuid sessionID,
                                             CaptureSessionCheck sessionCheck, std::stop_token stopToken)
{
    // onPresented is handed over and not called here. Whatever it captures by reference must
    // therefore stay alive until the flow has finished with it. An absent frozenCapture is passed
    // on as absent.
    return captureFlow_->handOffCapturedImage(std::move(image), std::move(sourceName), selectionRect,
                                              backingScaleFactor, isFinalImage, std::move(frozenCapture),
                                              std::move(onPresented), sessionID, std::move(sessionCheck),
                                              std::move(stopToken));
}

QCoro::Task<> AppState::handleAnnotationResult(AnnotationOverlayResult result,
                                               std::shared_ptr<CaptureEditingContext> context,
                                               CaptureSessionCheck sessionCheck, std::stop_token stopToken)
{
    // Moving the context passes on one share of it. Other holders of the same shared_ptr still see
    // the same object, so changes made to it during the task are visible to them.
    return captureFlow_->handleAnnotationResult(std::move(result), std::move(context), std::move(sessionCheck),
                                                std::move(stopToken));
}

QCoro::Task<> AppState::finalizeCapture(QImage image, AnnotationDrawing annotations,
                                        QString sourceName, ExportPreferences preferences, QUuid sessionID,
                                        CaptureSessionCheck sessionCheck, std::optional<Rect> capturePlace)
{
    // Unlike copyCapture, this needs a session ID and takes no stop token, so a stop request can't
    // reach the work through this call.
    return captureFlow_->finalizeCapture(std::move(image), std::move(annotations), std::move(sourceName),
                                         std::move(preferences), sessionID, std::move(sessionCheck), capturePlace);
}

void AppState::notifySavedCapture(const QString& file) { captureFlow_->notifySavedCapture(file); }

QCoro::Task<> AppState::waitForCaptureDelay(CaptureAction action, std::stop_token stopToken) const
{
    // Throws at the call when the flow has no steps. A caller that keeps the task and awaits it
    // later must put its error handling around this call too, not only around the await.
    return requireCaptureFlowSteps(*captureFlow_).waitForCaptureDelay(action, std::move(stopToken));
}

QCoro::Task<FrozenScreenCapture> AppState::captureFrozenScreen(
    QString context, std::shared_ptr<const FrozenScreenCapture> seenBeforeMenu) const
{
    // Fails in the same way as waitForCaptureDelay when there are no steps. The earlier freeze is
    // shared read-only, and a null pointer goes on unchanged.
    return requireCaptureFlowSteps(*captureFlow_).captureFrozenScreen(std::move(context), std::move(seenBeforeMenu));
}

QCoro::Task<> AppState::runScrollingCaptureFlow(QUuid sessionID, std::optional<RunningApplication> previousApplication,
                                                std::shared_ptr<ScrollingCaptureControl> control,
                                                std::stop_token stopToken)
{
    // A static member that gets the flow as an argument. get() lends the pointer without
    // ownership, so this call does nothing to keep the flow alive while the task is suspended. The
    // nullptr fills a parameter that AppState's own signature doesn't offer.
    return CaptureFlowController::runScrollingCaptureFlow(captureFlow_.get(), sessionID,
                                                          std::move(previousApplication), std::move(control), nullptr,
                                                          std::move(stopToken));
}

void AppState::requestScrollingCaptureFinish(QUuid sessionID)
{
    // The session ID is not compared with a running session here, nor in the cancel, progress and
    // finish calls below: an ID from an earlier session reaches the flow like any other.
    captureFlow_->requestScrollingCaptureFinish(sessionID);
}

void AppState::cancelScrollingCapture(QUuid sessionID) { captureFlow_->cancelScrollingCapture(sessionID); }

void AppState::reportScrollingCaptureProgress(int frameCount, int outputHeight, int maximumOutputHeight,
                                              ScrollingCaptureProgressPhase phase, QUuid sessionID)
{
    captureFlow_->reportScrollingCaptureProgress(frameCount, outputHeight, maximumOutputHeight, phase, sessionID);
}

std::optional<QString> AppState::scrollingCaptureStopMessage(ScrollingCaptureStopReason reason) const
{
    // An empty optional is a possible answer, so callers must be ready to have no message to show.
    return captureFlow_->scrollingCaptureStopMessage(reason);
}

void AppState::finishScrollingCapture(QUuid sessionID, const std::optional<RunningApplication>& previousApplication)
{
    // The application is only read through a const reference, so the caller keeps its own value,
    // whereas runScrollingCaptureFlow takes it over.
    captureFlow_->finishScrollingCapture(sessionID, previousApplication);
}

QCoro::Task<QString> AppState::recognizeTextInAnnotationSelection(std::shared_ptr<CaptureEditingContext> context,
                                                                  QList<quint32> windowNumbers, Rect rect)
{
    // Static like runScrollingCaptureFlow, with the flow lent as a bare pointer. The context's
    // share and the window list are moved into the call, while the rectangle is copied.
    return CaptureFlowController::recognizeTextInAnnotationSelection(captureFlow_.get(), std::move(context),
                                                                     std::move(windowNumbers), rect);
}

QCoro::Task<QString> AppState::recognizeText(QImage image, QString source, std::optional<QString> status,
                                             std::function<bool()> isCurrent)
{
    // Goes one object further than the other capture members, to the recognition flow held by
    // captureFlow_. isCurrent is passed on without being called here, so its captures have to
    // outlive the task.
    return captureFlow_->textRecognitionFlow().recognizeText(std::move(image), std::move(source), std::move(status),
                                                              std::move(isCurrent));
}

void AppState::dismissIdleSelectionOverlay() { captureFlow_->dismissIdleSelectionOverlay(); }

// ---- Published models, action objects and the save folder ---------------------------------

CaptureFolders& AppState::captureFolders() const { return *captureFolders_; }
// Read anew on each call. The pinned panels' folder chooser relies on this: its callback asks for
// the directory each time, so a changed folder is picked up without rebuilding the panels.
QString AppState::saveDirectory() const { return captureFolders_->saveDirectory(); }
void AppState::setSaveDirectory(const QString& folder) { captureFolders_->setSaveDirectory(folder); }
bool AppState::hasSaveDirectoryBookmark() const { return captureFolders_->hasSaveDirectoryBookmark(); }
bool AppState::openSaveDirectory() { return captureFolders_->openSaveDirectory(); }
// The result tells the caller how the opening went. createCaptureFolder and
// chooseAnotherCaptureFolder return nothing, so their outcome can't be read from the call.
CaptureFolderOpening AppState::openCaptureFolder(const QString& folder) { return captureFolders_->openCaptureFolder(folder); }
void AppState::createCaptureFolder(const QString& folder) { captureFolders_->createCaptureFolder(folder); }
void AppState::chooseAnotherCaptureFolder() { captureFolders_->chooseAnotherCaptureFolder(); }
QCoro::Task<bool> AppState::chooseSaveDirectory(bool createsAppSubfolder)
{
    // The bool is known only once the task completes, so the directory should not be taken as
    // chosen when this call returns.
    return captureFolders_->chooseSaveDirectory(createsAppSubfolder);
}
// Also the slot for CaptureActions::oldCapturesCleanupRequested, so its parameter has to stay
// compatible with that signal.
void AppState::moveOldCapturesToTrash(CaptureCleanupPeriod period) { captureFolders_->moveOldCapturesToTrash(period); }

// setUpPublishedModels doesn't create launchAtLoginModel_, so having run that step is not enough
// to make this group callable.
bool AppState::launchAtLogin() const { return launchAtLoginModel_->launchAtLogin(); }
bool AppState::launchAtLoginSilently() const { return launchAtLoginModel_->launchAtLoginSilently(); }
// Borrowed from the model and passed on without a null test.
LaunchAtLoginController* AppState::launchAtLoginService() const { return launchAtLoginModel_->controller(); }
void AppState::setLaunchAtLogin(bool enabled) { launchAtLoginModel_->setLaunchAtLogin(enabled); }
void AppState::setLaunchAtLoginSilently(bool silently) { launchAtLoginModel_->setLaunchAtLoginSilently(silently); }
void AppState::refreshLaunchAtLoginState() { launchAtLoginModel_->refresh(); }

void AppState::copyDebugReport() { supportActions_->copyDebugReport(); }
void AppState::revealDebugLog() { supportActions_->revealDebugLog(); }
void AppState::setDebugMode(bool enabled) { supportActions_->setDebugMode(enabled); }
// The read goes straight to the settings, while setDebugMode writes through the support actions.
// Anyone changing one path has to keep the two in agreement.
bool AppState::isDebugModeEnabled() const { return settings_->debugModeEnabled(); }
const DebugReportBuilder& AppState::debugReportBuilder() const { return supportActions_->debugReportBuilder(); }

// Refers to the model's own string. A slot that wants to compare the old status with the new one
// must have copied the old one beforehand.
const QString& AppState::lastStatus() const { return captureStatus_->lastStatus(); }
std::optional<AppRecoveryAction> AppState::pendingRecoveryAction() const
{
    return captureStatus_->pendingRecoveryAction();
}
ColorEncoding AppState::colorEncoding() const { return colorHistory_->colorEncoding(); }
const std::optional<ColorSample>& AppState::lastColorSample() const { return colorHistory_->lastColorSample(); }
// A reference to the live list. Code that may trigger a change while iterating should take a copy
// first, which is cheap because QList shares its data until one side writes.
const QList<ColorSample>& AppState::recentColorSamples() const { return colorHistory_->recentColorSamples(); }

// ---- Recent capture (RecentCaptureState) -------------------------------------------------------

const std::optional<QString>& AppState::lastResult() const { return recentCapture_->lastResult(); }

// An empty optional is accepted and passed on, so callers can also state that there is no file.
void AppState::setLastResult(const std::optional<QString>& file) { recentCapture_->setLastResult(file); }

// Returned by value, but QImage shares its pixels until one copy is written to, so the call
// doesn't duplicate the picture.
QImage AppState::lastPinSourceImage() const { return recentCapture_->pinSourceImage(); }

bool AppState::hasLastPinSourceImage() const { return recentCapture_->hasPinSourceImage(); }

bool AppState::isLastPinSourceImageCompact() const { return recentCapture_->isPinSourceImageCompact(); }

// File and place are optional independently of each other: an image can be set without either, so
// having an image doesn't prove that a file exists.
const std::optional<QString>& AppState::lastPinSourceFile() const { return recentCapture_->pinSourceFile(); }

const std::optional<Rect>& AppState::lastPinSourcePlace() const { return recentCapture_->pinSourcePlace(); }

void AppState::setLastPinSource(const QImage& image, std::optional<QString> savedFile, std::optional<Rect> place)
{
    // Image, file and place travel in one call so that they describe the same capture. Passing an
    // image with nullopt and a rectangle, for instance, hands on a place without a file, and no
    // value is filled in from the previous capture here.
    recentCapture_->setPinSource(image, std::move(savedFile), place);
}

// ---- Shortcuts ----------------------------------------------------------------------------------

const QHash<QString, ShortcutConflictReport>& AppState::shortcutReports() const { return shortcutBindings_->reports(); }
// This and the neighbouring collections are references into the bindings. Copy one before calling
// something that may update it, such as a refresh or a registration.
const QHash<QString, QString>& AppState::hotkeyProbeMessages() const { return shortcutBindings_->probeMessages(); }
const QHash<QString, QString>& AppState::shortcutUpdateErrors() const { return shortcutBindings_->updateErrors(); }
const QSet<QString>& AppState::shortcutRegistrationFailures() const { return shortcutBindings_->registrationFailures(); }
const ShortcutMap& AppState::shortcuts() const { return shortcutBindings_->shortcuts(); }
int AppState::activeShortcutRecorderCount() const { return shortcutBindings_->activeRecorderCount(); }
bool AppState::areHotkeysRegistered() const { return shortcutBindings_->areHotkeysRegistered(); }
// A const member that gives out a mutable controller: holding a const AppState doesn't stop a
// caller from changing the shortcut runtime.
ShortcutRuntimeController& AppState::shortcutRuntime() const { return shortcutBindings_->runtime(); }
// Returns nothing, so success can't be seen from the call. Errors the bindings keep are read
// through shortcutUpdateErrors.
void AppState::updateShortcut(const QString& actionID, const Shortcut& shortcut) { shortcutBindings_->update(actionID, shortcut); }
// The outcome is likewise read afterwards, through areHotkeysRegistered and
// shortcutRegistrationFailures.
void AppState::registerHotkeys() { shortcutBindings_->registerHotkeys(); }
void AppState::refreshShortcutReports() { shortcutBindings_->refreshReports(); }
void AppState::setShortcutRecording(bool recording) { shortcutBindings_->setRecording(recording); }

// ---- Onboarding ---------------------------------------------------------------------------------

OnboardingStep AppState::onboardingStep() const { return onboarding_->progress().step(); }
// Writes to the progress object directly, whereas advanceOnboarding goes through the service. No
// step requirement is checked on this path here.
void AppState::setOnboardingStep(OnboardingStep step) { onboarding_->progress().setStep(step); }
bool AppState::isOnboardingPresented() const { return onboarding_->progress().isPresented(); }
bool AppState::onboardingPermissionRestartPending() const { return onboarding_->progress().permissionRestartPending(); }
OnboardingProgress& AppState::onboardingProgress() const { return onboarding_->progress(); }
bool AppState::isOnboardingStepRequirementMet() const { return onboarding_->isStepRequirementMet(); }
void AppState::markOnboardingPermissionRestartPending() { onboarding_->markPermissionRestartPending(); }
void AppState::openOnboardingPermissionGuidance() { onboarding_->openPermissionGuidance(); }
// The service's own task is returned, so an exception from the check reaches whoever awaits it,
// and force is passed on unchanged.
QCoro::Task<void> AppState::checkOnboardingPermission(bool force) { return onboarding_->checkPermission(force); }
void AppState::updateOnboardingPermissionStep() { onboarding_->updatePermissionStep(); }
void AppState::advanceOnboarding() { onboarding_->advance(); }
void AppState::completeOnboarding() { onboarding_->complete(); }
void AppState::restartOnboarding() { onboarding_->restart(); }

} // namespace tavrinox
