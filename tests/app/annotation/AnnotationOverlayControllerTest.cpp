/*
 * Drives the overlay controller through whole editing sessions on two made-up screens, with a
 * picker that answers from a timer. A session starts with edit(), which opens the windows before
 * it returns its task. The test then looks at the windows and their models, ends the session by
 * finishing, cancelling, pressing Escape or removing a screen, and waits for the task to get the
 * result or the exception. Callbacks handed to the controller refer back to the fixture, so a test
 * changes screens or picker answers simply by changing the fixture's fields.
 */
#include "app/annotation/AnnotationOverlayController.h"
#include "tests/support/AwaitTask.h"
#include "tests/support/GeometryPrinters.h"

#include <QPointer>

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <QCoro/QCoroSignal>

#include "core/color/ColorSampler.h"

using namespace tavrinox;
using test::awaitTask;

namespace {

// Both the controller's cancellation and the picker's failure use this type, so a test can tell a
// cancelled session from an AnnotationOverlayError.
struct Cancelled : std::exception {};

AnnotationOverlayScreen screen(Rect frame, std::uint32_t displayID, QRect geometry)
{
    WindowSystemScreen ws;
    ws.frame = frame;
    ws.displayID = displayID;
    return {ws, geometry};
}

// Two 400 x 300 screens side by side.
QList<AnnotationOverlayScreen> twoScreens()
{
    return {screen(Rect(0, 0, 400, 300), 1, QRect(0, 0, 400, 300)),
            screen(Rect(400, 0, 400, 300), 2, QRect(400, 0, 400, 300))};
}

// Answers a pick when told to, or fails it when cancelled.
class FakeColorPicker final : public AnnotationColorPicking {
public:
    // The wait on the timer suspends the pick, so the caller gets control back while the pick is
    // still running and a test can look at the hidden windows.
    QCoro::Task<ColorSample> selectColor(ColorEncoding, AppStrings, std::optional<FrozenScreenCapture>) override
    {
        ++picks;
        running = true;
        cancelled = false;
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(20);
        co_await qCoro(&timer, &QTimer::timeout);
        running = false;
        // A cancellation is noticed here, when the 20 ms are over, and not at the moment it is
        // asked for. The failure flag isn't reset, so later picks fail too until a test clears it.
        if (cancelled || failNextPick) {
            throw Cancelled();
        }
        co_return ColorSample(answer);  // a copy: the member stays for the checks
    }
    // With no pick running this changes nothing; a cancellation already noted stays noted until
    // the next pick starts.
    void cancelActiveSession() override { cancelled = cancelled || running; }

    ColorSample answer = ColorSampler::sample(RGBColor::make(0, 1, 0, 1), ColorEncoding::sRGB, ColorSampler::defaultNames());
    bool running = false;
    bool cancelled = false;
    bool failNextPick = false;
    int picks = 0;
};

// The controller is declared last because its environment uses the fields above it. They are built
// before it and destroyed after it. The callbacks hold this object's address, so it must stay
// where it was built.
struct Controller {
    QList<AnnotationOverlayScreen> screens = twoScreens();
    int dismissals = 0;
    std::shared_ptr<FakeColorPicker> picker = std::make_shared<FakeColorPicker>();
    // The screens are read through the callback at the time of the call, so a list changed after
    // construction still counts.
    AnnotationOverlayController controller{AnnotationOverlayController::Environment{
        [this] { return screens; }, [] { return std::make_exception_ptr(Cancelled()); }, nullptr,
        [this](const QList<QWidget*>& windows, bool) {
            // Counts calls, not windows: closing two windows together adds one.
            ++dismissals;
            for (QWidget* w : windows) {
                w->hide();
            }
        },
        picker}};
};

AnnotationEditRequest request(Rect selection)
{
    AnnotationEditRequest r;
    r.selectionRect = selection;
    r.sourceName = QStringLiteral("region");
    r.isSelectionEditable = true;
    r.image = QImage(240, 100, QImage::Format_ARGB32_Premultiplied);
    r.initialAnnotations = {ScreenshotAnnotation::rectangle(Rect(1, 1, 5, 5), AnnotationStyle::text)};
    FrozenScreenCapture frozen;
    // The ids match those of twoScreens(), and each display has its own colour, so one pixel tells
    // which snapshot a window was given.
    for (std::uint32_t id : {1u, 2u}) {
        FrozenScreenSnapshot s;
        s.displayID = id;
        s.image = QImage(400, 300, QImage::Format_ARGB32_Premultiplied);
        s.image.fill(id == 1 ? Qt::darkGreen : Qt::darkBlue);
        frozen.snapshots.append(s);
    }
    r.frozenCapture = frozen;
    return r;
}

} // namespace

