#pragma once

// The annotation editor behind the capture flows' editor seam: the same request and outcome,
// each in the flows' own types.

#include "app/annotation/AnnotationOverlayController.h"
#include "app/output/flows/CaptureEditor.h"

namespace tavrinox {

class AnnotationCaptureEditor final : public CaptureEditor {
public:
    explicit AnnotationCaptureEditor(AnnotationOverlayController::Environment environment);

    QCoro::Task<CaptureEditResult> edit(CaptureEditRequest request) override;
    OverlaySessionRegistry& sessions() override { return controller_.sessions(); }
    void closeWindows(bool animated) override { controller_.closeWindows(animated); }

    AnnotationOverlayController& controller() { return controller_; }

private:
    AnnotationOverlayController controller_;
};

} // namespace tavrinox
