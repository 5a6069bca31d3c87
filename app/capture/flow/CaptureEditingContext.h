#pragma once

#include "app/capture/flow/CaptureFlowController.h"

namespace tavrinox {

// What every editing round of one capture works on.
struct CaptureEditingContext {
    QImage image;  // null for a region: cut from the frozen screen after editing
    Rect selectionRect;
    QString sourceName;
    bool isSelectionEditable = false;
    std::optional<RegionSelection> selection;
    std::optional<FrozenScreenCapture> frozenCapture;
    std::function<void()> onPresented;
    bool isFinalImage = true;
    double backingScaleFactor = 0;
    QUuid sessionID;
};

} // namespace tavrinox
