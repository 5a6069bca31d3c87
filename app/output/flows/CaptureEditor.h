#pragma once

// The annotation editor as the capture flows see it: open it over a capture, wait for how the
// user finished, end its session. The program installs the real editor; without one the flows
// take the direct output road whatever "export.openAnnotation.v1" says.

#include "app/capture/FrozenScreenCapture.h"
#include "app/capture/overlay/OverlaySessionRegistry.h"
#include "app/foundation/localization/AppStrings.h"
#include "core/annotation/ScreenshotAnnotation.h"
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

struct CaptureEditRequest {
    QImage image;  // null for a region capture: the editor shows the frozen screen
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
    // Text recognition of a rectangle (window-system coordinates) for the editor's text panel;
    // the numbers are the editor's own windows, left out of a live capture. None: no recognition.
    std::function<QCoro::Task<QString>(QList<quint32> windowNumbers, Rect rect)> onRecognizeText;
};

// How an editing session finished: the annotations in drawing order and the final selection.
struct CaptureEditResult {
    enum class Kind { copy, save, pin };
    Kind kind = Kind::copy;
    std::vector<ScreenshotAnnotation> annotations;
    Rect selectionRect;
};

class CaptureEditor {
public:
    virtual ~CaptureEditor() = default;
    // Throws when the user cancels or a new capture ends the session.
    virtual QCoro::Task<CaptureEditResult> edit(CaptureEditRequest request) = 0;
    // The editor's one session; a new capture takes it out and cancels it.
    virtual OverlaySessionRegistry& sessions() = 0;
    virtual void closeWindows(bool animated) = 0;
};

} // namespace tavrinox
