#pragma once

// The answer of a region pick.

#include "core/geometry/Geometry.h"

#include <QList>

#include <cstdint>

namespace tavrinox {

struct RegionSelection {
    // Capture coordinates (x from the primary's left edge, y down from the top of all screens),
    // extended outward to whole points.
    Rect captureRect;
    // The same selection in window-system coordinates (origin at the primary's bottom-left, y up).
    Rect appKitRect;
    // The overlay panels, in panel order, for a live capture to leave out.
    QList<std::uint32_t> excludedWindowIDs;

    friend bool operator==(const RegionSelection& a, const RegionSelection& b)
    {
        return a.captureRect.equalTo(b.captureRect) && a.appKitRect.equalTo(b.appKitRect)
            && a.excludedWindowIDs == b.excludedWindowIDs;
    }
};

} // namespace tavrinox
