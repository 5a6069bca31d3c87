#pragma once

#include "core/annotation/AnnotationDrawing.h"

#include <QImage>

#include <utility>

namespace tavrinox {

// The annotations drawn onto a window capture, then the window rendering with its synthetic
// shadow: (window image, annotated image). Throws the renderers' errors. Any thread.
std::pair<QImage, QImage> renderAnnotatedWindowCapture(const QImage& image,
                                                       const AnnotationDrawing& annotations,
                                                       double backingScaleFactor);

} // namespace tavrinox
