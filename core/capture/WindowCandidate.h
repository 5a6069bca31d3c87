#pragma once

// A window the window picker can offer.

#include "core/geometry/Geometry.h"

#include <QString>

#include <cstdint>

namespace tavrinox {

struct WindowCandidate {
    std::uint32_t id = 0;
    // Window-system coordinates: points, origin at the bottom-left of the primary display, y up.
    Rect appKitFrame;
    QString title;
    QString ownerName;
    std::int32_t ownerPID = 0;

    WindowCandidate() = default;
    WindowCandidate(std::uint32_t id, const Rect& appKitFrame, QString title, QString ownerName,
                    std::int32_t ownerPID)
        : id(id), appKitFrame(appKitFrame.standardized()), title(std::move(title)),
          ownerName(std::move(ownerName)), ownerPID(ownerPID)
    {
    }

    friend bool operator==(const WindowCandidate& a, const WindowCandidate& b)
    {
        return a.id == b.id && a.appKitFrame.equalTo(b.appKitFrame) && a.title == b.title
            && a.ownerName == b.ownerName && a.ownerPID == b.ownerPID;
    }
};

} // namespace tavrinox
