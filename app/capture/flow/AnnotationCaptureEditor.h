/*
 * Adapts an owned annotation overlay controller to the CaptureEditor interface by forwarding
 * edits, session access and window closing to it.
 */
#pragma once

// The annotation editor behind the capture flows' editor seam.

#include "app/annotation/AnnotationOverlayController.h"
#include "app/capture/flow/CaptureEditor.h"

namespace tavrinox {

class AnnotationCaptureEditor final : public CaptureEditor {
public:
    explicit AnnotationCaptureEditor(AnnotationOverlayController::Environment environment);

    QCoro::Task<AnnotationOverlayResult> edit(AnnotationEditRequest request) override;
    OverlaySessionRegistry& sessions() override { return controller_.sessions(); }
    void closeWindows(bool animated) override { controller_.closeWindows(animated); }

    // For holders of the concrete type; the reference is valid for as long as this object lives.
    AnnotationOverlayController& controller() { return controller_; }

private:
    AnnotationOverlayController controller_;
};

} // namespace tavrinox
