// Error handling and the one-click recoveries of AppState.

#include "app/foundation/state/AppState.h"

#include "app/capture/flow/CaptureFailureLog.h"
#include "app/foundation/errors/AppErrorKinds.h"
#include "app/output/flows/CaptureFlowTexts.h"
#include "core/logging/LogMetadataSanitizer.h"

namespace tavrinox {

namespace {

// Length limit given to the sanitizer for an error text in the log.
constexpr int kMaxLoggedDescription = 500;

// Needs a non-null error, since rethrowing a null exception_ptr is undefined behaviour.
bool isScrollingCaptureFailure(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ScrollingCaptureFailure&) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

// A user's cancellation returns early: it resets the status to ready and is logged as information,
// without a notification. Everything else is logged, and the presenter turns it into a status text
// with an optional permission request and recovery.
void AppState::handleError(const std::exception_ptr& error)
{
    if (isUserCancellation(error)) {
        setPendingPermission(std::nullopt);
        setPendingRecoveryAction(std::nullopt);
        setLastStatus(strings().text(AppStringKey::ready));
        log(DebugLogLevel::info, QStringLiteral("Operation cancelled by user"));
        return;
    }
    log(DebugLogLevel::error, QStringLiteral("Error handled"),
        {{QStringLiteral("error"),
          LogMetadataSanitizer::sanitizeErrorDescription(errorDescription(error), kMaxLoggedDescription)}});
    const AppErrorPresentation presentation =
        appErrorPresenter_.presentation(error, permissionSnapshot(), strings().language);
    if (presentation.warningLog) {
        log(presentation.warningLog->level, presentation.warningLog->message, presentation.warningLog->metadata);
    }
    // Assigned even when the presentation has none, so an offer from an earlier error does not
    // remain beside the new status.
    setPendingPermission(presentation.pendingPermission);
    setPendingRecoveryAction(presentation.recoveryAction);
    setLastStatus(presentation.status);
    // A capture the session refused, or a scrolling capture that ended without an image, is
    // told where the user is: the main window, where the status line shows, is mostly closed.
    if (presentation.pendingPermission || isScrollingCaptureFailure(error)) {
        deliverNotification(captureFailedNotificationTitle(strings().language), presentation.status);
    }
}

// Actions that start a capture or open the save folder withdraw the pending offer first; the
// others leave it in place here.
void AppState::performRecoveryAction(AppRecoveryAction action, CaptureOrigin origin)
{
    switch (action) {
    case AppRecoveryAction::openScreenRecordingSettings:
        openPermissionFlowGuidance();
        return;
    case AppRecoveryAction::revealDebugLog:
        revealDebugLog();
        return;
    case AppRecoveryAction::captureRegion:
        // Cleared before the capture starts, so that a new failure can set its own offer without
        // having it wiped afterwards.
        setPendingRecoveryAction(std::nullopt);
        log(DebugLogLevel::info, QStringLiteral("Capture requested"), {{QStringLiteral("action"), QStringLiteral("region")}});
        startCapture(CaptureAction::region, nullptr, origin);
        return;
    case AppRecoveryAction::captureScrollingRegion:
        setPendingRecoveryAction(std::nullopt);
        startScrollingCapture(nullptr, origin);
        return;
    case AppRecoveryAction::openSaveFolder:
        setPendingRecoveryAction(std::nullopt);
        openSaveDirectory();
        return;
    case AppRecoveryAction::recheckPermissions:
        refreshPermissionSnapshot();
        return;
    }
}

void AppState::logCaptureFailure(const std::exception_ptr& error, const QString& context)
{
    // The namespace qualifier is needed: without it the name would find this member and not the
    // free function.
    tavrinox::logCaptureFailure(*debugLogStore_, error, context, permissionSnapshot().screenCaptureGranted);
}

} // namespace tavrinox
