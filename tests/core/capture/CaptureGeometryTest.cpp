/*
 * Checks the rectangle arithmetic behind screen capture: which display a selection belongs to,
 * which part of it is kept, whether a window shows in full, and which window lies under a point.
 * The tests are mostly tables of rectangles in one global space where y grows upwards and displays
 * may have negative origins. Rectangles with negative sizes are standardised before use, and
 * shared edges do not count as overlap. The order of displays and windows in a list matters, as it
 * settles ties and tells front from back.
 */
#include "core/capture/CaptureDisplaySelector.h"
#include "core/capture/CaptureExclusionPlan.h"
#include "core/capture/WindowHitTester.h"
#include "core/capture/WindowVisibility.h"

#include <gtest/gtest.h>

namespace tavrinox {
namespace {

// The expected value is an index into displays, or nullopt when no display shares a positive area
// with rect.
struct BestDisplayCase {
    const char* name;
    Rect rect;
    QList<Rect> displays;
    std::optional<qsizetype> expected;
};

TEST(CaptureDisplaySelector, BestDisplayIndex)
{
    // The order decides ties: a rectangle from x = -50 to 50 covers 5000 units of each display and
    // goes to index 0. Moved to start at -10, it has 1000 on the left and 9000 on the main one, so
    // index 1 wins.
    const QList<Rect> leftAndMain{Rect(-1000, 0, 1000, 800), Rect(0, 0, 1440, 900)};
    const BestDisplayCase cases[] = {
        {"inside the second", Rect(0, 0, 100, 100), leftAndMain, 1},
        {"equal overlap keeps the first", Rect(-50, 0, 100, 100), leftAndMain, 0},
        {"negative width standardised", Rect(50, 0, -100, 100), leftAndMain, 0},
        {"larger overlap wins", Rect(-10, 0, 100, 100), leftAndMain, 1},
        {"edge contact only", Rect(1440, 0, 100, 100), leftAndMain, std::nullopt},
        {"touching no display", Rect(5000, 5000, 10, 10), leftAndMain, std::nullopt},
        {"zero width", Rect(10, 10, 0, 100), leftAndMain, std::nullopt},
        {"empty list", Rect(0, 0, 10, 10), {}, std::nullopt},
        {"null rectangle", Rect::null(), leftAndMain, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CaptureDisplaySelector::bestDisplayIndex(c.rect, c.displays), c.expected) << c.name;
    }
}

TEST(WindowVisibility, ShowsInFullOnlyOnOneDisplayAndUncovered)
{
    const QList<Rect> twoDisplays{Rect(0, 0, 1920, 1080), Rect(1920, 0, 1920, 1080)};
    // Spans x 500 to 820 and y 300 to 540. A window in front that starts at x = 820 merely touches
    // it, while one at (810, 530) hides a 10 by 10 corner.
    const Rect window(500, 300, 320, 240);
    struct Case {
        const char* name;
        Rect frame;
        QList<Rect> inFront;
        bool expected;
    } cases[] = {
        {"alone on a display", window, {}, true},
        {"a window in front elsewhere", window, {Rect(0, 0, 100, 100)}, true},
        {"a window in front touching its edge", window, {Rect(820, 300, 100, 100)}, true},
        {"a window in front over a corner", window, {Rect(810, 530, 100, 100)}, false},
        {"a small window in front inside it", window, {Rect(600, 400, 20, 10)}, false},
        {"on the second display", Rect(2000, 100, 300, 200), {}, true},
        {"across the seam", Rect(1800, 100, 300, 200), {}, false},
        {"partly off every display", Rect(-20, 100, 300, 200), {}, false},
        {"filling a display exactly", Rect(0, 0, 1920, 1080), {}, true},
        {"negative size standardised", Rect(820, 540, -320, -240), {}, true},
        {"empty", Rect(500, 300, 0, 240), {}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WindowVisibility::showsInFull(c.frame, c.inFront, twoDisplays), c.expected) << c.name;
    }
    // With no displays there is nothing to contain the window, so even an uncovered one is not
    // shown in full.
    EXPECT_FALSE(WindowVisibility::showsInFull(window, {}, {}));
}

TEST(CaptureDisplaySelector, KeptPartIsTheShareOnTheBestDisplay)
{
    // The second display sits above the first. A selection from y = 1060 to 1160 has 20 units
    // below the seam at 1080 and 80 above it, so the upper 80 are kept.
    const QList<Rect> primaryAndAbove{Rect(0, 0, 1920, 1080), Rect(0, 1080, 1920, 1080)};
    struct Case {
        const char* name;
        Rect rect;
        // The kept part stays in global coordinates, unlike the result of localRect, which is
        // relative to the display.
        std::optional<Rect> expected;
    } cases[] = {
        {"on one display", Rect(100, 100, 200, 100), Rect(100, 100, 200, 100)},
        {"more above", Rect(100, 1060, 200, 100), Rect(100, 1080, 200, 80)},
        {"more below", Rect(100, 1000, 200, 100), Rect(100, 1000, 200, 80)},
        {"partly off every display", Rect(-50, 100, 100, 100), Rect(0, 100, 50, 100)},
        {"on none", Rect(3000, 100, 10, 10), std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<Rect> kept = CaptureDisplaySelector::keptPart(c.rect, primaryAndAbove);
        EXPECT_EQ(kept.has_value(), c.expected.has_value()) << c.name;
        // A failed EXPECT lets the test continue, so both optionals are checked again before they
        // are dereferenced.
        if (kept && c.expected) {
            EXPECT_TRUE(kept->equalTo(*c.expected)) << c.name;
        }
    }
}

TEST(CaptureDisplaySelector, LocalRect)
{
    struct Case {
        Rect rect, display, expected;
    } cases[] = {
        {Rect(100, 50, 200, 200), Rect(0, 0, 250, 150), Rect(100, 50, 150, 100)},
        {Rect(100, 50, 200, 200), Rect(100, 0, 1000, 1000), Rect(0, 50, 200, 200)},
        {Rect(300, 250, -200, -200), Rect(100, 0, 1000, 1000), Rect(0, 50, 200, 200)},
        {Rect(-1900, 1090, 100, 20), Rect(-1920, 1080, 1920, 1080), Rect(20, 10, 100, 20)},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(CaptureDisplaySelector::localRect(c.rect, c.display).equalTo(c.expected));
    }
    // Without an overlap the result is a null rectangle, which callers can tell from a real
    // position at the origin.
    EXPECT_TRUE(CaptureDisplaySelector::localRect(Rect(0, 0, 10, 10), Rect(20, 20, 5, 5)).isNull());
}

TEST(CaptureExclusionPlan, OverlayWindowsKeepOrderAndApplication)
{
    const auto plan = CaptureExclusionPlan::overlayWindows({12, 7});
    EXPECT_EQ(plan.excludedWindowIDs(), (QList<std::uint32_t>{12, 7}));
    EXPECT_FALSE(plan.excludesCurrentApplication());
    EXPECT_EQ(plan, CaptureExclusionPlan::overlayWindows({12, 7}));
    // Equality compares the IDs in sequence, so the same windows in another order make a different
    // plan.
    EXPECT_FALSE(plan == CaptureExclusionPlan::overlayWindows({7, 12}));
}

TEST(WindowCandidate, StandardisesFrameAndComparesAllFields)
{
    // The constructor turns the negative size into a positive one by moving the origin: 100 - 50 =
    // 50 and 100 - 20 = 80. Frames given either way therefore compare equal.
    const WindowCandidate a(5, Rect(100, 100, -50, -20), "Doc", "Editor", 42);
    EXPECT_EQ(a.appKitFrame, Rect(50, 80, 50, 20));
    EXPECT_EQ(a, WindowCandidate(5, Rect(50, 80, 50, 20), "Doc", "Editor", 42));
    EXPECT_NE(a, WindowCandidate(5, Rect(50, 80, 50, 20), "Doc", "Editor", 43));
    // Titles are compared exactly; a trailing space is enough to make two candidates differ.
    EXPECT_NE(a, WindowCandidate(5, Rect(50, 80, 50, 20), "Doc ", "Editor", 42));
    EXPECT_NE(a, WindowCandidate(6, Rect(50, 80, 50, 20), "Doc", "Editor", 42));
}

TEST(WindowHitTester, FrontToBackWithMinimumSize)
{
    const WindowCandidate tooltip(1, Rect(100, 100, 30, 200), "", "Tips", 1);
    const WindowCandidate document(2, Rect(0, 0, 400, 300), "Report", "Editor", 2);
    const WindowCandidate behind(3, Rect(0, 0, 1000, 1000), "Desktop", "Finder", 3);
    // Listed from front to back: the first window that contains the point and is large enough
    // wins.
    const QList<WindowCandidate> list{tooltip, document, behind};
    // One short side is enough to skip a window: the tooltip is 200 high but just 30 wide, so a
    // point on it falls through to the document.
    const Size minimum{40, 40};

    struct Case {
        const char* name;
        Point point;
        std::optional<std::uint32_t> expected;
    } cases[] = {
        {"small tooltip skipped", {110, 150}, 2},
        {"minimum corner inclusive", {0, 0}, 2},
        {"right edge exclusive", {400, 10}, 3},
        {"top edge exclusive", {10, 300}, 3},
        {"outside all", {-1, 5}, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto hit = WindowHitTester::hitTest(c.point, list, minimum);
        EXPECT_EQ(hit ? std::optional<std::uint32_t>(hit->id) : std::nullopt, c.expected) << c.name;
    }
    // A minimum of zero filters nothing out, so the same point now finds the tooltip in front.
    EXPECT_EQ(WindowHitTester::hitTest({110, 150}, list, Size{0, 0})->id, 1u);
    EXPECT_FALSE(WindowHitTester::hitTest({1, 1}, {}, minimum).has_value());
}

} // namespace
} // namespace tavrinox
