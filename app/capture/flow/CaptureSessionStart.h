#pragma once

// Beginning a capture session: whatever capture, scrolling capture, overlay or picker still waits
// for the user is ended first, then a new session identifier becomes the active one. The owner of
// the capture state (CaptureFlowController) supplies the steps.

#include "app/capture/overlay/OverlaySessionRegistry.h"
#include "app/capture/flow/CaptureTaskSession.h"

#include <QUuid>

#include <stop_token>

namespace tavrinox {

// What a new session ends first, implemented by the owner of the capture state; a step it does
// not override does nothing. The steps leave a capture task in its output stage running (see
// CaptureTaskSession).
class CaptureSessionParticipants {
public:
    virtual ~CaptureSessionParticipants() = default;
    virtual void cancelCaptureTask() {}           // the field itself stays for the caller
    virtual void cancelScrollingCaptureTask() {}  // and clears the field
    virtual void clearScrollingCaptureState() {}  // session identifier and Finish control
    virtual void dismissScrollingProgress() {}
    virtual void cancelSelectionOverlay() {}
    virtual OverlaySessionRegistry* annotationSessions() { return nullptr; }
    virtual void closeAnnotationWindows() {}      // run only when a waiting edit was ended
    virtual void cancelColorPicker() {}
};

// In this order: the capture task, the scrolling task and its state, the scrolling progress
// panel, the selection overlay, the annotation editor, the colour picker; then a new active
// identifier, which is returned.
QUuid beginCaptureSession(CaptureTaskSession& session, CaptureSessionParticipants& participants);

// Throws TaskCancelledError when the owner is gone (`session` null), the task was cancelled or
// the identifier is no longer the active one. Checked before anything that waits for the user.
void ensureCaptureSessionActive(const CaptureTaskSession* session, const std::stop_token& task, const QUuid& id);

// The same, except that a superseded capture whose output stage runs may go on.
void ensureCaptureMayContinue(const CaptureTaskSession* session, const std::stop_token& task, const QUuid& id);

} // namespace tavrinox
