#include "core/annotation/CoverageRasterizer.h"

#include <algorithm>
#include <cmath>

namespace tavrinox {

namespace {

constexpr int kSubRows = 16;
constexpr int kBandRows = 16;
// 256 MB of crossings; only paths of tens of thousands of edges spanning a band get there.
constexpr std::size_t kMaxBandCrossings = std::size_t(1) << 24;
constexpr double kSubRowWeight = 1.0 / kSubRows;

struct Edge {
    double x0, y0, x1, y1;
    int winding;
};

struct Crossing {
    double x;
    int winding;
};

} // namespace

CoverageMask rasterizeNonZero(const QPainterPath& path, const QRect& clip)
{
    CoverageMask mask;
    std::vector<Edge> edges;
    double minX = HUGE_VAL, minY = HUGE_VAL, maxX = -HUGE_VAL, maxY = -HUGE_VAL;
    for (const QPolygonF& polygon : path.toSubpathPolygons()) {
        const qsizetype n = polygon.size();
        for (qsizetype i = 0; i < n; ++i) {
            const QPointF a = polygon.at(i);
            const QPointF b = polygon.at((i + 1) % n);  // subpaths close for filling
            if (!std::isfinite(a.x()) || !std::isfinite(a.y()) || !std::isfinite(b.x()) || !std::isfinite(b.y())) {
                return mask;
            }
            minX = std::min({minX, a.x(), b.x()});
            maxX = std::max({maxX, a.x(), b.x()});
            minY = std::min({minY, a.y(), b.y()});
            maxY = std::max({maxY, a.y(), b.y()});
            if (a.y() == b.y()) {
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
    mask.alpha.assign(std::size_t(width) * std::size_t(height), 0);

    // Rows are handled in bands so the crossings held at once stay bounded however long and
    // tangled the path is. Within a band, crossings are bucketed by sub-row in two passes.
    std::vector<float> partial(std::size_t(width) + 1);
    std::vector<float> runs(std::size_t(width) + 1);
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
            const int row = bandTop + bandRow;
            std::fill(partial.begin(), partial.end(), 0.0f);
            std::fill(runs.begin(), runs.end(), 0.0f);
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
                        const double xa = std::clamp(spanStart, double(left), right) - left;
                        const double xb = std::clamp(c->x, double(left), right) - left;
                        if (xb <= xa) {
                            continue;
                        }
                        const int ia = int(xa);
                        const int ib = int(xb);
                        if (ia == ib) {
                            partial[std::size_t(ia)] += float((xb - xa) * kSubRowWeight);
                            continue;
                        }
                        partial[std::size_t(ia)] += float((ia + 1 - xa) * kSubRowWeight);
                        runs[std::size_t(ia) + 1] += float(kSubRowWeight);
                        runs[std::size_t(ib)] -= float(kSubRowWeight);
                        partial[std::size_t(ib)] += float((xb - ib) * kSubRowWeight);
                    }
                }
            }
            quint8* out = mask.alpha.data() + std::size_t(row) * std::size_t(width);
            float running = 0;
            for (int x = 0; x < width; ++x) {
                running += runs[std::size_t(x)];
                const float coverage = std::min(1.0f, running + partial[std::size_t(x)]);
                out[x] = quint8(std::max(0.0f, coverage) * 255 + 0.5f);
            }
        }
    }
    return mask;
}

} // namespace tavrinox
