/*
 * Declares the printers beside the types they print, in their namespace, where GoogleTest finds
 * them by argument-dependent lookup.
 */
#pragma once

// Readable GoogleTest output for the geometry value types.

#include "core/geometry/Geometry.h"

#include <ostream>

namespace tavrinox {

inline void PrintTo(const Point& p, std::ostream* os) { *os << '(' << p.x << ", " << p.y << ')'; }

inline void PrintTo(const Size& s, std::ostream* os) { *os << s.width << " x " << s.height; }

inline void PrintTo(const Rect& r, std::ostream* os)
{
    // A null rectangle prints as a word, with no coordinates.
    if (r.isNull()) {
        *os << "null";
        return;
    }
    *os << '(' << r.origin.x << ", " << r.origin.y << ", " << r.size.width << ", " << r.size.height << ')';
}

} // namespace tavrinox
