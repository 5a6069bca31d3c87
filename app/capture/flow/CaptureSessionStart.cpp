#include "app/capture/flow/CaptureSessionStart.h"

namespace tavrinox {

namespace {
void run(const std::function<void()>& step)
{
    if (step) {
        step();
    }
}
} // namespace

QUuid beginCaptureSession(CaptureTaskSession& session, const CaptureSessionParticipants& participants)
{
    run(participants.cancelCaptureTask);
    run(participants.cancelScrollingCaptureTask);
    run(participants.clearScrollingCaptureState);
    run(participants.dismissScrollingProgress);
    run(participants.cancelSelectionOverlay);
    if (participants.annotationSessions) {
        // The registry is emptied before the cancellation runs.
        std::shared_ptr<OverlayCancellableSession> editing = participants.annotationSessions->activeSession();
        if (editing) {
            participants.annotationSessions->takeSession(editing->id());
            if (editing->cancel()) {
                run(participants.closeAnnotationWindows);
            }
        }
    }
    run(participants.cancelColorPicker);
    const QUuid id = QUuid::createUuid();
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
