/*
 * Draws blocks of text scores into small maps and checks the boxes that come out. A region of
 * touching pixels above the threshold is dropped if its short side or mean score is too low;
 * otherwise its bounding box grows, is clamped to the map and is scaled to the original size. The
 * later tests cover the candidate limit, unusable input and the sort into reading order. Expected
 * corners and scores are compared exactly, so the helpers have to follow the same corner order and
 * float arithmetic as the code under test.
 */
#include "core/ocr/PaddleOCRDBPostProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>

using namespace tavrinox;

namespace tavrinox {
// Sits in the namespace of the box type because GoogleTest finds PrintTo by argument-dependent
// lookup; failures then show corners and confidence.
void PrintTo(const PaddleOCRDetectionBox& box, std::ostream* os)
{
    *os << "{";
    for (const PaddleOCRPoint& p : box.points) {
        *os << "(" << p.x << ", " << p.y << ") ";
    }
    *os << box.confidence << "}";
}
} // namespace tavrinox

namespace {

// A score map stored row by row: in a map 10 wide, column 2 of row 3 is value 32. Blocks can be
// chained, and a later one overwrites an earlier one where they overlap. A block must lie inside
// the map, as nothing checks its bounds.
struct Map {
    std::int64_t width, height;
    std::vector<float> values;

    Map(std::int64_t w, std::int64_t h) : width(w), height(h), values(std::size_t(w * h), 0.0f) {}

    // Columns x0..x1 and rows y0..y1, inclusive.
    Map& block(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, float value)
    {
        for (std::int64_t y = y0; y <= y1; ++y) {
            for (std::int64_t x = x0; x <= x1; ++x) {
                values[std::size_t(y * width + x)] = value;
            }
        }
        return *this;
    }
};

// The score of a region of n equal values, summed in float as the fill does.
float uniformScore(float value, int n)
{
    // Adding step by step keeps the rounding of each addition; for 0.9 the result may differ
    // slightly from 0.9 itself. n must be above zero.
    float sum = 0;
    for (int i = 0; i < n; ++i) {
        sum += value;
    }
    return sum / float(n);
}

// Uses the config's own defaults, so the expectations built on it change with them.
const PaddleOCRDBPostProcessor kDefault(PaddleOCRDetectionConfig{});

// Passes the map's size as the original size too, so boxes come back unscaled.
std::vector<PaddleOCRDetectionBox> run(const PaddleOCRDBPostProcessor& processor, const Map& map)
{
    return processor.process(map.values, map.width, map.height, map.width, map.height);
}

// Corners run clockwise from the top left. Boxes are compared with their points in order, so
// another starting corner would not match.
PaddleOCRDetectionBox rect(float left, float top, float right, float bottom, float confidence = 1)
{
    return {{{left, top}, {right, top}, {right, bottom}, {left, bottom}}, confidence};
}

} // namespace

TEST(PaddleOCRDBPostProcessor, BuiltFromDetectionSettings)
{
    PaddleOCRDetectionConfig config;
    config.threshold = 0.3f;
    config.boxThreshold = 0.6f;
    config.maxCandidates = 7;
    config.unclipRatio = 2.0f;
    // The fifth argument, the minimum side, is not set through the config here and has to come out
    // as 3.
    EXPECT_EQ(PaddleOCRDBPostProcessor(config), PaddleOCRDBPostProcessor(0.3f, 0.6f, 7, 2.0f, 3));
}

