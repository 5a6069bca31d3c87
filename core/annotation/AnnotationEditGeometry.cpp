/*
 * Does the geometry of editing: converts between view points (y down) and image pixels (y up),
 * finds what lies under the pointer or an eraser stroke, and moves or resizes annotations. Hit
 * tests and edits work in image pixels, while handles are placed and picked in view points.
 * Selection, erasing and handles share editingBounds, the mapping and the distance functions, so a
 * change to one of these shifts several tools at once. Nothing is modified in place: each edit
 * returns a new value.
 */
#include "core/annotation/AnnotationEditGeometry.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace tavrinox {

namespace {

// Text boxes are estimated from these proportions instead of font metrics, so their bounds are
// approximate.
constexpr double kTextCharacterWidth = 0.62;  // of the font size
constexpr double kTextLineHeight = 1.25;
constexpr double kMarkerMinimumSide = 18;
constexpr double kSegmentEpsilon = 0.0001;

qsizetype graphemeCount(const QString& text)
{
    // Counts what a reader sees as characters: a letter followed by a combining accent is two
    // QChars but one grapheme.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1) {
        ++count;
    }
    return count;
}

// Its sign tells on which side of a the vector b lies; zero means they are parallel.
double cross(Point a, Point b) { return a.x * b.y - a.y * b.x; }
Point minus(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }

// Tells whether p is on the segment only when p is already known to lie on the segment's line.
bool withinBox(Point p, Point a, Point b)
{
    return p.x >= std::min(a.x, b.x) - kSegmentEpsilon && p.x <= std::max(a.x, b.x) + kSegmentEpsilon &&
           p.y >= std::min(a.y, b.y) - kSegmentEpsilon && p.y <= std::max(a.y, b.y) + kSegmentEpsilon;
}

bool segmentsMeet(Point p1, Point p2, Point q1, Point q2)
{
    // Two segments cross when the ends of each lie on opposite sides of the other. For (0,0)-(4,4)
    // and (0,4)-(4,0), o1 and o2 are -16 and 16, o3 and o4 are 16 and -16, so they meet.
    const double o1 = cross(minus(q2, q1), minus(p1, q1));
    const double o2 = cross(minus(q2, q1), minus(p2, q1));
    const double o3 = cross(minus(p2, p1), minus(q1, p1));
    const double o4 = cross(minus(p2, p1), minus(q2, p1));
    const auto opposite = [](double a, double b) {
        return (a > kSegmentEpsilon && b < -kSegmentEpsilon) || (a < -kSegmentEpsilon && b > kSegmentEpsilon);
    };
    if (opposite(o1, o2) && opposite(o3, o4)) {
        return true;
    }
    // Catches touching ends, overlap along one line and segments of no length: an end that is
    // nearly on the other's line meets it if it also falls in its box.
    return (std::fabs(o1) <= kSegmentEpsilon && withinBox(p1, q1, q2)) ||
           (std::fabs(o2) <= kSegmentEpsilon && withinBox(p2, q1, q2)) ||
           (std::fabs(o3) <= kSegmentEpsilon && withinBox(q1, p1, p2)) ||
           (std::fabs(o4) <= kSegmentEpsilon && withinBox(q2, p1, p2));
}

// Closed containment: the eraser's start or end on the grown box's edge still counts.
bool containsClosed(const Rect& r, Point p)
{
    return p.x >= r.minX() && p.x <= r.maxX() && p.y >= r.minY() && p.y <= r.maxY();
}

