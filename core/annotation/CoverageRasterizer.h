#pragma once

#include <QPainterPath>
#include <QRect>

#include <vector>

namespace tavrinox {

// Antialiased coverage of a filled path under the non-zero winding rule, in device pixels.
// Each pixel row is sampled on 16 sub-rows with exact horizontal coverage. Doing this ourselves
// keeps annotation drawing on the calling thread: Qt's raster engine hands large span runs to
// a thread pool and waits, which costs more than the fill itself for shapes of this size.
struct CoverageMask {
    QRect area;                 // pixels covered, within the clip
    std::vector<quint8> alpha;  // area.width() × area.height(), row by row

    bool isEmpty() const { return area.isEmpty(); }
    quint8 at(int x, int y) const
    {
        return alpha[std::size_t(y - area.top()) * std::size_t(area.width()) + std::size_t(x - area.left())];
    }
};

// The path is in device pixels (y down). Curves are flattened first; the fill rule of the path
// is ignored in favour of non-zero winding. A path with non-finite points, or so tangled that
// its crossings would not fit in a bounded buffer, gives an empty mask.
CoverageMask rasterizeNonZero(const QPainterPath& path, const QRect& clip);

} // namespace tavrinox