TEST(PaddleOCRDBPostProcessor, RegionsBecomeGrownBoxes)
{
    struct Case {
        const char* name;
        Map map;
        std::vector<PaddleOCRDetectionBox> expected;
    };
    // Columns 10 to 12 grown by one pixel give 9 to 13, and the 10-pixel short side of the 40x10
    // block gives 2 on each side. Clamping stops at the last pixel, 19 in a map 20 wide, not at
    // the width. Blocks that touch only at a corner stay two regions, even though their grown
    // boxes overlap, while the L-shape yields one box around all its pixels.
    const Case cases[] = {
        {"3x3 block grows by one pixel", Map(40, 40).block(10, 20, 12, 22, 0.9f), {rect(9, 19, 13, 23, uniformScore(0.9f, 9))}},
        {"40x10 grows by 2", Map(200, 100).block(50, 30, 89, 39, 1), {rect(48, 28, 91, 41)}},
        {"clamped at the top-left", Map(20, 20).block(0, 0, 9, 4, 1), {rect(0, 0, 10, 5)}},
        {"clamped at the bottom-right", Map(20, 20).block(15, 15, 19, 19, 1), {rect(14, 14, 19, 19)}},
        {"single pixel", Map(10, 10).block(5, 5, 5, 5, 1), {}},
        {"smaller side 2", Map(20, 20).block(2, 2, 11, 3, 1), {}},
        {"value equal to threshold", Map(10, 10).block(2, 2, 6, 6, 0.2f), {}},
        {"mean below box threshold", Map(10, 10).block(2, 2, 6, 6, 0.39f), {}},
        {"corner-touching blocks", Map(20, 20).block(2, 2, 4, 4, 1).block(5, 5, 7, 7, 1),
         {rect(1, 1, 5, 5), rect(4, 4, 8, 8)}},
        {"L-shape is one region", Map(20, 20).block(2, 2, 3, 6, 1).block(2, 5, 12, 6, 1), {rect(1, 1, 13, 7)}},
        {"empty map", Map(10, 10), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(run(kDefault, c.map), c.expected);
    }
}

TEST(PaddleOCRDBPostProcessor, ScoresAndThresholds)
{
    // The mean may equal the box threshold; a region mixes weaker and stronger text pixels.
    const Map map = Map(20, 20).block(2, 2, 5, 5, 0.25f).block(2, 2, 5, 3, 0.75f);
    // The second block overwrites the upper two rows of the first: 8 pixels of 0.75 and 8 of 0.25
    // give a mean of exactly 0.5, which float holds without rounding. It passes a limit of 0.5 and
    // fails the slightly higher one on the next line.
    EXPECT_EQ(run(PaddleOCRDBPostProcessor(0.2f, 0.5f, 10, 1.4f, 3), map), (std::vector{rect(1, 1, 6, 6, 0.5f)}));
    EXPECT_TRUE(run(PaddleOCRDBPostProcessor(0.2f, 0.5000001f, 10, 1.4f, 3), map).empty());
    // Raising the threshold leaves only the strong rows, a 4 x 2 region below the minimum side.
    EXPECT_TRUE(run(PaddleOCRDBPostProcessor(0.3f, 0.5f, 10, 1.4f, 3), map).empty());
    // With a minimum side of 2 the same 4 x 2 region passes. Its mean is 0.75, since the weak
    // pixels no longer belong to it.
    EXPECT_EQ(run(PaddleOCRDBPostProcessor(0.3f, 0.5f, 10, 1.4f, 2), map), (std::vector{rect(1, 1, 6, 4, 0.75f)}));
    // A ratio at or below 1 still grows by one pixel; a larger one by its share of the short side.
    const Map square = Map(100, 100).block(40, 40, 59, 59, 1);
    // The square covers 40 to 59, so one pixel of growth gives 39 to 60.
    EXPECT_EQ(run(PaddleOCRDBPostProcessor(0.2f, 0.4f, 10, 0.5f, 3), square), (std::vector{rect(39, 39, 60, 60)}));
    // A ratio of 2.0 on a 20-pixel side adds 10 on each side, giving 30 to 69.
    EXPECT_EQ(run(PaddleOCRDBPostProcessor(0.2f, 0.4f, 10, 2.0f, 3), square), (std::vector{rect(30, 30, 69, 69)}));
}

TEST(PaddleOCRDBPostProcessor, ScalesToTheOriginalSize)
{
    // The block's box is 9 to 13 by 19 to 23 after growing, and only then is it scaled. Growing
    // after scaling would put the left edge at 10 * sx - 1, about 12.6, instead of 9 * sx, about
    // 12.2. The two axes have different factors, so swapping them would show as well.
    const Map map = Map(736, 448).block(10, 20, 12, 22, 0.9f);
    const std::vector<PaddleOCRDetectionBox> boxes = kDefault.process(map.values, 736, 448, 1000, 600);
    const float sx = 1000.0f / 736.0f;
    const float sy = 600.0f / 448.0f;
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], rect(9 * sx, 19 * sy, 13 * sx, 23 * sy, uniformScore(0.9f, 9)));
    // Computed in double here, so the comparison allows for the last float digits.
    EXPECT_FLOAT_EQ(boxes[0].minX(), 9 * 1000.0 / 736.0);
}

