/*
 * Passes each edit request to the overlay controller it owns and returns that controller's task
 * without wrapping it.
 */
#include "app/capture/flow/AnnotationCaptureEditor.h"

namespace tavrinox {

AnnotationCaptureEditor::AnnotationCaptureEditor(AnnotationOverlayController::Environment environment)
    : controller_(std::move(environment))
{
}

QCoro::Task<AnnotationOverlayResult> AnnotationCaptureEditor::edit(AnnotationEditRequest request)
{
    return controller_.edit(std::move(request));
}

} // namespace tavrinox
