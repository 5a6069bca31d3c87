/*
 * Translates between the capture flows' request and result types and those of the annotation
 * overlay. An edit moves the request field by field into the overlay's own request, waits for the
 * controller to finish, and converts the outcome back. An exception from the controller passes
 * through the wait to whoever awaits the edit.
 */
#include "app/foundation/state/AnnotationCaptureEditor.h"

namespace tavrinox {

namespace {

CaptureEditResult::Kind kindOf(AnnotationOverlayResult::Kind kind)
{
    switch (kind) {
    case AnnotationOverlayResult::Kind::copy: return CaptureEditResult::Kind::copy;
    case AnnotationOverlayResult::Kind::save: return CaptureEditResult::Kind::save;
    case AnnotationOverlayResult::Kind::pin: return CaptureEditResult::Kind::pin;
    }
    // Only a value outside the listed kinds gets here, and it is treated as a copy.
    return CaptureEditResult::Kind::copy;
}

} // namespace

AnnotationCaptureEditor::AnnotationCaptureEditor(AnnotationOverlayController::Environment environment)
    : controller_(std::move(environment))
{
}

QCoro::Task<CaptureEditResult> AnnotationCaptureEditor::edit(CaptureEditRequest request)
{
    // The request was taken by value, so its parts can be moved out without touching the caller's
    // object. A field added to both types must also be passed on here, or the overlay keeps its
    // default.
    AnnotationEditRequest edit;
    edit.image = std::move(request.image);
    edit.selectionRect = request.selectionRect;
    edit.sourceName = std::move(request.sourceName);
    edit.strings = std::move(request.strings);
    edit.isSelectionEditable = request.isSelectionEditable;
    edit.initialAnnotations = std::move(request.initialAnnotations);
    edit.initialColorSample = std::move(request.initialColorSample);
    edit.initialRecentColorSamples = std::move(request.initialRecentColorSamples);
    edit.frozenCapture = std::move(request.frozenCapture);
    edit.onColorSampleSelected = std::move(request.onColorSampleSelected);
    edit.onColorSamplePicked = std::move(request.onColorSamplePicked);
    edit.onPresented = std::move(request.onPresented);
    edit.onRecognizeText = std::move(request.onRecognizeText);
    QCoro::Task<AnnotationOverlayResult> editing = controller_.edit(std::move(edit));
    const AnnotationOverlayResult result = co_await editing;
    // The rectangle comes from the overlay's output, not from the request, so a selection changed
    // during editing reaches the flow.
    CaptureEditResult edited{kindOf(result.kind), result.output.annotations, result.output.selectionRect};
    co_return edited;
}

} // namespace tavrinox