TEST(PaddleOCRDBPostProcessor, CandidateLimitCountsInScanOrder)
{
    // First pixels in scan order: A (row 0), B (row 2), then C, D, E further down.
    Map map(100, 100);
    map.block(50, 0, 59, 4, 1);   // A
    map.block(5, 2, 14, 6, 1);    // B, same text row, further left
    map.block(5, 30, 14, 34, 1);  // C
    map.block(5, 50, 14, 54, 1);  // D
    map.block(5, 70, 14, 74, 1);  // E
    const std::vector<PaddleOCRDetectionBox> two = run(PaddleOCRDBPostProcessor(0.2f, 0.4f, 2, 1.4f, 3), map);
    // The limit picks A and B because their first pixels come first in the scan. The result is
    // then sorted for reading: the tops are 1 and 0, which counts as one row, so B comes first by
    // its left edge.
    EXPECT_EQ(two, (std::vector{rect(4, 1, 15, 7), rect(49, 0, 60, 5)}));
    // A limit of zero or below still lets one region through, the first in the scan.
    EXPECT_EQ(run(PaddleOCRDBPostProcessor(0.2f, 0.4f, 0, 1.4f, 3), map), (std::vector{rect(49, 0, 60, 5)}));
    EXPECT_EQ(run(PaddleOCRDBPostProcessor(0.2f, 0.4f, -3, 1.4f, 3), map).size(), 1u);
    EXPECT_EQ(run(kDefault, map).size(), 5u);
}

TEST(PaddleOCRDBPostProcessor, UnusableInputGivesNoBoxes)
{
    const Map map = Map(10, 10).block(2, 2, 6, 6, 1);
    // A buffer that is one value short is refused, since reading it as 10 x 10 would run past its
    // end; one that is too long is accepted and gives the usual box.
    std::vector<float> oneShort = map.values;
    oneShort.pop_back();
    std::vector<float> longer = map.values;
    longer.push_back(1);
    EXPECT_TRUE(kDefault.process(oneShort, 10, 10, 10, 10).empty());
    EXPECT_TRUE(kDefault.process({}, 10, 10, 10, 10).empty());
    EXPECT_TRUE(kDefault.process(map.values, 0, 10, 10, 10).empty());
    EXPECT_TRUE(kDefault.process(map.values, 10, -1, 10, 10).empty());
    EXPECT_TRUE(kDefault.process(map.values, 10, 10, 0, 10).empty());
    EXPECT_TRUE(kDefault.process(map.values, 10, 10, 10, -5).empty());
    // 2 to the power 62 times 4 does not fit in 64 bits and could wrap to 0, which would make the
    // buffer look large enough.
    EXPECT_TRUE(kDefault.process(map.values, std::int64_t(1) << 62, 4, 10, 10).empty());
    EXPECT_EQ(kDefault.process(longer, 10, 10, 10, 10).size(), 1u);
}

TEST(PaddleOCRDBPostProcessor, BoxExtremes)
{
    // Each extreme is taken on its own axis, so they may come from different points; a box without
    // points gives 0.
    const PaddleOCRDetectionBox box{{{3, -1}, {-2, 4}, {5, 2}}, 0};
    EXPECT_EQ(box.minX(), -2);
    EXPECT_EQ(box.minY(), -1);
    EXPECT_EQ(box.maxX(), 5);
    EXPECT_EQ(box.maxY(), 4);
    const PaddleOCRDetectionBox empty;
    EXPECT_EQ(empty.minX(), 0);
    EXPECT_EQ(empty.maxY(), 0);
}