TEST(AnnotationOverlayController, PrimaryScreenHoldsTheLargestPartOfTheSelection)
{
    struct Case { const char* name; Rect selection; std::optional<qsizetype> expected; };
    // The first selection runs from x 320 to 520: 80 points lie on the first screen and 120 on the
    // second, so index 1 wins. The last runs from 300 to 500, 100 points on either side, and the
    // tie goes to the lower index.
    const Case cases[] = {
        {"60% on the second", Rect(320, 100, 200, 50), 1},
        {"touches none", Rect(5000, 5000, 10, 10), 0},
        {"equal parts", Rect(300, 100, 200, 50), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AnnotationOverlayController::primaryScreenIndex(twoScreens(), c.selection), c.expected) << c.name;
    }
    // Without screens there is no index at all, unlike a selection that touches none, which falls
    // back to 0.
    EXPECT_FALSE(AnnotationOverlayController::primaryScreenIndex({}, Rect(0, 0, 1, 1)));
}

TEST(AnnotationOverlayController, OnlyThePrimaryScreenTakesInputAndTheCapture)
{
    Controller c;
    QCoro::Task<AnnotationOverlayResult> task = c.controller.edit(request(Rect(320, 100, 200, 50)));
    const QList<AnnotationOverlayWindow*> windows = c.controller.windows();
    ASSERT_EQ(windows.size(), 2);
    AnnotationEditorModel& first = windows[0]->model();
    AnnotationEditorModel& second = windows[1]->model();
    EXPECT_FALSE(windows[0]->acceptsInput());
    EXPECT_TRUE(windows[0]->testAttribute(Qt::WA_TransparentForMouseEvents));
    // The other window gets no image, annotations or keyboard, yet it still receives the snapshot
    // of its own display.
    EXPECT_TRUE(first.inputs().image.isNull());
    EXPECT_FALSE(first.inputs().acceptsKeyboardCommands);
    EXPECT_FALSE(first.inputs().isSelectionEditable);
    EXPECT_TRUE(first.annotations().isEmpty());
    EXPECT_EQ(first.inputs().screenSnapshot.pixelColor(0, 0), QColor(Qt::darkGreen));
    EXPECT_TRUE(windows[1]->acceptsInput());
    EXPECT_FALSE(second.inputs().image.isNull());
    EXPECT_TRUE(second.inputs().acceptsKeyboardCommands);
    // An editable selection starts in adjust mode, even with an annotation already present.
    EXPECT_EQ(second.interactionMode(), AnnotationInteractionMode::adjustSelection);
    EXPECT_EQ(second.annotations().size(), 1);
    EXPECT_EQ(second.inputs().screenSnapshot.pixelColor(0, 0), QColor(Qt::darkBlue));
    EXPECT_EQ(c.controller.activeSourceName(), QStringLiteral("region"));

    second.finish(AnnotationEditorModel::Output::copy);
    second.finish(AnnotationEditorModel::Output::copy);  // the session is gone: nothing
    const AnnotationOverlayResult result = awaitTask(std::move(task));
    EXPECT_EQ(result.kind, AnnotationOverlayResult::Kind::copy);
    // The selection from 320 to 520 is cut at the second screen's left edge, 400, which leaves a
    // width of 120.
    EXPECT_EQ(result.output.selectionRect, Rect(400, 100, 120, 50));  // the part on its screen
    EXPECT_EQ(result.output.drawing.annotations.size(), 1u);
    EXPECT_TRUE(c.controller.windows().isEmpty());
    EXPECT_FALSE(c.controller.activeSourceName());
    EXPECT_EQ(c.dismissals, 1);
}

TEST(AnnotationOverlayController, EscapeCancelsAndANewEditReplacesTheWaitingOne)
{
    Controller c;
    QCoro::Task<AnnotationOverlayResult> first = c.controller.edit(request(Rect(10, 10, 100, 100)));
    // Starting the second edit cancels the first, whose task must still be awaited to see the
    // exception.
    QCoro::Task<AnnotationOverlayResult> second = c.controller.edit(request(Rect(10, 10, 100, 100)));
    EXPECT_THROW(awaitTask(std::move(first)), Cancelled);
    // Two windows and not four: those of the replaced session have left the list.
    ASSERT_EQ(c.controller.windows().size(), 2);

    // Escape in adjust mode ends the editor.
    c.controller.keyboardCoordinator().post(AnnotationOverlayKeyCommand::of(AnnotationOverlayKeyCommand::Kind::escape));
    EXPECT_THROW(awaitTask(std::move(second)), Cancelled);
    EXPECT_TRUE(c.controller.windows().isEmpty());
    EXPECT_FALSE(c.controller.keyboardCoordinator().isTextEditing());
}

TEST(AnnotationOverlayController, NoScreenFailsAtOnce)
{
    Controller c;
    c.screens.clear();
    // The error differs from Cancelled, so a caller can tell a missing screen from a user who gave
    // up.
    EXPECT_THROW(awaitTask(c.controller.edit(request(Rect(0, 0, 10, 10)))), AnnotationOverlayError);
    EXPECT_FALSE(c.controller.sessions().activeSession());
}

