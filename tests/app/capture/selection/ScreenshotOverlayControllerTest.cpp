/*
 * Drives the overlay controller through whole picks with a fake capture provider and a fake hotkey
 * registrar, so no real screen content or global key is involved. A test starts a pick as a
 * background task, sends mouse events to the panel's view or Escape to the registrar, then waits
 * for the task before it reads a value or an error. An answered pick leaves its panels up until
 * dismissIfIdle, cancelActiveSession or Escape; a cancelled one takes them down. The window tests
 * add a window list to the same fixture.
 */
#include "app/capture/selection/ScreenshotOverlayController.h"

#include "core/shortcuts/KeyCode.h"
#include "platform/fake/FakeGlobalHotkeyRegistrar.h"
#include "platform/fake/FakeScreenCaptureProvider.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include "tests/support/AwaitTask.h"
#include "tests/support/BackgroundTask.h"
#include "tests/support/GeometryPrinters.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/Eventually.h"

namespace tavrinox {
namespace {


// One screen at the origin with scale 1, so view points, capture coordinates and snapshot pixels
// agree, and a rectangle's window-system y is height minus its lower edge.
class ScreenshotOverlayControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QScreen* screen = QGuiApplication::primaryScreen();
        ASSERT_NE(screen, nullptr);
        const QRect g = screen->geometry();
        provider->screenList = {WindowSystemScreen{5, Rect(0, 0, g.width(), g.height()), 1}};
        // Ties the Qt screen to display 5, the id that the screen list and the frozen snapshot
        // also carry.
        provider->screenDisplayIDs.insert(screen->name(), 5);
        snapshot = QImage(g.size(), QImage::Format_RGBA8888_Premultiplied);
        snapshot.fill(QColor(40, 120, 200));
        frozen.snapshots = {FrozenScreenSnapshot{5, Rect(0, 0, g.width(), g.height()), Rect(0, 0, g.width(), g.height()),
                                                 snapshot}};
        height = g.height();
    }

    // Null when there is no such panel, so a test that dereferences the result needs an open pick.
    ScreenshotOverlayView* view(int index = 0)
    {
        return controller.windows().size() > index ? controller.windows()[index]->contentView() : nullptr;
    }

    // The move is built by hand to say that the left button is held but did not cause the event.
    // sendEvent delivers it at once, so it arrives before the release.
    void dragOn(ScreenshotOverlayView* v, QPoint from, QPoint to)
    {
        QTest::mousePress(v, Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, QPointF(to), v->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(v, &move);
        QTest::mouseRelease(v, Qt::LeftButton, {}, to);
    }

    // No button is held, which makes this a hover and not a drag.
    void hoverOn(ScreenshotOverlayView* v, QPoint at)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), v->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton, {});
        QCoreApplication::sendEvent(v, &move);
    }

    // Takes the global hotkey route and not a key event to the view, so it does not depend on
    // which widget has the focus.
    void pressEscape() { registrar.press(KeyCode::escape, 0); }

    std::shared_ptr<FakeScreenCaptureProvider> provider = std::make_shared<FakeScreenCaptureProvider>();
    FakeGlobalHotkeyRegistrar registrar;
    // Members are initialised in order of declaration, so the provider and the registrar must stay
    // above the controller built from them. It is also destroyed before them.
    ScreenshotOverlayController controller{provider, registrar};
    QImage snapshot;
    FrozenScreenCapture frozen;
    int height = 0;
    const AppStrings strings{AppLanguage::english};
};

