#pragma once

#include "core/annotation/ScreenshotAnnotation.h"

#include <QImage>

#include <utility>
#include <vector>

namespace tavrinox {

// The annotations drawn onto a window capture, then the window rendering with its synthetic
// shadow: (window image, annotated image). Throws the renderers' errors. Any thread.
std::pair<QImage, QImage> renderAnnotatedWindowCapture(const QImage& image,
                                                       const std::vector<ScreenshotAnnotation>& annotations,
                                                       double backingScaleFactor);

} // namespace tavrinox