TEST(PaddleOCRDBPostProcessor, ReadingOrder)
{
    struct Case {
        const char* name;
        std::vector<PaddleOCRDetectionBox> boxes;
        std::vector<std::size_t> order;  // indexes into boxes
    };
    // The tolerance for sharing a row follows the shorter box but does not fall below 8: boxes 4
    // high still share a row at 8 apart and no longer at 9. In the case with heights 100 and 10,
    // tops 11 apart are two rows although the taller box alone would allow more. In the last case
    // confidence only tells the boxes apart and does not affect the order.
    const Case cases[] = {
        {"tops 4 apart, heights 20: one row, by left edge",
         {rect(50, 100, 60, 120), rect(10, 104, 20, 124)}, {1, 0}},
        {"tops 30 apart: by top", {rect(10, 130, 20, 150), rect(50, 100, 60, 120)}, {1, 0}},
        {"tiny boxes, tops 8 apart: one row", {rect(50, 0, 60, 4), rect(10, 8, 20, 12)}, {1, 0}},
        {"tiny boxes, tops 9 apart: by top", {rect(10, 9, 20, 13), rect(50, 0, 60, 4)}, {1, 0}},
        {"the shorter box sets the tolerance", {rect(50, 0, 60, 100), rect(10, 11, 20, 21)}, {0, 1}},
        {"equal keys keep their order", {rect(0, 0, 5, 5, 0.1f), rect(0, 0, 5, 5, 0.2f), rect(0, 0, 9, 9, 0.3f)},
         {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<PaddleOCRDetectionBox> sorted = c.boxes;
        sortInReadingOrder(sorted);
        std::vector<PaddleOCRDetectionBox> expected;
        for (std::size_t i : c.order) {
            expected.push_back(c.boxes[i]);
        }
        EXPECT_EQ(sorted, expected);
    }
}

TEST(PaddleOCRDBPostProcessor, ReadingOrderOfManyBoxesIsStable)
{
    // Rows 100 apart, several boxes per row, ties included: the rule is a proper order here.
    std::vector<PaddleOCRDetectionBox> boxes;
    for (int row = 0; row < 12; ++row) {
        for (int column = 0; column < 9; ++column) {
            // Tops vary by 0 to 4 within a row, well inside the tolerance, while rows are 100
            // apart.
            const float top = float(row * 100 + (column * 7) % 5);
            const float left = float((column % 6) * 40);  // columns 0..2 and 6..8 share left edges
            // The confidence serves as a unique label: 302 is row 3, column 2. The checks below
            // divide by 100 to get the row back.
            boxes.push_back(rect(left, top, left + 30, top + 20, float(row * 100 + column)));
        }
    }
    // A fixed seed gives the same shuffle on each run with the same standard library.
    std::mt19937 random(7);
    std::shuffle(boxes.begin(), boxes.end(), random);
    // Within a row, equal left edges must stay in shuffled order: remember it.
    std::vector<PaddleOCRDetectionBox> sorted = boxes;
    sortInReadingOrder(sorted);
    for (std::size_t i = 1; i < sorted.size(); ++i) {
        const PaddleOCRDetectionBox& a = sorted[i - 1];
        const PaddleOCRDetectionBox& b = sorted[i];
        const int rowA = int(a.confidence) / 100;
        const int rowB = int(b.confidence) / 100;
        ASSERT_LE(rowA, rowB) << i;
        if (rowA == rowB) {
            ASSERT_LE(a.minX(), b.minX()) << i;
            if (a.minX() == b.minX()) {
                // Searching by equality finds the right box only because every confidence is
                // different.
                const auto position = [&](const PaddleOCRDetectionBox& box) {
                    return std::find(boxes.begin(), boxes.end(), box) - boxes.begin();
                };
                ASSERT_LT(position(a), position(b)) << "stability at " << i;
            }
        }
    }
    EXPECT_TRUE(std::is_permutation(sorted.begin(), sorted.end(), boxes.begin()));

    // A cycle (a before b before c before a) still sorts to a permutation.
    std::vector<PaddleOCRDetectionBox> cycle;
    // Each box is 7 lower and 5 further left than the one before. Neighbours share a row, so the
    // later one goes first by its left edge; boxes two steps apart are 14 apart, so the earlier
    // one goes first by its top. No order satisfies both rules.
    for (int i = 0; i < 40; ++i) {
        const float top = float(i * 7);
        cycle.push_back(rect(float(200 - i * 5), top, float(210 - i * 5), top + 10, float(i)));
    }
    std::vector<PaddleOCRDetectionBox> cycleSorted = cycle;
    // std::sort has undefined behaviour with such a comparison, so all that is asked here is that
    // no box is lost or doubled.
    sortInReadingOrder(cycleSorted);
    EXPECT_TRUE(std::is_permutation(cycleSorted.begin(), cycleSorted.end(), cycle.begin()));
}