TEST_F(ScreenshotOverlayControllerTest, RegionDragAnswersOnceAndLeavesTheAnswerOnScreen)
{
    test::BackgroundTask<RegionSelection> pick(controller.selectRegion(strings, frozen));
    ASSERT_EQ(controller.windows().size(), 1);
    ScreenshotOverlayWindow* panel = controller.windows()[0];
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(view()->snapshot(), snapshot);
    EXPECT_TRUE(controller.escapeKeyMonitor().isStarted());

    // Dragged up and to the left, the rectangle still starts at its top-left corner (100, 100).
    // Its lower edge is 100 + 150 = 250, so in window-system coordinates it begins at height -
    // 250.
    dragOn(view(), QPoint(300, 250), QPoint(100, 100));
    ASSERT_TRUE(test::waitUntil([&] { return pick.done(); }));
    ASSERT_TRUE(pick.value());
    EXPECT_TRUE(pick.value()->appKitRect.equalTo(Rect(100, height - 250, 200, 150)));
    EXPECT_TRUE(pick.value()->captureRect.equalTo(Rect(100, 100, 200, 150)));
    // The panel is still on screen when the answer arrives, so its own window number travels along
    // among the excluded ones.
    EXPECT_EQ(pick.value()->excludedWindowIDs, QList<std::uint32_t>{panel->windowNumber()});

    // Answered: the panel stays, frozen, ignoring the mouse, until the flow is done with it.
    EXPECT_TRUE(panel->isVisible());
    ASSERT_TRUE(view()->frozenSelection());
    EXPECT_TRUE(view()->frozenSelection()->equalTo(Rect(100, 100, 200, 150)));
    EXPECT_TRUE(view()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(controller.activePresentationID());

    // Takes the answered panel down and gives Escape back. The panel pointer is read afterwards,
    // so the widget has to outlive its place in windows().
    controller.dismissIfIdle();
    EXPECT_TRUE(controller.windows().isEmpty());
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(controller.activePresentationID());
    EXPECT_FALSE(controller.escapeKeyMonitor().isStarted());
    EXPECT_TRUE(registrar.acquired().isEmpty());
}

TEST_F(ScreenshotOverlayControllerTest, RegionsUnderFourByFourPointsCancel)
{
    // From (50, 50) to (53, 90) is 3 x 40: one side under 4 is enough to cancel. 54 - 50 = 4 is
    // the smallest side that answers.
    struct Case {
        const char* name;
        QPoint to;
        bool answers;
    } cases[] = {
        {"click", {50, 50}, false},
        {"3 wide", {53, 90}, false},
        {"3 high", {90, 53}, false},
        {"4 x 4", {54, 54}, true},
    };
    for (const Case& c : cases) {
        test::BackgroundTask<RegionSelection> pick(controller.selectRegion(strings, frozen));
        dragOn(view(), QPoint(50, 50), c.to);
        ASSERT_TRUE(test::waitUntil([&] { return pick.done(); })) << c.name;
        EXPECT_EQ(bool(pick.value()), c.answers) << c.name;
        EXPECT_EQ(pick.failedWith<ScreenshotOverlayError>(), !c.answers) << c.name;
        EXPECT_EQ(controller.windows().isEmpty(), !c.answers) << c.name;
        // An answered round leaves its panel up; closing it here lets the next case start with
        // none. After a cancelled round there is nothing left to close.
        controller.dismissIfIdle();
    }
}

TEST_F(ScreenshotOverlayControllerTest, EscapeCancelsExactlyOnceAndReleasesTheKey)
{
    test::BackgroundTask<RegionSelection> pick(controller.selectRegion(strings, frozen));
    EXPECT_FALSE(registrar.acquired().isEmpty());
    pressEscape();
    // The second press finds the pick already cancelled and must change nothing.
    pressEscape();
    ASSERT_TRUE(test::waitUntil([&] { return pick.done(); }));
    EXPECT_TRUE(pick.failedWith<ScreenshotOverlayError>());
    EXPECT_TRUE(controller.windows().isEmpty());
    EXPECT_FALSE(controller.activePresentationID());
    EXPECT_TRUE(registrar.acquired().isEmpty());
}

TEST_F(ScreenshotOverlayControllerTest, NewerPickDisplacesTheOlderOneAndReusesThePanels)
{
    test::BackgroundTask<RegionSelection> first(controller.selectRegion(strings, frozen));
    // Pointer and window number are kept from the first pick, to tell a reused panel from a new
    // one of the same size.
    ScreenshotOverlayWindow* panel = controller.windows()[0];
    const std::uint32_t number = panel->windowNumber();
    test::BackgroundTask<RegionSelection> second(controller.selectRegion(strings, frozen));
    ASSERT_TRUE(test::waitUntil([&] { return first.done(); }));
    // Being displaced ends a pick with the same error type as a cancel, so the older caller is not
    // left waiting.
    EXPECT_TRUE(first.failedWith<ScreenshotOverlayError>());
    EXPECT_FALSE(second.done());
    ASSERT_EQ(controller.windows().size(), 1);
    EXPECT_EQ(controller.windows()[0], panel);
    EXPECT_EQ(panel->windowNumber(), number);
    EXPECT_TRUE(panel->isVisible());

    // An old flow finishing meanwhile leaves the newer pick alone.
    controller.dismissIfIdle();
    ASSERT_EQ(controller.windows().size(), 1);

    // The reused panel must now feed the second pick: (10, 10) to (60, 40) gives 50 x 30.
    dragOn(view(), QPoint(10, 10), QPoint(60, 40));
    ASSERT_TRUE(test::waitUntil([&] { return second.done(); }));
    ASSERT_TRUE(second.value());
    EXPECT_TRUE(second.value()->captureRect.equalTo(Rect(10, 10, 50, 30)));
}

TEST_F(ScreenshotOverlayControllerTest, PreparedPanelsServeTheFirstPickWithoutShowingBefore)
{
    controller.preparePanels();
    EXPECT_TRUE(controller.windows().isEmpty());
    // topLevelWidgets lists hidden widgets too. It is taken before the pick, so finding the pick's
    // panel in it shows that the panel existed by then, although windows() was still empty.
    const auto prepared = QApplication::topLevelWidgets();
    test::BackgroundTask<RegionSelection> pick(controller.selectRegion(strings, frozen));
    ASSERT_EQ(controller.windows().size(), 1);
    EXPECT_TRUE(prepared.contains(controller.windows()[0]));
    // Ends the pick, so that no task is left waiting when the fixture goes.
    controller.cancelActiveSession();
    ASSERT_TRUE(test::waitUntil([&] { return pick.done(); }));
}

TEST_F(ScreenshotOverlayControllerTest, CancelActiveSessionEndsThePickAndRemovesThePanels)
{
    // Without a frozen capture the pick still opens its panel, with a null snapshot.
    test::BackgroundTask<RegionSelection> pick(controller.selectRegion(strings, std::nullopt));
    EXPECT_TRUE(view()->snapshot().isNull());
    controller.cancelActiveSession();
    // The panels are gone when the call returns; the task may finish later, hence the wait after
    // it.
    EXPECT_TRUE(controller.windows().isEmpty());
    ASSERT_TRUE(test::waitUntil([&] { return pick.done(); }));
    EXPECT_TRUE(pick.failedWith<ScreenshotOverlayError>());
    controller.cancelActiveSession();  // nothing open: harmless
}

// Of the four windows the first belongs to this process and the third is 30 x 30, under the
// 40-point minimum, which leaves 41 and 43 to offer.
class WindowPick : public ScreenshotOverlayControllerTest {
protected:
    void SetUp() override
    {
        // The base set-up is still needed: it installs the screen against which the windows are
        // flipped.
        ScreenshotOverlayControllerTest::SetUp();
        const auto own = std::int32_t(QCoreApplication::applicationPid());
        // Capture coordinates, front to back.
        provider->content.windows = {
            CaptureWindow{40, Rect(0, 0, 800, 30), "Our panel", "Tavrinox", own},
            CaptureWindow{41, Rect(100, 100, 200, 150), "Editor", "", 301},
            CaptureWindow{42, Rect(150, 120, 30, 30), "Small", "Tool", 302},
            CaptureWindow{43, Rect(50, 50, 500, 400), "Browser", "Web", 303},
        };
    }
};

TEST_F(WindowPick, OffersOtherProgramsWindowsFlippedIntoWindowSystemCoordinates)
{
    const QList<WindowCandidate> candidates = controller.windowCandidates(std::nullopt);
    ASSERT_EQ(candidates.size(), 2);
    // 100 + 150 = 250 and 50 + 400 = 450 are the lower edges measured from the top. The
    // front-to-back order survives the filtering.
    EXPECT_EQ(candidates[0], WindowCandidate(41, Rect(100, height - 250, 200, 150), "Editor", "Unknown", 301));
    EXPECT_EQ(candidates[1], WindowCandidate(43, Rect(50, height - 450, 500, 400), "Browser", "Web", 303));

    // A failing window list gives no candidates instead of an error. The frozen capture carries no
    // list of its own here, so it ends the same way.
    provider->shareableContentError = QStringLiteral("no window list");
    EXPECT_TRUE(controller.windowCandidates(std::nullopt).isEmpty());
    EXPECT_TRUE(controller.windowCandidates(frozen).isEmpty());
}

TEST_F(WindowPick, OffersTheWindowsListedWithTheFrozenScreen)
{
    // The layer's list has changed since the freeze; the pick offers what the frozen screen shows.
    frozen.windows = QList<CaptureWindow>{CaptureWindow{44, Rect(10, 20, 300, 200), "Terminal", "Term", 304}};
    // With the provider failing, window 44 can come from nowhere but the frozen capture. Its lower
    // edge is 20 + 200 = 220.
    provider->shareableContentError = QStringLiteral("no window list");
    EXPECT_EQ(controller.windowCandidates(frozen),
              (QList<WindowCandidate>{WindowCandidate(44, Rect(10, height - 220, 300, 200), "Terminal", "Term", 304)}));
}

TEST_F(WindowPick, ClickOnTheHoveredWindowAnswersWithIt)
{
    int pendingCancels = 0;
    test::BackgroundTask<WindowCandidate> pick(controller.selectWindow(strings, frozen, [&] { ++pendingCancels; }));
    ASSERT_EQ(view()->candidates().size(), 2);
    // The hover comes first because the click takes the hovered window. The point lies in 42, 41
    // and 43, and 42 is too small to be offered.
    hoverOn(view(), QPoint(160, 130));  // over the small one: the editor behind it
    ASSERT_TRUE(controller.selectedWindow());
    EXPECT_EQ(controller.selectedWindow()->id, 41u);
    EXPECT_TRUE(view()->currentSelectionRect()->equalTo(Rect(100, 100, 200, 150)));
    QTest::mouseClick(view(), Qt::LeftButton, {}, QPoint(160, 130));
    ASSERT_TRUE(test::waitUntil([&] { return pick.done(); }));
    ASSERT_TRUE(pick.value());
    EXPECT_EQ(pick.value()->id, 41u);
    EXPECT_TRUE(view()->frozenSelection()->equalTo(Rect(100, 100, 200, 150)));

    // Escape while the flow still captures the window: its pending cancellation runs once.
    pressEscape();
    ASSERT_TRUE(test::waitUntil([&] { return controller.windows().isEmpty(); }));
    pressEscape();
    // One round of events gives a repeated cancellation its chance to run before the count is
    // read.
    QCoreApplication::processEvents();
    EXPECT_EQ(pendingCancels, 1);
}

TEST_F(WindowPick, CancelActiveSessionAfterTheChoiceDropsThePendingCancellation)
{
    int pendingCancels = 0;
    test::BackgroundTask<WindowCandidate> pick(controller.selectWindow(strings, frozen, [&] { ++pendingCancels; }));
    // Right of the editor, which ends at x = 300, and inside the browser, which reaches (550,
    // 450).
    hoverOn(view(), QPoint(400, 400));
    QTest::mouseClick(view(), Qt::LeftButton, {}, QPoint(400, 400));
    ASSERT_TRUE(test::waitUntil([&] { return pick.done(); }));
    EXPECT_EQ(pick.value()->id, 43u);
    // Unlike Escape, this drops the pending callback without running it, so the later key press
    // has nothing to trigger.
    controller.cancelActiveSession();
    EXPECT_TRUE(controller.windows().isEmpty());
    pressEscape();
    QCoreApplication::processEvents();
    EXPECT_EQ(pendingCancels, 0);
}

} // namespace
} // namespace tavrinox
