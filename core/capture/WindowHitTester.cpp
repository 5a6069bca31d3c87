/*
 * Walks the candidates in list order and returns a copy of the first that is large enough and
 * holds the point, so the list must be ordered front to back.
 */
#include "core/capture/WindowHitTester.h"

namespace tavrinox::WindowHitTester {

std::optional<WindowCandidate> hitTest(Point point, const QList<WindowCandidate>& candidates,
                                       Size minimumSize)
{
    for (const WindowCandidate& candidate : candidates) {
        const Rect& frame = candidate.appKitFrame;
        if (frame.width() < minimumSize.width || frame.height() < minimumSize.height) {
            continue;
        }
        // Of two windows meeting at x = 100, only the right one is hit there.
        if (point.x >= frame.minX() && point.x < frame.maxX() && point.y >= frame.minY()
            && point.y < frame.maxY()) {
            return candidate;
        }
    }
    return std::nullopt;
}

} // namespace tavrinox::WindowHitTester
