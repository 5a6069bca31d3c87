/*
 * Checks the geometry behind editing annotations on a screenshot, and the undo history that stores
 * the results. Image coordinates have y pointing up and view coordinates have it pointing down, so
 * the mapping between them is tested first and the handle tests build on it. Bounds feed hit
 * testing, and an eraser drag is tested as a segment against the shape of each annotation. The
 * history tests use whole-document snapshots compared by value.
 */
#include "core/annotation/AnnotationEditGeometry.h"
#include "tests/support/GeometryPrinters.h"

#include <gtest/gtest.h>

using namespace tavrinox;
using H = AnnotationEditHandle;

namespace {

// Starts from the text preset for every tool, lines and rectangles included; the tests vary the
// two values that bounds and eraser reach are worked out from.
AnnotationStyle styleWith(double lineWidth, double fontSize = 24)
{
    AnnotationStyle s = AnnotationStyle::text;
    s.lineWidth = lineWidth;
    s.fontSize = fontSize;
    return s;
}

EditableAnnotation editable(ScreenshotAnnotation a) { return EditableAnnotation::make(std::move(a)); }

} // namespace

TEST(AnnotationViewMapping, MapsBetweenViewAndImageWithFlippedY)
{
    const AnnotationViewMapping m{Rect(100, 50, 200, 100), Size{400, 200}};
    // The image has 2 pixels per view point. View (150, 75) lies 50 right and 25 below the frame's
    // corner, which gives x 100 and y 200 - 50 = 150.
    EXPECT_EQ(m.imagePoint({150, 75}), (Point{100, 150}));
    EXPECT_EQ(m.imagePoint({100, 50}), (Point{0, 200}));
    EXPECT_FALSE(m.imagePoint({300, 150}));  // right and bottom edges are outside
    // The rectangle's upper edge in the image is y 170, so its view top is 50 + (200 - 170) / 2 =
    // 65. The next case describes the same area with negative sizes.
    EXPECT_EQ(m.viewRect(Rect(100, 150, 40, 20)), Rect(150, 65, 20, 10));
    EXPECT_EQ(m.viewRect(Rect(140, 170, -40, -20)), Rect(150, 65, 20, 10));
    const Point back = *m.imagePoint(m.viewPoint({123.25, 77.5}));
    EXPECT_NEAR(back.x, 123.25, 1e-9);
    EXPECT_NEAR(back.y, 77.5, 1e-9);
    // An image without width has no scale, so the mapping gives no point instead of dividing by
    // zero.
    EXPECT_FALSE((AnnotationViewMapping{Rect(0, 0, 10, 10), Size{0, 5}}.imagePoint({1, 1})));
}

TEST(AnnotationViewMapping, HitToleranceIsEightViewPointsAtLeastFourPixels)
{
    // The scale is taken from the widths: 200 / 100 gives 2 * 8 = 16. In the second case 100 / 400
    // gives 2, raised to the minimum of 4, although the heights alone would give 16.
    EXPECT_DOUBLE_EQ((AnnotationViewMapping{Rect(0, 0, 100, 50), Size{200, 100}}.hitTolerance()), 16);
    EXPECT_DOUBLE_EQ((AnnotationViewMapping{Rect(0, 0, 400, 50), Size{100, 100}}.hitTolerance()), 4);
    EXPECT_DOUBLE_EQ((AnnotationViewMapping{Rect(0, 0, 1, 50), Size{3, 100}}.hitTolerance()), 24);
}

