#include "core/annotation/CoverageRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tavrinox {

namespace {

constexpr int kSubRows = 16;
constexpr int kBandRows = 16;
// 256 MB of crossings; only paths of tens of thousands of edges spanning a band get there.
constexpr std::size_t kMaxBandCrossings = std::size_t(1) << 24;
// Coverage is summed in whole units, one sub-row's full pixel being kSubRowUnit: the sum then
// does not depend on the order of its terms, so a pixel's coverage is the same however the
// clip cuts the path.
constexpr int kSubRowUnit = 4096;
constexpr int kFullCoverage = kSubRows * kSubRowUnit;

struct Edge {
    double x0, y0, x1, y1;
    int winding;
};

struct Crossing {
    double x;
    int winding;
};

// What one sub-row's span adds to a row: at pixel x, `partial` to that pixel alone and `run`
// to it and every pixel after it.
struct Event {
    int x;
    std::int32_t run;
    std::int32_t partial;
};

std::int32_t units(double pixels) { return std::int32_t(std::lround(pixels * kSubRowUnit)); }

// A span from xa to xb, in pixels from the row's left edge. Exact: a whole number of pixels is
// taken off a coordinate not below it.
void addSpan(std::vector<Event>& events, double xa, double xb)
{
    if (xb <= xa) {
        return;
    }
    const int ia = int(xa);
    const int ib = int(xb);
    if (ia == ib) {
        events.push_back({ia, 0, units(xb - xa)});
        return;
    }
    events.push_back({ia, 0, units(ia + 1 - xa)});
    events.push_back({ia + 1, kSubRowUnit, 0});
    events.push_back({ib, -kSubRowUnit, units(xb - ib)});
}

quint8 alphaOf(std::int32_t coverage)
{
    const std::int32_t c = std::clamp(coverage, 0, kFullCoverage);
    return quint8((c * 255 + kFullCoverage / 2) / kFullCoverage);
}

// Turns one row's events into runs of equal coverage, in picture pixels. Where the row holds
// many events for its width (text, brush strokes) they are summed per pixel instead of sorted,
// which is the same sum and far cheaper; a long thin outline keeps the sort, so it costs its
// events, not its width.
void addRuns(std::vector<CoverageMask::Run>& runs, std::vector<Event>& events, int left, int width,
             std::vector<Event>& perPixel)
{
    const std::size_t rowStart = runs.size();
    const auto addRun = [&](int x, int length, quint8 alpha) {
        if (alpha == 0 || length <= 0) {
            return;
        }
        if (runs.size() > rowStart && runs.back().alpha == alpha && runs.back().x + runs.back().length == left + x) {
            runs.back().length += length;
        } else {
            runs.push_back({left + x, length, alpha});
        }
    };
    if (events.size() * 16 >= std::size_t(width)) {
        perPixel.assign(std::size_t(width), Event{0, 0, 0});
        for (const Event& e : events) {
            if (e.x < width) {
                perPixel[std::size_t(e.x)].run += e.run;
                perPixel[std::size_t(e.x)].partial += e.partial;
            }
        }
        std::int32_t running = 0;
        for (int x = 0; x < width; ++x) {
            running += perPixel[std::size_t(x)].run;
            addRun(x, 1, alphaOf(running + perPixel[std::size_t(x)].partial));
        }
        return;
    }
    std::sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.x < b.x; });
    std::int32_t running = 0;
    int next = 0;  // the first pixel not yet given its coverage
    for (std::size_t i = 0; i < events.size();) {
        const int x = events[i].x;
        std::int32_t partial = 0;
        std::int32_t run = 0;
        for (; i < events.size() && events[i].x == x; ++i) {
            partial += events[i].partial;
            run += events[i].run;
        }
        if (x >= width) {
            break;
        }
        addRun(next, x - next, alphaOf(running));
        running += run;
        addRun(x, 1, alphaOf(running + partial));
        next = x + 1;
    }
    addRun(next, width - next, alphaOf(running));
}

} // namespace

quint8 CoverageMask::at(int x, int y) const
{
    if (!area.contains(x, y)) {
        return 0;
    }
    const std::size_t row = std::size_t(y - area.top());
    for (std::size_t i = rows[row]; i < rows[row + 1]; ++i) {
        if (x >= runs[i].x && x < runs[i].x + runs[i].length) {
            return runs[i].alpha;
        }
    }
    return 0;
}

CoverageMask rasterizeNonZero(const QPainterPath& path, const QRect& clip, QPointF offset)
{
    return rasterizeNonZero(path.toSubpathPolygons(), clip, offset);
}

