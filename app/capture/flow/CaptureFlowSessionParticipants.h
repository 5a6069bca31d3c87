#pragma once

// What a new session of CaptureFlowController ends first (see CaptureSessionStart.h): its capture
// task, its scrolling capture, the overlays and the colour picker. For the controller's own
// files only.

#include "app/capture/CaptureTask.h"
#include "app/capture/flow/CaptureEditor.h"
#include "app/capture/flow/CaptureFlowController.h"
#include "app/capture/flow/CaptureSessionStart.h"
#include "app/capture/scrolling/ScrollingCaptureProgressController.h"
#include "app/capture/selection/ScreenshotOverlayController.h"

namespace tavrinox {

// A capture in its output stage runs to its end; the newer session only takes its place.
class CaptureFlowController::SessionParticipants : public CaptureSessionParticipants {
public:
    // `releaseCaptureTask`: the capture task is also let go of, for a session that runs no
    // capture task of its own (the scrolling capture).
    explicit SessionParticipants(CaptureFlowController& flow, bool releaseCaptureTask = false)
        : flow_(flow), releaseCaptureTask_(releaseCaptureTask)
    {
    }

    void cancelCaptureTask() override
    {
        if (!flow_.captureTask_) {
            return;
        }
        if (!flow_.captureTaskSession_.isOutputRunning(flow_.captureTaskID_)) {
            flow_.captureTask_->cancel();
        }
        if (releaseCaptureTask_) {
            flow_.captureTask_.reset();
        }
    }
    void cancelScrollingCaptureTask() override
    {
        if (flow_.scrollingCaptureTask_) {
            if (!flow_.scrollingCaptureSessionID_
                || !flow_.captureTaskSession_.isOutputRunning(*flow_.scrollingCaptureSessionID_)) {
                flow_.scrollingCaptureTask_->cancel();
            }
            flow_.scrollingCaptureTask_.reset();
        }
    }
    void clearScrollingCaptureState() override
    {
        flow_.scrollingCaptureSessionID_.reset();
        flow_.scrollingCaptureControl_.reset();
    }
    void dismissScrollingProgress() override
    {
        if (flow_.scrollingCaptureProgressController_) {
            flow_.scrollingCaptureProgressController_->dismiss();
        }
    }
    void cancelSelectionOverlay() override
    {
        if (flow_.overlayController_) {
            flow_.overlayController_->cancelActiveSession();
        }
    }
    OverlaySessionRegistry* annotationSessions() override { return editor_ ? &editor_->sessions() : nullptr; }
    void closeAnnotationWindows() override
    {
        if (editor_) {
            editor_->closeWindows(false);
        }
    }
    void cancelColorPicker() override { emit flow_.colorPickerEndRequested(); }

private:
    CaptureFlowController& flow_;
    const bool releaseCaptureTask_;
    // The editor of the session being ended, even if the integrations change meanwhile.
    const std::shared_ptr<CaptureEditor> editor_ = flow_.captureIntegrations_.editor;
};

} // namespace tavrinox