TEST(AnnotationEditGeometry, EditingBoundsByKind)
{
    struct Case { const char* name; ScreenshotAnnotation annotation; std::optional<Rect> bounds; };
    // Line width does not enter the bounds of lines and strokes. "Hello" at size 20 is 62 wide, or
    // 12.4 a letter, while a single grapheme gets 20, so the width has a floor. The accented e
    // counts as one grapheme; as two it would be 24.8 wide.
    const Case cases[] = {
        {"rect standardised", ScreenshotAnnotation{AnnotationTool::rectangle, AnnotationGeometry::rect(Rect(10, 10, -5, -5)), styleWith(3), {}}, Rect(5, 5, 5, 5)},
        {"horizontal line", ScreenshotAnnotation::line({10, 10}, {110, 10}, styleWith(3)), Rect(10, 10, 100, 0)},
        {"empty stroke", ScreenshotAnnotation::brush({}, styleWith(3)), std::nullopt},
        {"stroke", ScreenshotAnnotation::brush({{5, 9}, {1, 2}, {3, 4}}, styleWith(3)), Rect(1, 2, 4, 7)},
        {"text Hello", ScreenshotAnnotation::makeText("Hello", {100, 200}, styleWith(3, 20)), Rect(100, 175, 62, 25)},
        {"text of one grapheme", ScreenshotAnnotation::makeText(QString::fromUtf8("e\u0301"), {0, 0}, styleWith(3, 20)), Rect(0, -25, 20, 25)},
        {"empty text", ScreenshotAnnotation{AnnotationTool::text, AnnotationGeometry::point({100, 200}), styleWith(10, 20), QString()}, Rect(90, 190, 20, 20)},
        {"marker", ScreenshotAnnotation::number(1, {50, 50}, styleWith(3, 10)), Rect(41, 41, 18, 18)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AnnotationEditGeometry::editingBounds(c.annotation), c.bounds) << c.name;
    }
}

TEST(AnnotationEditGeometry, TopmostHitUsesSegmentDistanceForLinesAndGrownBoundsOtherwise)
{
    const AnnotationList lines{editable(ScreenshotAnnotation::line({10, 10}, {110, 10}, styleWith(30)))};
    EXPECT_EQ(AnnotationEditGeometry::topmostHit(lines, {60, 13}, 4), 0);
    // The point is 5 away from the segment, beyond the tolerance of 4, and misses although the
    // stroke is 30 wide. Hit testing ignores line width, unlike the eraser below.
    EXPECT_FALSE(AnnotationEditGeometry::topmostHit(lines, {60, 15}, 4));

    const AnnotationList rects{editable(ScreenshotAnnotation::rectangle(Rect(0, 0, 100, 50), styleWith(3))),
                               editable(ScreenshotAnnotation::rectangle(Rect(20, 20, 10, 10), styleWith(3))),
                               editable(ScreenshotAnnotation::brush({}, styleWith(3)))};
    // The left edge grown by 4 lies at -4, so -3 hits and -5 does not. The empty stroke at the end
    // of the list has no bounds and must be passed over.
    EXPECT_EQ(AnnotationEditGeometry::topmostHit(rects, {-3, 25}, 4), 0);
    EXPECT_FALSE(AnnotationEditGeometry::topmostHit(rects, {-5, 25}, 4));
    EXPECT_EQ(AnnotationEditGeometry::topmostHit(rects, {25, 25}, 4), 1);  // the later one wins
}

TEST(AnnotationEditGeometry, HandlesOfRectanglesAndLinesInOrder)
{
    const AnnotationViewMapping m{Rect(0, 0, 100, 100), Size{100, 100}};
    const auto rect = ScreenshotAnnotation::rectangle(Rect(10, 20, 40, 30), styleWith(3));
    const auto handles = AnnotationEditGeometry::editHandles(rect, m);
    ASSERT_EQ(handles.size(), 8u);
    // Positions are in view coordinates, and so are the handle names: image y 20 to 50 becomes
    // view y 80 to 50, which makes minY the upper edge on screen.
    EXPECT_EQ(handles[0], std::make_pair(H::minXMinY, Point{10, 50}));
    EXPECT_EQ(handles[4], std::make_pair(H::maxXMaxY, Point{50, 80}));
    EXPECT_EQ(handles[7], std::make_pair(H::minXMidY, Point{10, 65}));

    const auto line = ScreenshotAnnotation::arrow({10, 90}, {60, 40}, styleWith(3));
    // The arrow's end is at view (60, 60), about 2.8 away from this point; the miss below is about
    // 14 away.
    EXPECT_EQ(AnnotationEditGeometry::editHandle({62, 62}, line, m), H::lineEnd);
    EXPECT_FALSE(AnnotationEditGeometry::editHandle({70, 70}, line, m));
    EXPECT_TRUE(AnnotationEditGeometry::editHandles(ScreenshotAnnotation::brush({{1, 1}}, styleWith(3)), m).empty());
    // A tiny rectangle's handles overlap: the first in handle order wins.
    const auto tiny = ScreenshotAnnotation::rectangle(Rect(50, 50, 4, 4), styleWith(3));
    // The point is the middle of the 4 by 4 square. The edge handles are nearer, at 2 against 2.8
    // for the corner, yet the order decides.
    EXPECT_EQ(AnnotationEditGeometry::editHandle({52, 48}, tiny, m), H::minXMinY);
}