CoverageMask rasterizeNonZero(const QList<QPolygonF>& outline, const QRect& clip, QPointF offset)
{
    CoverageMask mask;
    std::vector<Edge> edges;
    double minX = HUGE_VAL, minY = HUGE_VAL, maxX = -HUGE_VAL, maxY = -HUGE_VAL;
    // An edge wholly above or below the clip, or right of it, changes no pixel in it: the spans
    // it would end are cut at the clip's right edge anyway.
    const double clipTop = clip.top();
    const double clipBottom = clip.top() + clip.height();
    const double clipRight = clip.left() + clip.width();
    for (const QPolygonF& polygon : outline) {
        const qsizetype n = polygon.size();
        for (qsizetype i = 0; i < n; ++i) {
            const QPointF a = polygon.at(i) + offset;
            const QPointF b = polygon.at((i + 1) % n) + offset;  // subpaths close for filling
            if (!std::isfinite(a.x()) || !std::isfinite(a.y()) || !std::isfinite(b.x()) || !std::isfinite(b.y())) {
                return mask;
            }
            minX = std::min({minX, a.x(), b.x()});
            maxX = std::max({maxX, a.x(), b.x()});
            minY = std::min({minY, a.y(), b.y()});
            maxY = std::max({maxY, a.y(), b.y()});
            if (a.y() == b.y() || std::max(a.y(), b.y()) <= clipTop || std::min(a.y(), b.y()) >= clipBottom ||
                std::min(a.x(), b.x()) >= clipRight) {
                continue;
            }
            edges.push_back(a.y() < b.y() ? Edge{a.x(), a.y(), b.x(), b.y(), 1} : Edge{b.x(), b.y(), a.x(), a.y(), -1});
        }
    }
    if (edges.empty()) {
        return mask;
    }
    const auto clampToInt = [](double v) { return int(std::clamp(v, -1e9, 1e9)); };
    const QRect bounds(QPoint(clampToInt(std::floor(minX)), clampToInt(std::floor(minY))),
                       QPoint(clampToInt(std::ceil(maxX)) - 1, clampToInt(std::ceil(maxY)) - 1));
    mask.area = bounds.intersected(clip);
    if (mask.area.isEmpty()) {
        mask.area = QRect();
        return mask;
    }
    const int left = mask.area.left();
    const int width = mask.area.width();
    const int top = mask.area.top();
    const int height = mask.area.height();
    mask.rows.reserve(std::size_t(height) + 1);

    // Rows are handled in bands so the crossings held at once stay bounded however long and
    // tangled the path is. Within a band, crossings are bucketed by sub-row in two passes.
    std::vector<Event> events;
    std::vector<Event> perPixel;
    std::vector<std::size_t> start;
    std::vector<std::size_t> fill;
    std::vector<Crossing> crossings;
    const double right = left + width;
    for (int bandTop = 0; bandTop < height; bandTop += kBandRows) {
        const int bandRows = std::min(kBandRows, height - bandTop);
        const int subRows = bandRows * kSubRows;
        const double y0 = top + bandTop;
        // Sub-row k samples y = y0 + (k + 0.5) / kSubRows; an edge holds its y0 <= y < its y1.
        const auto subRowRange = [&](const Edge& e, int& k0, int& k1) {
            k0 = int(std::clamp(std::ceil((e.y0 - y0) * kSubRows - 0.5), 0.0, double(subRows)));
            k1 = int(std::clamp(std::ceil((e.y1 - y0) * kSubRows - 0.5), 0.0, double(subRows)));
        };
        start.assign(std::size_t(subRows) + 1, 0);
        for (const Edge& e : edges) {
            int k0, k1;
            subRowRange(e, k0, k1);
            for (int k = k0; k < k1; ++k) {
                ++start[std::size_t(k) + 1];
            }
        }
        for (int k = 0; k < subRows; ++k) {
            start[std::size_t(k) + 1] += start[std::size_t(k)];
        }
        if (start.back() > kMaxBandCrossings) {
            return CoverageMask{};  // absurdly tangled: drawn as nothing rather than exhausting memory
        }
        crossings.resize(start.back());
        fill.assign(start.begin(), start.end() - 1);
        for (const Edge& e : edges) {
            int k0, k1;
            subRowRange(e, k0, k1);
            const double slope = (e.x1 - e.x0) / (e.y1 - e.y0);
            for (int k = k0; k < k1; ++k) {
                const double y = y0 + (k + 0.5) / kSubRows;
                crossings[fill[std::size_t(k)]++] = Crossing{e.x0 + (y - e.y0) * slope, e.winding};
            }
        }

        for (int bandRow = 0; bandRow < bandRows; ++bandRow) {
            events.clear();
            for (int sub = 0; sub < kSubRows; ++sub) {
                const int k = bandRow * kSubRows + sub;
                Crossing* first = crossings.data() + start[std::size_t(k)];
                Crossing* last = crossings.data() + start[std::size_t(k) + 1];
                std::sort(first, last, [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
                int winding = 0;
                double spanStart = 0;
                for (Crossing* c = first; c != last; ++c) {
                    const int before = winding;
                    winding += c->winding;
                    if (before == 0 && winding != 0) {
                        spanStart = c->x;
                    } else if (before != 0 && winding == 0) {
                        addSpan(events, std::clamp(spanStart, double(left), right) - left,
                                std::clamp(c->x, double(left), right) - left);
                    }
                }
                if (winding != 0) {  // its end lies right of the clip
                    addSpan(events, std::clamp(spanStart, double(left), right) - left, right - left);
                }
            }
            mask.rows.push_back(mask.runs.size());
            addRuns(mask.runs, events, left, width, perPixel);
        }
    }
    mask.rows.push_back(mask.runs.size());
    return mask;
}

} // namespace tavrinox
