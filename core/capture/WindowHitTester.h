#pragma once

// Finds the window under the pointer among window candidates ordered front to back.

#include "core/capture/WindowCandidate.h"

#include <QList>

#include <optional>

namespace tavrinox::WindowHitTester {

// The first candidate at least minimumSize large whose frame contains the point (minimum edges
// inclusive, maximum edges exclusive), or none.
std::optional<WindowCandidate> hitTest(Point point, const QList<WindowCandidate>& candidates,
                                       Size minimumSize);

} // namespace tavrinox::WindowHitTester
