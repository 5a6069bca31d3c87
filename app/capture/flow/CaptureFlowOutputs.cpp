// The output stage of a capture: once a capture asks nothing more of the user, a newer capture
// no longer stops it. A superseded output still writes its file, logs, notifies and sounds, but
// leaves the status line to the newer capture.

#include "app/capture/flow/CaptureFlowController.h"

#include "app/capture/flow/CaptureEditor.h"
#include "app/capture/flow/CaptureFlowSessionParticipants.h"
#include "app/foundation/services/AppServices.h"
#include "app/output/CaptureOutputPipeline.h"

#include "app/foundation/concurrency/TaskCancellation.h"
#include "app/foundation/errors/AppErrorPresenter.h"
#include "app/foundation/errors/AppErrorKinds.h"
#include "app/output/flows/CaptureFlowTexts.h"
#include "app/permissions/PermissionStatusController.h"
#include "core/logging/LogMetadataSanitizer.h"

namespace tavrinox {

namespace {
constexpr int kMaxLoggedDescription = 500;
}

void CaptureFlowController::beginCaptureOutput(const QUuid& id, const QString& source)
{
    if (captureTaskSession_.isOutputRunning(id)) {
        return;
    }
    captureTaskSession_.beginOutput(id, source);
    emit unfinishedWorkChanged();
}

bool CaptureFlowController::endCaptureOutput(const QUuid& id)
{
    if (!captureTaskSession_.endOutput(id)) {
        return false;
    }
    emit unfinishedWorkChanged();
    return true;
}

bool CaptureFlowController::isCurrentCapture(const QUuid& id) const
{
    return captureTaskSession_.isActiveCaptureSession(id) || isScrollingCaptureSessionActive(id);
}

void CaptureFlowController::ensureCurrentCapture(const QUuid& id, const std::stop_token& stopToken) const
{
    if (stopToken.stop_requested() || !isCurrentCapture(id)) {
        throw TaskCancelledError();
    }
}

bool CaptureFlowController::claimRecentCapture(const QUuid& id)
{
    const auto output = captureTaskSession_.outputs.constFind(id);
    if (output == captureTaskSession_.outputs.constEnd()) {
        return isCurrentCapture(id);
    }
    if (output->order < recentCaptureOrder_) {
        return false;
    }
    recentCaptureOrder_ = output->order;
    return true;
}

void CaptureFlowController::reportFailedOutput(const std::exception_ptr& failure, bool current)
{
    if (!current) {
        log(DebugLogLevel::error, QStringLiteral("Error handled"),
            {{QStringLiteral("error"),
              LogMetadataSanitizer::sanitizeErrorDescription(errorDescription(failure), kMaxLoggedDescription)},
             {QStringLiteral("superseded"), QStringLiteral("true")}});
    }
    // Whatever the notification setting says: the main window may be closed, and a lost capture
    // must not go unnoticed.
    const AppLanguage language = strings().language;
    deliverNotification(
        captureFailedNotificationTitle(language),
        errorPresenter_.presentation(failure, permissionStatusController_.permissionSnapshot(), language).status);
}

void CaptureFlowController::endCapturesAwaitingTheUser()
{
    // The participants leave the running outputs alone.
    SessionParticipants participants(*this);
    tavrinox::beginCaptureSession(captureTaskSession_, participants);
    captureTaskSession_.activeID.reset();
}

} // namespace tavrinox
