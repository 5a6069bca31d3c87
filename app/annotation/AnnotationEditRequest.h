#pragma once

// What one edit of a capture works on and how it finished: the editor's own types, taken as
// they are by the capture flows.

#include "app/capture/FrozenScreenCapture.h"
#include "app/foundation/localization/AppStrings.h"
#include "core/annotation/AnnotationDrawing.h"
#include "core/color/ColorModel.h"
#include "core/geometry/Geometry.h"

#include <QCoro/QCoroTask>
#include <QImage>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace tavrinox {

// How an editor session finished, with the annotations as the editor drew them and the final
// selection in window-system coordinates.
struct AnnotationOverlayOutput {
    AnnotationDrawing drawing;
    Rect selectionRect;
    friend bool operator==(const AnnotationOverlayOutput&, const AnnotationOverlayOutput&) = default;
};

struct AnnotationOverlayResult {
    enum class Kind { copy, save, pin };
    Kind kind = Kind::copy;
    AnnotationOverlayOutput output;
    friend bool operator==(const AnnotationOverlayResult&, const AnnotationOverlayResult&) = default;
};

// What one edit works on.
struct AnnotationEditRequest {
    QImage image;  // none for a region capture, whose image is cut from the frozen screen later
    Rect selectionRect;  // window-system coordinates
    QString sourceName;
    AppStrings strings;
    bool isSelectionEditable = false;
    std::vector<ScreenshotAnnotation> initialAnnotations;
    std::optional<ColorSample> initialColorSample;
    QList<ColorSample> initialRecentColorSamples;
    std::optional<FrozenScreenCapture> frozenCapture;
    std::function<void(const ColorSample&)> onColorSampleSelected;
    std::function<void(const ColorSample&)> onColorSamplePicked;
    std::function<void()> onPresented;
    // Text recognition of a global rectangle; the numbers are the editor's own windows, to be
    // left out of a live capture.
    std::function<QCoro::Task<QString>(QList<quint32> windowNumbers, Rect rect)> onRecognizeText;
};

} // namespace tavrinox