bool eraserHits(const ScreenshotAnnotation& a, Point from, Point to, double tolerance)
{
    // The eraser touches the edge of the stroke, not just its centre line: width 6 with tolerance
    // 8 reaches 11. A negative width adds nothing.
    const double reach = std::max(a.style.lineWidth * 0.5, 0.0) + tolerance;
    const AnnotationGeometry& g = a.geometry;
    if (const auto* line = g.asLine()) {
        return AnnotationEditGeometry::segmentDistance(from, to, line->start, line->end) <= reach;
    }
    if (const auto* points = g.asPoints()) {
        if (points->empty()) {
            return false;
        }
        // A lone point has no segment for the loop below, so it is measured against the eraser's
        // path directly.
        if (points->size() == 1) {
            return AnnotationEditGeometry::pointSegmentDistance(points->front(), from, to) <= reach;
        }
        for (std::size_t i = 1; i < points->size(); ++i) {
            if (AnnotationEditGeometry::segmentDistance(from, to, (*points)[i - 1], (*points)[i]) <= reach) {
                return true;
            }
        }
        return false;
    }
    // Rectangles and point annotations are hit anywhere in their grown box, the inside of an
    // unfilled shape included.
    const std::optional<Rect> bounds = AnnotationEditGeometry::editingBounds(a);
    if (!bounds) {
        return false;
    }
    const Rect grown = bounds->insetBy(-reach, -reach);
    if (grown.isNull() || grown.isEmpty()) {
        return false;
    }
    if (containsClosed(grown, from) || containsClosed(grown, to)) {
        return true;
    }
    // A fast stroke can start and end outside the box yet pass through it, so its path is tested
    // against the four sides.
    const Point bl{grown.minX(), grown.minY()}, br{grown.maxX(), grown.minY()};
    const Point tr{grown.maxX(), grown.maxY()}, tl{grown.minX(), grown.maxY()};
    return segmentsMeet(from, to, bl, br) || segmentsMeet(from, to, br, tr) || segmentsMeet(from, to, tr, tl) ||
           segmentsMeet(from, to, tl, bl);
}

} // namespace

std::optional<Point> AnnotationViewMapping::imagePoint(Point p) const
{
    // Written as negated comparisons so that a NaN size is refused too.
    if (!display.contains(p) || !(imageSize.width > 0) || !(imageSize.height > 0)) {
        return std::nullopt;
    }
    const double x = imageSize.width * ((p.x - display.minX()) / display.width());
    // Turns y over. With an image 200 high shown 100 high from y 10, view y 35 is a quarter of the
    // way down and gives 200 - 50 = 150; viewPoint turns 150 back into 35.
    const double y = imageSize.height - imageSize.height * ((p.y - display.minY()) / display.height());
    return Point{x, y};
}

// Unlike imagePoint it does not restrict the point to the image, so a shape reaching past the edge
// still maps. It divides by the image size, which must not be zero.
Point AnnotationViewMapping::viewPoint(Point p) const
{
    return {display.minX() + display.width() * p.x / imageSize.width,
            display.minY() + display.height() * (imageSize.height - p.y) / imageSize.height};
}

Rect AnnotationViewMapping::viewRect(const Rect& r) const
{
    // A rectangle may have negative width or height, so its true edges are found first.
    const double rMinX = std::min(r.origin.x, r.origin.x + r.size.width);
    const double rMaxX = std::max(r.origin.x, r.origin.x + r.size.width);
    const double rMinY = std::min(r.origin.y, r.origin.y + r.size.height);
    const double rMaxY = std::max(r.origin.y, r.origin.y + r.size.height);
    const double x1 = display.minX() + display.width() * (rMinX / imageSize.width);
    const double x2 = display.minX() + display.width() * (rMaxX / imageSize.width);
    // The largest image y becomes the smallest view y, because the axis is turned over.
    const double y1 = display.minY() + display.height() * ((imageSize.height - rMaxY) / imageSize.height);
    const double y2 = display.minY() + display.height() * ((imageSize.height - rMinY) / imageSize.height);
    return Rect(std::min(x1, x2), std::min(y1, y2), std::fabs(x2 - x1), std::fabs(y2 - y1));
}

double AnnotationViewMapping::hitTolerance() const
{
    const double width = display.width();
    // Eight view points expressed in image pixels, at least 4: an image of 1600 shown at 800 gives
    // 16, shown at 3200 gives 4. A display of width 1 or less counts as 1, which avoids dividing
    // by zero.
    return width > 1 ? std::max(4.0, 8 * imageSize.width / width) : std::max(4.0, 8 * imageSize.width);
}

double AnnotationViewMapping::pixelsPerPoint() const
{
    const double ratio = imageSize.width / display.width();
    // An empty display makes the ratio infinite or NaN; 1 stands in for that and for ratios that
    // are not positive.
    return std::isfinite(ratio) && ratio > 0 ? ratio : 1;
}