TEST(AnnotationEditGeometry, ResizeStopsFourPixelsShortOfTheOppositeEdge)
{
    struct Case { H handle; double dx, dy; Rect expected; };
    const Case cases[] = {
        {H::minXMinY, 150, 150, Rect(96, 0, 4, 250)},
        {H::midXMaxY, 0, 120, Rect(0, 96, 100, 4)},
        {H::maxXMaxY, 20, -20, Rect(0, -20, 120, 120)},
        {H::maxXMidY, -300, 7, Rect(0, 0, 4, 100)},
        {H::move, 5, 5, Rect(0, 0, 100, 100)},
    };
    // Offsets are in image coordinates while handle names follow the view, so minY moves the
    // larger image y. For the first case y grows from 100 to 250, and the left edge stops at 96
    // instead of 150. A side handle ignores the other axis, and move leaves the rectangle
    // unchanged.
    for (const Case& c : cases) {
        EXPECT_EQ(AnnotationEditGeometry::resizedRect(Rect(0, 0, 100, 100), c.handle, c.dx, c.dy), c.expected)
            << int(c.handle);
    }
}

TEST(AnnotationEditGeometry, TranslationMovesEveryKindAndKeepsStyle)
{
    const auto stroke = ScreenshotAnnotation::brush({{1, 1}, {2, 3}}, styleWith(5));
    const auto moved = AnnotationEditGeometry::translatedAnnotation(stroke, 10, -1);
    EXPECT_EQ(*moved.geometry.asPoints(), (std::vector<Point>{{11, 0}, {12, 2}}));
    EXPECT_EQ(moved.style, stroke.style);
    const auto line = AnnotationEditGeometry::translatedAnnotation(ScreenshotAnnotation::line({0, 0}, {1, 1}, styleWith(1)), 2, 2);
    EXPECT_EQ(line.geometry.asLine()->end, (Point{3, 3}));
}

TEST(AnnotationEditGeometry, EraserSegmentsAgainstEveryKind)
{
    struct Case { const char* name; ScreenshotAnnotation annotation; Point from, to; bool erased; };
    const Case cases[] = {
        {"line within half width plus tolerance", ScreenshotAnnotation::line({10, 10}, {110, 10}, styleWith(6)), {0, 16}, {200, 16}, true},
        {"line beyond it", ScreenshotAnnotation::line({10, 10}, {110, 10}, styleWith(6)), {0, 17.5}, {200, 17.5}, false},
        {"crossing line", ScreenshotAnnotation::line({10, 10}, {110, 10}, styleWith(0)), {50, 0}, {50, 100}, true},
        {"stroke inside a rectangle", ScreenshotAnnotation::rectangle(Rect(0, 0, 100, 50), styleWith(0)), {20, 20}, {30, 30}, true},
        {"stroke across a rectangle", ScreenshotAnnotation::rectangle(Rect(0, 0, 100, 50), styleWith(0)), {-50, 25}, {150, 25}, true},
        {"stroke past a rectangle", ScreenshotAnnotation::rectangle(Rect(0, 0, 100, 50), styleWith(0)), {-50, 60}, {150, 60}, false},
        {"single point stroke near", ScreenshotAnnotation::brush({{10, 10}}, styleWith(4)), {15, 10}, {15, 10}, true},
        {"single point stroke far", ScreenshotAnnotation::brush({{10, 10}}, styleWith(4)), {17, 10}, {17, 10}, false},
        {"empty stroke", ScreenshotAnnotation::brush({}, styleWith(4)), {0, 0}, {100, 100}, false},
        {"polyline segment", ScreenshotAnnotation::brush({{0, 0}, {100, 0}, {100, 100}}, styleWith(2)), {104, 50}, {104, 50}, true},
        {"marker box", ScreenshotAnnotation::number(1, {50, 50}, styleWith(0, 10)), {59, 50}, {59, 50}, true},
    };
    // The reach is half the line width plus the tolerance: 3 + 4 = 7 for the first line, so a
    // distance of 6 erases and 7.5 does not. The crossing line's ends are 10 and 90 away, so
    // intersection has to count as well. Rectangles are hit inside too, and equal from and to
    // points act as a click.
    for (const Case& c : cases) {
        const AnnotationList list{editable(c.annotation)};
        const auto result = AnnotationEditGeometry::eraseAnnotations(list, c.from, c.to, 4);
        EXPECT_EQ(result.has_value(), c.erased) << c.name;
    }
}

