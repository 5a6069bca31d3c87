#pragma once

// The windows a window pick offers, from the capture layer's window list.

#include "core/capture/WindowCandidate.h"
#include "platform/ScreenCaptureProvider.h"

#include <QList>

#include <cstdint>
#include <optional>

namespace tavrinox {

// Smallest window a pick offers, in points, and the smallest a pointer hit counts.
inline constexpr Size kMinimumPickableWindowSize{40, 40};

// The layer's on-screen windows (capture coordinates, front to back) as candidates in
// window-system coordinates, flipped against the desktop (the union of all screen frames) and
// extended outward to whole points. Windows of `ownProcessID` (our overlays and panels) and
// windows smaller than 40 x 40 points are left out; an empty owner name reads "Unknown".
QList<WindowCandidate> windowCandidates(const QList<CaptureWindow>& windows, const Rect& desktopFrame,
                                        std::optional<std::int32_t> ownProcessID);

} // namespace tavrinox
