#pragma once

#include <QString>

#include <optional>
#include <vector>

#include "core/annotation/ScreenshotAnnotation.h"

namespace tavrinox {

// Turns a pointer drag into an annotation. Stateless: call it on every movement for a draft
// and once more to commit.
struct AnnotationDraftBuilder {
    // No annotation for an empty brush or smear path, or a text that is blank after trimming.
    static std::optional<ScreenshotAnnotation> annotation(AnnotationTool tool, Point start, Point current,
                                                          const std::vector<Point>& points, const QString& text,
                                                          qint64 number, const AnnotationStyle& style);
};

} // namespace tavrinox
