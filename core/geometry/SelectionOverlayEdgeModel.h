#pragma once

// The rectangle, corner radius and accent outset from which the overlays draw a selection's
// clip, dimming cut-out, highlight and accent outline.

#include "core/geometry/Geometry.h"

namespace tavrinox {

struct SelectionOverlayEdgeModel {
    // The selection in the drawing view's space.
    Rect rect;
    Float cornerRadius = 0;
    // How far the accent outline lies outside the selection.
    Float accentOutset = 0;

    static constexpr Float regionCornerRadius = 6;
    static constexpr Float windowCornerRadius = 22;

    SelectionOverlayEdgeModel(const Rect& rect, Float cornerRadius, Float accentOutset)
        : rect(rect), cornerRadius(cornerRadius), accentOutset(accentOutset)
    {
    }

    Rect imageClipRect() const { return rect; }
    Rect dimCutoutRect() const { return rect; }
    Rect highlightRect() const { return rect; }
    Rect accentStrokeRect() const { return rect.insetBy(-accentOutset, -accentOutset); }
    Float accentCornerRadius() const { return cornerRadius + accentOutset; }

    friend bool operator==(const SelectionOverlayEdgeModel& a, const SelectionOverlayEdgeModel& b)
    {
        return a.rect.equalTo(b.rect) && a.cornerRadius == b.cornerRadius && a.accentOutset == b.accentOutset;
    }
};

} // namespace tavrinox