std::optional<Rect> AnnotationEditGeometry::editingBounds(const ScreenshotAnnotation& a)
{
    const AnnotationGeometry& g = a.geometry;
    if (const Rect* r = g.asRect()) {
        return r->standardized();
    }
    if (const auto* l = g.asLine()) {
        return Rect(std::min(l->start.x, l->end.x), std::min(l->start.y, l->end.y), std::fabs(l->end.x - l->start.x),
                    std::fabs(l->end.y - l->start.y));
    }
    if (const auto* ps = g.asPoints()) {
        if (ps->empty()) {
            return std::nullopt;
        }
        double minX = ps->front().x, maxX = minX, minY = ps->front().y, maxY = minY;
        for (const Point& p : *ps) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        return Rect(minX, minY, maxX - minX, maxY - minY);
    }
    // Rectangles, lines and paths have returned by now, so the geometry must be a point; a further
    // kind of geometry would need its own branch above.
    const Point p = *g.asPoint();
    const double fs = a.style.fontSize;
    if (a.tool == AnnotationTool::text && a.text && !a.text->isEmpty()) {
        // At least one font size wide: at size 20 three characters give 37.2, while one would give
        // 12.4 and is widened to 20. The box hangs below the point, which is the top left corner
        // with y up.
        const double width = std::max(fs, double(graphemeCount(*a.text)) * fs * kTextCharacterWidth);
        const double height = fs * kTextLineHeight;
        return Rect(p.x, p.y - height, width, height);
    }
    // Numbers and empty texts get a square centred on the point: font size 20 with line width 3
    // gives max(18, 20, 6) = 20.
    const double side = std::max(kMarkerMinimumSide, std::max(fs, 2 * a.style.lineWidth));
    return Rect(p.x - side / 2, p.y - side / 2, side, side);
}

std::optional<qsizetype> AnnotationEditGeometry::topmostHit(const AnnotationList& annotations, Point p,
                                                            double tolerance)
{
    // Later annotations are drawn over earlier ones, so the search runs from the end.
    for (qsizetype i = annotations.size() - 1; i >= 0; --i) {
        const ScreenshotAnnotation& a = annotations[i].value;
        const std::optional<Rect> bounds = editingBounds(a);
        if (!bounds) {
            continue;
        }
        // A slanted line's box is mostly empty space, so lines are measured by distance; the other
        // shapes are picked by their grown box.
        if (const auto* l = a.geometry.asLine()) {
            if (pointSegmentDistance(p, l->start, l->end) <= tolerance) {
                return i;
            }
            continue;
        }
        if (bounds->insetBy(-tolerance, -tolerance).contains(p)) {
            return i;
        }
    }
    return std::nullopt;
}

std::vector<std::pair<AnnotationEditHandle, Point>>
AnnotationEditGeometry::editHandles(const ScreenshotAnnotation& a, const AnnotationViewMapping& mapping)
{
    using H = AnnotationEditHandle;
    if (const auto* l = a.geometry.asLine()) {
        return {{H::lineStart, mapping.viewPoint(l->start)}, {H::lineEnd, mapping.viewPoint(l->end)}};
    }
    const Rect* r = a.geometry.asRect();
    if (!r) {
        return {};
    }
    // Handles are named by their place in the view, so minY is the upper edge on screen. Paths and
    // points have no handles and can only be moved.
    const Rect v = mapping.viewRect(*r);
    return {{H::minXMinY, {v.minX(), v.minY()}}, {H::midXMinY, {v.midX(), v.minY()}},
            {H::maxXMinY, {v.maxX(), v.minY()}}, {H::maxXMidY, {v.maxX(), v.midY()}},
            {H::maxXMaxY, {v.maxX(), v.maxY()}}, {H::midXMaxY, {v.midX(), v.maxY()}},
            {H::minXMaxY, {v.minX(), v.maxY()}}, {H::minXMidY, {v.minX(), v.midY()}}};
}

std::optional<AnnotationEditHandle> AnnotationEditGeometry::editHandle(Point viewPoint, const ScreenshotAnnotation& a,
                                                                       const AnnotationViewMapping& mapping)
{
    for (const auto& [handle, position] : editHandles(a, mapping)) {
        // On a small shape several handles can be within reach; the first in editHandles order
        // wins, not the nearest.
        if (std::hypot(position.x - viewPoint.x, position.y - viewPoint.y) <= handleHitRadius) {
            return handle;
        }
    }
    return std::nullopt;
}

ScreenshotAnnotation AnnotationEditGeometry::translatedAnnotation(const ScreenshotAnnotation& a, double dx, double dy)
{
    // Starting from a copy keeps tool, style and text; only the geometry is replaced.
    ScreenshotAnnotation moved = a;
    const auto shift = [&](Point p) { return Point{p.x + dx, p.y + dy}; };
    if (const Rect* r = a.geometry.asRect()) {
        moved.geometry = AnnotationGeometry::rect(r->offsetBy(dx, dy));
    } else if (const auto* l = a.geometry.asLine()) {
        moved.geometry = AnnotationGeometry::line(shift(l->start), shift(l->end));
    } else if (const auto* ps = a.geometry.asPoints()) {
        std::vector<Point> points;
        points.reserve(ps->size());
        for (const Point& p : *ps) {
            points.push_back(shift(p));
        }
        moved.geometry = AnnotationGeometry::points(std::move(points));
    } else if (const Point* p = a.geometry.asPoint()) {
        moved.geometry = AnnotationGeometry::point(shift(*p));
    }
    return moved;
}

