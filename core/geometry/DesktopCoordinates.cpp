/*
 * Mirrors y about the desktop's top: with maxY 900, a span 100..300 becomes 600..800.
 */
#include "core/geometry/DesktopCoordinates.h"

namespace tavrinox {

Rect flippedInDesktop(const Rect& rect, const Rect& desktopFrame)
{
    const Rect s = rect.standardized();
    return Rect(s.minX(), desktopFrame.maxY() - s.maxY(), s.width(), s.height()).integral();
}

} // namespace tavrinox
