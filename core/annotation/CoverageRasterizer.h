#pragma once

#include <QList>
#include <QPainterPath>
#include <QPolygonF>
#include <QRect>

#include <vector>

namespace tavrinox {

// Antialiased coverage of a filled path under the non-zero winding rule, in device pixels.
// Each pixel row is sampled on 16 sub-rows with exact horizontal coverage. Doing this ourselves
// keeps annotation drawing on the calling thread: Qt's raster engine hands large span runs to
// a thread pool and waits, which costs more than the fill itself for shapes of this size.
// Coverage is kept as runs of equal value along each row, so a thin outline around a large
// area costs its outline, not its area.
struct CoverageMask {
    struct Run {
        int x;
        int length;
        quint8 alpha;  // never 0: uncovered pixels have no run
    };

    QRect area;                   // pixels covered, within the clip
    std::vector<Run> runs;        // row by row, left to right
    std::vector<std::size_t> rows;  // area.height() + 1 offsets into runs: row y is rows[y - top] ...

    bool isEmpty() const { return area.isEmpty(); }
    // The coverage of one pixel of the area.
    quint8 at(int x, int y) const;
};

// The outline is closed polygons in device pixels (y down), moved by `offset`, filled under
// non-zero winding. A pixel's coverage does not depend on the clip, and only the edges that
// can reach the clip cost anything past a first look. An outline with non-finite points, or so
// tangled that its crossings would not fit in a bounded buffer, gives an empty mask.
CoverageMask rasterizeNonZero(const QList<QPolygonF>& outline, const QRect& clip, QPointF offset = {});
// The same for a path, its curves flattened first; its fill rule is ignored.
CoverageMask rasterizeNonZero(const QPainterPath& path, const QRect& clip, QPointF offset = {});

} // namespace tavrinox