TEST(AnnotationEditGeometry, EraserKeepsTheOrderOfWhatRemains)
{
    const AnnotationList list{editable(ScreenshotAnnotation::rectangle(Rect(0, 0, 10, 10), styleWith(0))),
                              editable(ScreenshotAnnotation::rectangle(Rect(100, 0, 10, 10), styleWith(0))),
                              editable(ScreenshotAnnotation::rectangle(Rect(200, 0, 10, 10), styleWith(0))),
                              editable(ScreenshotAnnotation::rectangle(Rect(300, 0, 10, 10), styleWith(0)))};
    const auto result = AnnotationEditGeometry::eraseAnnotations(list, {105, 5}, {205, 5}, 1);
    ASSERT_TRUE(result);
    // The drag touches the two middle rectangles. The survivors keep their ids and order, and
    // since order decides which annotation is topmost, it must not change.
    EXPECT_EQ(result->remaining, (AnnotationList{list[0], list[3]}));
    EXPECT_EQ(result->removedIDs, (QSet<QUuid>{list[1].id, list[2].id}));
}

TEST(AnnotationHistory, RecordsUndoesAndRedoesWithinTheLimit)
{
    AnnotationHistory history;
    const auto snapshot = [](int n) {
        AnnotationDocumentSnapshot s;
        for (int i = 0; i < n; ++i) {
            // The ids are derived from the index, padded to the 12 digits of the last UUID group,
            // so two calls with the same count give equal snapshots.
            s.annotations.append(EditableAnnotation{QUuid::fromString(QStringLiteral("{00000000-0000-0000-0000-%1}").arg(i, 12, 10, QChar('0'))),
                                                    ScreenshotAnnotation::rectangle(Rect(i, 0, 1, 1), styleWith(1))});
        }
        return s;
    };
    for (int i = 0; i <= 100; ++i) {
        history.record(snapshot(i));
    }
    // The loop records 101 states, 0 to 100, one more than the limit, so the oldest is dropped.
    EXPECT_EQ(history.undoStack.size(), 100);
    EXPECT_EQ(history.undoStack.first(), snapshot(1));  // the very first state is gone

    // An equal snapshot neither adds an entry nor empties the redo stack.
    const auto undone = history.undo(snapshot(101));
    // Undo takes the current state, keeps it for redo and returns the newest entry. That leaves
    // snapshot(99) on top, which is why recording it next changes nothing.
    EXPECT_EQ(undone, snapshot(100));
    history.record(snapshot(99));
    EXPECT_EQ(history.redoStack.size(), 1);
    history.record(snapshot(7));
    EXPECT_TRUE(history.redoStack.isEmpty());

    AnnotationHistory empty;
    EXPECT_FALSE(empty.undo(snapshot(1)));
    EXPECT_FALSE(empty.redo(snapshot(1)));
    // An undo without entries must not move the current state to the redo stack, or a redo would
    // then offer it.
    EXPECT_TRUE(empty.redoStack.isEmpty());
}

TEST(AnnotationHistory, SnapshotsCompareSelectionAndElements)
{
    AnnotationDocumentSnapshot a{{editable(ScreenshotAnnotation::rectangle(Rect(0, 0, 1, 1), styleWith(1)))}, std::nullopt};
    AnnotationDocumentSnapshot b = a;
    EXPECT_EQ(a, b);
    b.selectedID = a.annotations.first().id;
    EXPECT_NE(a, b);
    AnnotationDocumentSnapshot c{AnnotationList{a.annotations.first()}, std::nullopt};  // separate storage
    EXPECT_EQ(a, c);
    // The difference sits deep inside an element, so comparing ids or list sizes would not notice
    // it.
    c.annotations[0].value.style.lineWidth = 2;
    EXPECT_NE(a, c);
}