Rect AnnotationEditGeometry::resizedRect(const Rect& rect, AnnotationEditHandle handle, double dx, double dy)
{
    using H = AnnotationEditHandle;
    const Rect s = rect.standardized();
    double minX = s.minX(), maxX = s.maxX(), minY = s.minY(), maxY = s.maxY();
    const bool movesMinX = handle == H::minXMinY || handle == H::minXMaxY || handle == H::minXMidY;
    const bool movesMaxX = handle == H::maxXMinY || handle == H::maxXMidY || handle == H::maxXMaxY;
    // Handle names follow the view with y down, while the rectangle and dy are in image pixels
    // with y up. The upper handles therefore move maxY and the lower ones minY.
    const bool movesMaxY = handle == H::minXMinY || handle == H::midXMinY || handle == H::maxXMinY;
    const bool movesMinY = handle == H::maxXMaxY || handle == H::midXMaxY || handle == H::minXMaxY;
    if (movesMinX) minX += dx;
    if (movesMaxX) maxX += dx;
    if (movesMaxY) maxY += dy;
    if (movesMinY) minY += dy;
    if (maxX - minX < minimumResizedSide) {
        // The dragged edge stops at the minimum size and the opposite one stays put, so a shape
        // never turns inside out. Dragging the left edge of 10 to 50 by 60 gives 70, which is set
        // back to 50 - minimumResizedSide.
        movesMinX ? minX = maxX - minimumResizedSide : maxX = minX + minimumResizedSide;
    }
    if (maxY - minY < minimumResizedSide) {
        movesMinY ? minY = maxY - minimumResizedSide : maxY = minY + minimumResizedSide;
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

double AnnotationEditGeometry::pointSegmentDistance(Point q, Point a, Point b)
{
    const double vx = b.x - a.x, vy = b.y - a.y;
    const double lengthSquared = vx * vx + vy * vy;
    if (lengthSquared > 0) {
        // u is the place along the segment nearest to q, clamped to its ends. For (0,0)-(10,0),
        // the point (5,3) gives u 0.5 and distance 3, while (14,3) is held at u 1 and gives 5.
        const double u = std::clamp(((q.x - a.x) * vx + (q.y - a.y) * vy) / lengthSquared, 0.0, 1.0);
        return std::hypot(q.x - (a.x + u * vx), q.y - (a.y + u * vy));
    }
    // Both ends coincide, so there is no direction to project on and the distance to that point is
    // the answer.
    return std::hypot(q.x - a.x, q.y - a.y);
}

double AnnotationEditGeometry::segmentDistance(Point p1, Point p2, Point q1, Point q2)
{
    if (segmentsMeet(p1, p2, q1, q2)) {
        return 0;
    }
    // When two segments do not meet, their shortest distance starts at one of the four ends, so
    // these four checks are enough.
    return std::min({pointSegmentDistance(p1, q1, q2), pointSegmentDistance(p2, q1, q2),
                     pointSegmentDistance(q1, p1, p2), pointSegmentDistance(q2, p1, p2)});
}

std::optional<AnnotationEditGeometry::Erasure>
AnnotationEditGeometry::eraseAnnotations(const AnnotationList& annotations, Point from, Point to, double tolerance)
{
    std::optional<Erasure> result;
    for (qsizetype i = 0; i < annotations.size(); ++i) {
        if (!eraserHits(annotations[i].value, from, to, tolerance)) {
            continue;
        }
        // The result is made on the first hit, so a stroke that touches nothing returns none and
        // builds no new list.
        if (!result) {
            result.emplace();
        }
        result->removedIDs.insert(annotations[i].id);
    }
    if (result) {
        result->remaining.reserve(annotations.size() - result->removedIDs.size());
        // A second pass, since the ids must be complete first. The survivors keep their drawing
        // order.
        for (const EditableAnnotation& a : annotations) {
            if (!result->removedIDs.contains(a.id)) {
                result->remaining.append(a);
            }
        }
    }
    return result;
}

} // namespace tavrinox
