/*
 * Ends whatever still waits for the user, then makes a fresh identifier the active one; suspended
 * steps later compare their own identifier with it and stop by throwing.
 */
#include "app/capture/flow/CaptureSessionStart.h"

namespace tavrinox {

QUuid beginCaptureSession(CaptureTaskSession& session, CaptureSessionParticipants& participants)
{
    participants.cancelCaptureTask();
    participants.cancelScrollingCaptureTask();
    participants.clearScrollingCaptureState();
    participants.dismissScrollingProgress();
    participants.cancelSelectionOverlay();
    if (OverlaySessionRegistry* annotations = participants.annotationSessions()) {
        // The registry is emptied before the cancellation runs.
        std::shared_ptr<OverlayCancellableSession> editing = annotations->activeSession();
        if (editing) {
            annotations->takeSession(editing->id());
            // False means the session's answer was already delivered, so no edit was waiting and
            // the windows are left alone.
            if (editing->cancel()) {
                participants.closeAnnotationWindows();
            }
        }
    }
    participants.cancelColorPicker();
    const QUuid id = QUuid::createUuid();
    // Replaced only after the steps above; from here the previous identifier passes only
    // ensureCaptureMayContinue, and only while its output runs.
    session.activeID = id;
    return id;
}

void ensureCaptureSessionActive(const CaptureTaskSession* session, const std::stop_token& task, const QUuid& id)
{
    if (!session || task.stop_requested()) {
        throw TaskCancelledError();
    }
    session->ensureActiveCaptureSession(id);
}

void ensureCaptureMayContinue(const CaptureTaskSession* session, const std::stop_token& task, const QUuid& id)
{
    if (!session || task.stop_requested() || !session->mayContinue(id)) {
        throw TaskCancelledError();
    }
}

} // namespace tavrinox