TEST(AnnotationOverlayController, ClosingFromOutsideKeepsTheSessionWaiting)
{
    Controller c;
    QCoro::Task<AnnotationOverlayResult> task = c.controller.edit(request(Rect(10, 10, 100, 100)));
    c.controller.closeWindows(false);
    EXPECT_TRUE(c.controller.windows().isEmpty());
    EXPECT_TRUE(c.controller.sessions().activeSession());
    // Closing the windows doesn't complete the task, so the session has to be cancelled before the
    // wait below can end.
    c.controller.sessions().cancelActiveSession();
    EXPECT_THROW(awaitTask(std::move(task)), Cancelled);
}

// The windows of an editor that closed wait for their deletion a little (the dismissal's fade);
// a controller that goes meanwhile, as at the program's end, takes them with it.
TEST(AnnotationOverlayController, ClosedWindowsGoWithTheController)
{
    // A QPointer becomes null when its object is destroyed. The list lives outside the block so
    // that it can be checked after the controller is gone.
    QList<QPointer<AnnotationOverlayWindow>> windows;
    {
        Controller c;
        QCoro::Task<AnnotationOverlayResult> task = c.controller.edit(request(Rect(10, 10, 100, 100)));
        for (AnnotationOverlayWindow* window : c.controller.windows()) {
            windows.append(window);
        }
        // An empty list would let the final loop pass without checking anything.
        ASSERT_EQ(windows.size(), 2);
        c.controller.sessions().cancelActiveSession();
        EXPECT_THROW(awaitTask(std::move(task)), Cancelled);
    }
    for (const QPointer<AnnotationOverlayWindow>& window : windows) {
        EXPECT_TRUE(window.isNull());
    }
}

TEST(AnnotationOverlayController, ARemovedMonitorEndsTheSessionAsACancellation)
{
    Controller c;
    QCoro::Task<AnnotationOverlayResult> task = c.controller.edit(request(Rect(10, 10, 100, 100)));
    ASSERT_EQ(c.controller.windows().size(), 2);
    // The signal is emitted by hand; the screen named in it remains in place.
    emit qApp->screenRemoved(QGuiApplication::primaryScreen());
    EXPECT_THROW(awaitTask(std::move(task)), Cancelled);
    EXPECT_TRUE(c.controller.windows().isEmpty());
}

TEST(AnnotationOverlayController, APickFromTheScreenHidesThePanelsAndBringsThemBack)
{
    Controller c;
    std::vector<ColorSample> picked;
    AnnotationEditRequest r = request(Rect(10, 10, 100, 100));
    r.onColorSamplePicked = [&](const ColorSample& s) { picked.push_back(s); };
    QCoro::Task<AnnotationOverlayResult> task = c.controller.edit(r);
    const QList<AnnotationOverlayWindow*> windows = c.controller.windows();
    // The selection lies wholly on the first screen, so window 0 is the primary one.
    AnnotationEditorModel& primary = windows[0]->model();

    primary.startColorSampling();
    primary.startColorSampling();  // one pick at a time
    EXPECT_TRUE(primary.isSamplingAnnotationColor());
    EXPECT_FALSE(windows[0]->isVisible());
    EXPECT_FALSE(windows[1]->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !primary.isSamplingAnnotationColor(); }, 2000));
    EXPECT_EQ(c.picker->picks, 1);
    EXPECT_TRUE(windows[0]->isVisible());
    EXPECT_TRUE(windows[1]->isVisible());
    EXPECT_EQ(primary.colorSelection().sample(), c.picker->answer);
    ASSERT_FALSE(primary.colorSelection().recentSamples().isEmpty());
    EXPECT_EQ(primary.colorSelection().recentSamples().first(), c.picker->answer);
    ASSERT_EQ(picked.size(), 1u);

    // A cancelled pick changes nothing, and the panels come back all the same.
    c.picker->failNextPick = true;
    const ColorSample before = primary.colorSelection().sample();
    // White replaces the green of the first pick, because a failed pick that wrongly applied its
    // answer would otherwise go unseen.
    primary.colorSelection().select(ColorSampler::sample(RGBColor::make(1, 1, 1, 1), ColorEncoding::sRGB,
                                                         ColorSampler::defaultNames()));
    const ColorSample chosen = primary.colorSelection().sample();
    primary.startColorSampling();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !primary.isSamplingAnnotationColor(); }, 2000));
    EXPECT_EQ(primary.colorSelection().sample(), chosen);
    EXPECT_NE(chosen, before);
    EXPECT_TRUE(windows[0]->isVisible());
    // Neither the direct choice nor the failed pick reached the callback, so the count is still
    // that of the first pick.
    EXPECT_EQ(picked.size(), 1u);

    c.controller.keyboardCoordinator().post(AnnotationOverlayKeyCommand::of(AnnotationOverlayKeyCommand::Kind::escape));
    EXPECT_THROW(awaitTask(std::move(task)), Cancelled);
}
