/*
 * Runs the two renderers in sequence: the window rendering takes the annotated image as its input,
 * so the annotations are part of the window, and both images are moved out only afterwards.
 */
#include "app/output/flows/AnnotatedWindowCapture.h"

#include "core/annotation/AnnotationRenderer.h"
#include "core/output/WindowCaptureRenderer.h"

namespace tavrinox {

std::pair<QImage, QImage> renderAnnotatedWindowCapture(const QImage& image,
                                                       const AnnotationDrawing& annotations,
                                                       double backingScaleFactor)
{
    QImage annotated = AnnotationRenderer().render(image, annotations);
    QImage window = WindowCaptureRenderer().render(annotated, backingScaleFactor, true);
    return {std::move(window), std::move(annotated)};
}

} // namespace tavrinox
