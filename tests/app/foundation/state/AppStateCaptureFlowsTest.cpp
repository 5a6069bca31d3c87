// The capture flows of AppState over fakes: the real selection overlay on the offscreen screen,
// a fake capture layer whose desktop is a known pattern, and a scripted editor.

#include "app/foundation/state/AppState.h"

#include "app/annotation/AnnotationActionPalette.h"
#include "app/annotation/AnnotationPanelChrome.h"
#include "app/annotation/AnnotationPanelHost.h"
#include "app/capture/CaptureExclusionRegistry.h"
#include "app/capture/ResumeOnce.h"
#include "app/capture/flow/CaptureTaskSession.h"
#include "app/capture/selection/ScreenshotOverlayController.h"
#include "app/capture/selection/ScreenshotOverlayView.h"
#include "app/capture/selection/ScreenshotOverlayWindow.h"
#include "app/foundation/PersistedColorState.h"
#include "app/foundation/concurrency/TaskCancellation.h"
#include "app/capture/flow/AnnotationCaptureEditor.h"
#include "app/output/CaptureStatusTexts.h"
#include "app/output/pinned/PinnedOverlayController.h"
#include "app/output/pinned/PinnedOverlayPanel.h"
#include "core/annotation/AnnotationRenderer.h"
#include "core/color/ColorSampler.h"
#include "core/layout/PinnedPanelGeometry.h"
#include "core/shortcuts/KeyCode.h"
#include "tests/app/foundation/state/AppStateHarness.h"
#include "tests/support/Eventually.h"
#include "tests/support/ForeignFolder.h"
#include "tests/support/QtPrinters.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <QThreadPool>

#include <atomic>
#include <cstring>
#include <deque>
#include <future>
#include <memory>
#include <vector>

namespace tavrinox {
namespace {

using test::AppStateHarness;

// An editor the test scripts: each edit takes the next answer, or waits until its session is
// cancelled when there is none.
class ScriptedEditor final : public CaptureEditor {
public:
    // Every request is kept, in the order received and before it is answered, so a test can
    // inspect what a flow asked for and call the request's callbacks after the capture has ended.
    QList<AnnotationEditRequest> requests;
    std::deque<AnnotationOverlayResult> answers;
    // Answers a request from what it asks for, once the answers above have run out.
    std::function<AnnotationOverlayResult(const AnnotationEditRequest&)> respond;
    int closes = 0;

    // Takes its answer from the first source that has one: the queued answers, then `respond`,
    // then a wait that only cancelling the session ends. onPresented runs before any of them,
    // because a flow may depend on the editor having been shown even when the answer follows at
    // once.
    QCoro::Task<AnnotationOverlayResult> edit(AnnotationEditRequest request) override
    {
        requests.append(request);
        if (request.onPresented) {
            request.onPresented();
        }
        if (!answers.empty()) {
            // Copied before the pop, as front() returns a reference into the deque that
            // pop_front() would leave dangling.
            AnnotationOverlayResult answer = answers.front();
            answers.pop_front();
            co_return answer;
        }
        if (respond) {
            AnnotationOverlayResult answer = respond(request);
            co_return answer;
        }
        // The local pointer lives in the coroutine frame and so keeps the session alive for as
        // long as the wait lasts. The awaited waiter is a copy, and cancel() fails the session's
        // own one, so the wait relies on both sharing one state.
        auto session = std::make_shared<Session>();
        registry.registerSession(session);
        ResumeOnce<AnnotationOverlayResult> waiter = session->waiter;
        co_return co_await waiter;
    }
    OverlaySessionRegistry& sessions() override { return registry; }
    void closeWindows(bool) override { ++closes; }

private:
    // Stands in the registry while an edit waits. Cancelling it fails the waiter with the
    // overlay's cancelled error, so the flow sees the same exception as when the real overlay is
    // cancelled; the result of cancel() is whatever the waiter reports for that attempt.
    struct Session : OverlayCancellableSession {
        QUuid id_ = QUuid::createUuid();
        ResumeOnce<AnnotationOverlayResult> waiter;
        QUuid id() const override { return id_; }
        bool cancel() override { return waiter.fail(std::make_exception_ptr(ScreenshotOverlayError::cancelled())); }
    };
    OverlaySessionRegistry registry;
};

// Gives pixels that depend on their position, so that a crop taken at the wrong offset compares
// unequal. Red and green repeat every 256 pixels, and blue tells the repeats apart: (44, 20) is
// (44, 20, 0) while (300, 20) is (44, 20, 60), since 300 / 256 is 1 and adds 60.
QImage patternDesktop(QSize size)
{
    QImage image(size, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            image.setPixelColor(x, y, QColor(x % 256, y % 256, (x / 256 * 60 + y / 256 * 90) % 256));
        }
    }
    return image;
}

// Both sides are converted to one format first, because captured images, decoded PNG files and
// rendered images may differ in format while showing the same pixels, and QImage's comparison
// would then call them different.
bool samePixels(const QImage& a, const QImage& b)
{
    return a.convertToFormat(QImage::Format_RGBA8888_Premultiplied)
        == b.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
}

// Shared ground of the flow tests. The usual order is fresh(), then changes to the fakes, the
// stored defaults or `integrations`, then build(), a start, the user's gesture, and finished()
// before the results are read. Tests that loop over cases call fresh() for each one, so logs,
// files, sounds and notifications are counted from nothing.
class CaptureFlows : public ::testing::Test {
public:
    void SetUp() override { fresh(); }

    // A new harness with the fake desktop; the earlier one (and its state) is dropped first.
    void fresh(UserDefaults::Values initial = {{"general.language.v1", QStringLiteral("english")},
                                               {"general.completionSound.v1", true}})
    {
        // The state goes before the harness is replaced, so that it is destroyed while the fakes
        // it works with still exist.
        if (h) {
            h->state.reset();
        }
        h = std::make_unique<AppStateHarness>(std::move(initial));
        sounds = 0;
        sleeps = 0;
        // Also drops callbacks set by an earlier case, which may refer to variables of a loop pass
        // that has ended.
        integrations = {};
        QScreen* screen = QGuiApplication::primaryScreen();
        ASSERT_NE(screen, nullptr);
        screenSize = screen->geometry().size();
        // The scale given with this frame is 1, so points and pixels are the same numbers
        // throughout the tests and a drag of 100 by 60 gives an image of 100 by 60.
        const Rect frame(0, 0, screenSize.width(), screenSize.height());
        FakeScreenCaptureProvider& p = *h->fakes.provider;
        p.screenList = {WindowSystemScreen{5, frame, 1}};
        // Ties Qt's name for the screen to display 5, the number used for both the window system's
        // screen and the capture layer's display. A mismatch would leave the overlay's screen
        // without a frozen picture.
        p.screenDisplayIDs.insert(screen->name(), 5);
        p.content.displays = {CaptureDisplay{5, frame, 1}};
        // Window 77 covers x 100 to 340 and y 80 to 240. The window tests click at (150, 120),
        // inside it, and expect the crop (100, 80, 240, 160).
        p.content.windows = {CaptureWindow{77, Rect(100, 80, 240, 160), "Notes", "Editor", 4242}};
        p.desktopFrame = frame;
        p.desktop = patternDesktop(screenSize);
        // The application in front when a capture starts; tests check that it is activated again
        // exactly once when the capture ends.
        h->fakes.workspace->frontmost = RunningApplication{555, 9, QStringLiteral("Terminal")};
    }

    // `programParts`: the program's own pinned panels, editor and recognition fill what the test
    // left empty.
    AppState& build(bool programParts = false)
    {
        AppState& state = h->build();
        // Created up front so that savedFiles() lists a real folder even when a flow is expected
        // to save nothing.
        QDir().mkpath(state.saveDirectory());
        // Only the empty slots are filled, so a test can combine a scripted editor with the real
        // pinned panels. The chosen parts are stored back into `integrations`, and a later
        // setCaptureIntegrations(integrations) therefore keeps them.
        if (programParts) {
            const CaptureIntegrations& program = state.programCaptureIntegrations();
            if (!integrations.editor) {
                integrations.editor = program.editor;
            }
            if (!integrations.showPinnedImage) {
                integrations.showPinnedImage = program.showPinnedImage;
            }
            if (!integrations.setPinnedCaptureExclusion) {
                integrations.setPinnedCaptureExclusion = program.setPinnedCaptureExclusion;
            }
        }
        // Sound and sleep are replaced on each build, whatever the test put there: sounds are only
        // counted, and the delay is under the control of the test.
        integrations.playSound = [this] { ++sounds; };
        // This delay does not end by the passing of time, only by its stop token. A capture that
        // reaches it goes no further until it is cancelled, so a test using a delay must replace
        // or cancel the capture, or finished() would time out.
        integrations.sleep = [this](std::chrono::nanoseconds, std::stop_token stop) -> QCoro::Task<> {
            ++sleeps;
            // Waits for the stop, so a test can act during the delay.
            while (!stop.stop_requested()) {
                // The short tick gives the event loop its turn between two looks at the token; a
                // loop without it would block the thread that has to request the stop. The tick
                // gets an empty token of its own, so cancelling is noticed by the loop condition.
                QCoro::Task<> tick = cancellableSleep(std::chrono::milliseconds(5), {});
                co_await tick;
            }
        };
        state.setCaptureIntegrations(integrations);
        return state;
    }

    AppState& state() { return *h->state; }
    ScreenshotOverlayController& overlay() { return *state().overlayController(); }
    // Null while no overlay is open, which overlayShown() relies on when it polls. Only the first
    // window is used, as the harness sets up a single screen.
    ScreenshotOverlayView* view()
    {
        return overlay().windows().isEmpty() ? nullptr : overlay().windows().first()->contentView();
    }
    // Waits for the window and for the active session. Having the window alone is not enough,
    // since a gesture or Escape is meant to end a selection that is already waiting.
    [[nodiscard]] bool overlayShown()
    {
        return test::waitUntil([&] { return view() != nullptr && overlay().sessions().activeSession(); });
    }
    // Press, one move and release, in the view's coordinates. The size is the difference of the
    // two points: (40, 30) to (140, 90) selects 100 by 60. The move is built by hand with the left
    // button listed as held but not as the button that changed, which is how Qt describes a move
    // during a drag.
    void drag(QPoint from, QPoint to)
    {
        QTest::mousePress(view(), Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, QPointF(to), view()->mapToGlobal(QPointF(to)), Qt::NoButton,
                         Qt::LeftButton, {});
        QCoreApplication::sendEvent(view(), &move);
        QTest::mouseRelease(view(), Qt::LeftButton, {}, to);
    }
    void clickWindowAt(QPoint at)
    {
        // The pointer is moved over the window before the click, with no button held, so the
        // overlay has a hovered window by the time the press arrives.
        QMouseEvent move(QEvent::MouseMove, QPointF(at), view()->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                         {});
        QCoreApplication::sendEvent(view(), &move);
        QTest::mouseClick(view(), Qt::LeftButton, {}, at);
    }
    // Sent through the fake hotkeys and not as a key event to the view, so it works only while
    // something has registered Escape there.
    void pressEscape() { h->fakes.hotkeys->press(KeyCode::escape, 0); }
    // A window in front over a corner of window 77, and a layer that reads windows' own content:
    // only a new capture of 77 shows all of it.
    void coverTheWindowsCorner()
    {
        FakeScreenCaptureProvider& p = *h->fakes.provider;
        // Prepended because the list runs from front to back. The new window spans x 300 to 400
        // and y 200 to 300, so it hides the 40 by 40 pixels of window 77 from (300, 200) to (340,
        // 240).
        p.content.windows.prepend(CaptureWindow{78, Rect(300, 200, 100, 100), "Tip", "Tool", 4343});
        p.windowContentValue = true;
    }
    // Turns true once no capture is running. Outputs that continue after their capture was
    // replaced are not covered by it; tests that need those wait for runningCaptureOutputs() to be
    // empty as well. Notifications can also arrive later and are waited for separately.
    [[nodiscard]] bool finished()
    {
        return test::waitUntil([&] { return !state().isCaptureRunning(); });
    }
    QStringList savedFiles() const
    {
        // Hidden files are listed too, so a staging file left behind by a save would show up as
        // one file too many.
        return QDir(h->state->saveDirectory()).entryList(QDir::Files | QDir::Hidden);
    }
    int count(const QString& message) const
    {
        int n = 0;
        for (const DebugLogEntry& e : h->state->debugLogStore().entries()) {
            // The comparison adds 1 for each exact match, so a message that merely contains the
            // text is not counted.
            n += e.message == message;
        }
        return n;
    }

    std::unique_ptr<AppStateHarness> h;
    CaptureIntegrations integrations;
    QSize screenSize;
    int sounds = 0;
    int sleeps = 0;
};

TEST_F(CaptureFlows, EachFlowSavesCopiesAndReportsTheCapturedPixels)
{
    // `pick` plays the user's part after the start and gets the fixture, since a plain table
    // cannot reach it. A null `expected` means the whole display, whose size is known only at run
    // time.
    struct Case {
        const char* name;
        CaptureAction action;
        std::function<void(CaptureFlows&)> pick;
        QRect expected;  // capture coordinates of the desktop pattern
        QString source;
    };
    const Case cases[] = {
        {"region", CaptureAction::region,
         [](CaptureFlows& t) {
             ASSERT_TRUE(t.overlayShown());
             // Dragged from the bottom right to the top left on purpose: the selection must be
             // normalised to origin (100, 100) and size 200 by 150.
             t.drag(QPoint(300, 250), QPoint(100, 100));
         },
         QRect(100, 100, 200, 150), "region"},
        {"window", CaptureAction::window,
         [](CaptureFlows& t) {
             ASSERT_TRUE(t.overlayShown());
             t.clickWindowAt(QPoint(150, 120));
         },
         QRect(100, 80, 240, 160), "window"},
        {"full display", CaptureAction::fullDisplay, [](CaptureFlows&) {}, QRect(), "fullDisplay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        AppState& s = build();
        s.startCapture(c.action);
        c.pick(*this);
        ASSERT_TRUE(finished());

        const QRect expected = c.expected.isNull() ? QRect(QPoint(0, 0), screenSize) : c.expected;
        // The crop is taken from the fake desktop at the expected place, so this checks position
        // as well as size.
        EXPECT_TRUE(samePixels(s.lastPinSourceImage(), h->fakes.provider->desktop.copy(expected)));
        const QStringList files = savedFiles();
        ASSERT_EQ(files.size(), 1);
        ASSERT_TRUE(s.lastResult());
        EXPECT_EQ(QFileInfo(*s.lastResult()).fileName(), files.first());
        EXPECT_EQ(s.lastStatus(), "Saved " + files.first());
        // The opening bytes of the PNG signature are enough to show that encoded image data, and
        // not a path or raw pixels, was put under the PNG type.
        EXPECT_TRUE(h->fakes.pasteboard->read(Pasteboard::pngType()).startsWith("\x89PNG"));
        EXPECT_EQ(sounds, 1);
        // The notification is delivered asynchronously and may come after the capture has ended,
        // hence the wait before the first entry is read.
        ASSERT_TRUE(test::waitUntil([&] { return h->fakes.notifications->added.size() == 1; }));
        EXPECT_EQ(h->fakes.notifications->added.first().title, "Saved " + files.first());
        EXPECT_TRUE(h->fakes.notifications->added.first().body.endsWith("Click to show it in the file manager."));
        const std::optional<DebugLogEntry> finalized = h->entry("Captured image finalized");
        ASSERT_TRUE(finalized);
        EXPECT_EQ(finalized->metadata.value("source"), c.source);
        EXPECT_TRUE(overlay().windows().isEmpty());
        // No active ID may remain, or the next capture would be treated as replacing one that has
        // already ended.
        EXPECT_FALSE(s.captureTaskSession().activeID);
        ASSERT_EQ(h->fakes.workspace->activations.size(), 1);
        EXPECT_EQ(h->fakes.workspace->activations.first().name, "Terminal");
        EXPECT_EQ(count("Error handled"), 0);
    }
}

// Nothing of a finished capture stays once the program is idle: the capture layer's frames are
// released with the overlay, the hidden panels give back their pixels, the capture layer drops
// its kept buffers, and the recent-capture pin keeps its image only as PNG bytes, which give the
// same pixels back.
// Saving into another user's folder: the first saved notification of the run says whose folder
// it is; the ones after it do not repeat it.
TEST_F(CaptureFlows, TheFirstSaveIntoAFolderOfAnotherUserSaysWhoseFolderItIs)
{
    const test::ForeignFolder foreign;
    fresh({{"general.language.v1", QStringLiteral("english")}, {"saveDirectoryPath", foreign.link()}});
    AppState& s = build();
    QStringList saved;
    for (int capture = 1; capture <= 2; ++capture) {
        s.startCapture(CaptureAction::fullDisplay);
        ASSERT_TRUE(finished());
        // Waiting for each notification before the next start fixes their order, which the checks
        // by index below depend on.
        ASSERT_TRUE(test::waitUntil([&] { return h->fakes.notifications->added.size() == capture; }));
        ASSERT_TRUE(s.lastResult());
        saved << *s.lastResult();
    }
    const QString warning = foreignSaveFolderWarning(foreign.owner(), AppLanguage::english);
    // The warning is appended on a line of its own after the ordinary text, so the first body must
    // end with both parts joined by one line break.
    EXPECT_TRUE(h->fakes.notifications->added.at(0).body.endsWith(QStringLiteral("file manager.\n") + warning))
        << h->fakes.notifications->added.at(0).body.toStdString();
    EXPECT_FALSE(h->fakes.notifications->added.at(1).body.contains(warning));
    for (const QString& file : saved) {
        // These files were saved through the foreign folder's link and not into the harness's
        // default folder, so the test removes them itself; a failed removal also shows that the
        // reported path was not a real file.
        EXPECT_TRUE(QFile::remove(file));
    }
}

TEST_F(CaptureFlows, AFinishedCaptureKeepsNothingOnceTheProgramIsIdle)
{
    struct Case {
        const char* name;
        CaptureAction action;
        std::function<void(CaptureFlows&)> pick;
        QRect expected;  // empty: the whole display
    };
    const Case cases[] = {
        {"region", CaptureAction::region,
         [](CaptureFlows& t) {
             ASSERT_TRUE(t.overlayShown());
             t.drag(QPoint(60, 40), QPoint(260, 190));
         },
         QRect(60, 40, 200, 150)},
        {"full display", CaptureAction::fullDisplay, [](CaptureFlows&) {}, QRect()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        AppState& s = build();
        s.startCapture(c.action);
        c.pick(*this);
        ASSERT_TRUE(finished());
        // Taken as a separate copy before anything is released. It shares no memory with the
        // frames of the capture layer and so cannot keep one of them alive.
        const QImage expected =
            h->fakes.provider->desktop.copy(c.expected.isNull() ? QRect(QPoint(0, 0), screenSize) : c.expected);

        ASSERT_TRUE(s.idleMemoryRelease().isScheduled());
        // Runs the scheduled release at once, so the test need not sit through the idle delay;
        // that it had been scheduled is checked first.
        s.idleMemoryRelease().releaseNow();
        EXPECT_GE(h->fakes.provider->idleMemoryReleases, 1);
        // Qt's list of top-level widgets includes hidden ones, which is the point: overlay panels
        // that are kept for reuse after closing are found here too.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* panel = qobject_cast<ScreenshotOverlayWindow*>(widget)) {
                EXPECT_FALSE(panel->holdsPixels());
            }
        }
        // Waited for because turning the image into its compact form may still be under way when
        // releaseNow() returns.
        ASSERT_TRUE(test::waitUntil([&] { return s.isLastPinSourceImageCompact(); }));
        // The clipboard keeps what the user copied (a whole display shares the frozen frame) until
        // something else is copied; only that may still hold a frame.
        EXPECT_TRUE(h->fakes.pasteboard->has(Pasteboard::pngType()));
        // Has to come before the count of live frames, as the clipboard may legitimately hold one.
        h->fakes.pasteboard->clearContents();
        EXPECT_TRUE(test::waitUntil([&] { return h->fakes.provider->liveImages() == 0; }))
            << h->fakes.provider->liveImages() << " frames of the capture layer still held";
        EXPECT_TRUE(s.hasLastPinSourceImage());
        // Reading the image decodes it from the compact form again, so equality here proves that
        // the compression lost nothing.
        EXPECT_TRUE(samePixels(s.lastPinSourceImage(), expected));
    }
}

// The picked window as the frozen screen showed it, even when its application has painted
// something else since; only a window partly covered there is read again, from its own content.
TEST_F(CaptureFlows, APickedWindowComesFromTheFrozenScreenUnlessOnlyItsOwnContentShowsAllOfIt)
{
    // `live` is true only in the last row: a new read needs both a covered window and a capture
    // layer able to read a window's own content. With either missing, the frozen picture is used.
    struct Case {
        const char* name;
        bool covered;
        bool ownContent;
        bool live;
    } cases[] = {
        {"shown in full, screen reads", false, false, false},
        {"shown in full, own content", false, true, false},
        {"covered, screen reads", true, false, false},
        {"covered, own content", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        if (c.covered) {
            // This helper also turns on reading of own content, so the line after the block must
            // follow it to set the value the row asks for.
            coverTheWindowsCorner();
        }
        h->fakes.provider->windowContentValue = c.ownContent;
        // Without the shadow the saved and pinned images are the window's plain pixels.
        h->fakes.defaults->setBool("capture.windowShadow.v1", false);
        AppState& s = build();
        s.startCapture(CaptureAction::window);
        ASSERT_TRUE(overlayShown());
        // The order matters: the overlay is already up, so the freeze has happened, and this crop
        // is copied before the fill. After the fill the frozen and the live desktop differ in the
        // window's area, and the result shows which one was used.
        const QImage frozen = h->fakes.provider->desktop.copy(100, 80, 240, 160);
        h->fakes.provider->desktop.fill(QColor(20, 60, 200));  // the application repainted
        clickWindowAt(QPoint(150, 120));
        ASSERT_TRUE(finished());
        const QImage expected = c.live ? h->fakes.provider->desktop.copy(100, 80, 240, 160) : frozen;
        EXPECT_TRUE(samePixels(s.lastPinSourceImage(), expected));
        // Exactly one of the two log messages appears, so a window cannot be taken from both
        // sources in the same capture.
        EXPECT_EQ(count("Window taken from the frozen screen"), c.live ? 0 : 1);
        EXPECT_EQ(count("ScreenCaptureKit window succeeded"), c.live ? 1 : 0);
        EXPECT_EQ(savedFiles().size(), 1);
    }
}

// A capture chosen from a menu starts from the screen frozen as the menu opened, not from what the
// closing menu leaves on screen; without a menu, or with a delay, it freezes when it starts.
TEST_F(CaptureFlows, ACaptureFromAMenuStartsFromTheScreenFrozenAsTheMenuOpened)
{
    struct Case {
        const char* name;
        std::optional<int> delay;
        bool fromMenu;
        bool usesMenuFreeze;
    } cases[] = {
        {"from a menu", std::nullopt, true, true},
        {"from a hot key", std::nullopt, false, false},
        {"from a menu with a delay", 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        if (c.delay) {
            h->fakes.defaults->setString("capture.delay.v1", QString::number(*c.delay));
        }
        AppState& s = build();
        std::shared_ptr<const FrozenScreenCapture> beforeMenu;
        // Returns null when a delay is set, because a picture from before the menu would be out of
        // date by the time the delay has passed. The row with a delay ends after that check.
        if (c.fromMenu) {
            beforeMenu = s.freezeScreenBeforeMenu();
        }
        EXPECT_EQ(beforeMenu != nullptr, c.usesMenuFreeze);
        if (c.delay) {
            continue;  // the screen after the delay is wanted: it is frozen then
        }
        // Counted after the freeze for the menu, so the comparison below tells whether the start
        // itself asked the capture layer for another picture.
        const qsizetype callsBefore = h->fakes.provider->captureCalls().size();
        // The menu, now gone, left the windows below unpainted.
        h->fakes.provider->desktop.fill(Qt::black);
        s.startCapture(CaptureAction::fullDisplay, beforeMenu);
        ASSERT_TRUE(finished());
        const QImage pattern = patternDesktop(screenSize);
        // These three checks compare a condition with the flag, so they test both directions. From
        // a menu the old pattern is kept, no call is added and the log says so; from a hot key the
        // image is black, the call count changes and the metadata is not "true".
        EXPECT_EQ(samePixels(s.lastPinSourceImage(), pattern), c.usesMenuFreeze);
        EXPECT_EQ(h->fakes.provider->captureCalls().size() == callsBefore, c.usesMenuFreeze);
        EXPECT_EQ(h->entry("Frozen screen capture succeeded")->metadata.value("frozenBeforeMenu") == "true",
                  c.usesMenuFreeze);
    }
}

// A capture asked for from the program's own windows hides them, freezes the screen only once the
// screen under them has been repainted (or the bound has passed), and shows them again when it
// ends; one asked for elsewhere leaves them as they are.
TEST_F(CaptureFlows, ACaptureFromTheProgramsWindowsLeavesThemOutUntilItEnds)
{
    struct Case {
        const char* name;
        CaptureOrigin origin;
        // How many polls the fake needs before it reports the screen as repainted. Without a value
        // it does not report that at all, so the capture must go on by its time bound and log
        // "false".
        std::optional<int> pollsUntilUncovered;
        const char* repainted;  // none: nothing is hidden
    } cases[] = {
        {"from its window", CaptureOrigin::ownWindow, 3, "true"},
        {"from its window, never repainted", CaptureOrigin::ownWindow, std::nullopt, "false"},
        {"from a hot key", CaptureOrigin::elsewhere, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        AppState& s = build();
        FakeScreenCaptureProvider& provider = *h->fakes.provider;
        provider.pollsUntilUncovered = c.pollsUntilUncovered;
        QWidget mainWindow;
        mainWindow.show();
        ASSERT_TRUE(test::waitUntil([&] { return mainWindow.isVisible(); }));

        s.startCapture(CaptureAction::fullDisplay, nullptr, c.origin);
        // Read straight after startCapture, before the event loop runs, so hiding the windows must
        // be part of the start itself. In the hot key row `repainted` is null and the window has
        // to stay visible.
        EXPECT_EQ(mainWindow.isVisible(), c.repainted == nullptr) << "while the capture runs";
        ASSERT_TRUE(finished());
        EXPECT_TRUE(mainWindow.isVisible()) << "after it";
        // The picture equals the plain desktop, which would not hold if the program's own window
        // had been part of it.
        EXPECT_TRUE(samePixels(s.lastPinSourceImage(), provider.desktop));
        if (!c.repainted) {
            EXPECT_TRUE(provider.watchedWindows.isEmpty());
            EXPECT_FALSE(h->entry("Own windows left out"));
            continue;
        }
        ASSERT_EQ(provider.watchedWindows.size(), 1);
        // The capture layer is told which windows to wait for by their native IDs, cut to 32 bits
        // as X11 window IDs are.
        EXPECT_TRUE(provider.watchedWindows[0].contains(std::uint32_t(mainWindow.winId())));
        // When repainting is reported, at least that many polls are needed: 3 in the first row.
        // When it is not, two or more show that the flow kept asking until its bound and did not
        // give up after one look.
        EXPECT_GE(provider.uncoveringPolls, c.pollsUntilUncovered.value_or(2));
        const auto left = h->entry("Own windows left out");
        ASSERT_TRUE(left);
        EXPECT_EQ(left->metadata.value("repainted"), c.repainted);
        // The screen is frozen after the wait, not before.
        const auto& entries = s.debugLogStore().entries();
        const auto at = [&](const char* message) {
            return std::find_if(entries.cbegin(), entries.cend(),
                                [&](const DebugLogEntry& e) { return e.message == QLatin1String(message); });
        };
        // Log positions stand for time here, so the entry about the hidden windows must have the
        // smaller index.
        EXPECT_LT(at("Own windows left out") - entries.cbegin(), at("Frozen screen capture succeeded") - entries.cbegin());
    }
}

// Windows hidden for a capture stay hidden while a capture that replaced it runs, and show again
// when that one ends.
TEST_F(CaptureFlows, WindowsLeftOutStayHiddenUntilTheCaptureThatReplacedTheirsEnds)
{
    AppState& s = build();
    QWidget mainWindow;
    mainWindow.show();
    ASSERT_TRUE(test::waitUntil([&] { return mainWindow.isVisible(); }));
    s.startCapture(CaptureAction::region, nullptr, CaptureOrigin::ownWindow);
    ASSERT_TRUE(overlayShown());
    EXPECT_FALSE(mainWindow.isVisible());

    // This start names no origin, so it hides nothing itself. The windows must still stay hidden,
    // because the first capture's end must not show them while this one is freezing the screen.
    s.startCapture(CaptureAction::fullDisplay);  // a hot key while the pick waits
    EXPECT_FALSE(mainWindow.isVisible());
    ASSERT_TRUE(finished());
    EXPECT_TRUE(test::waitUntil([&] { return mainWindow.isVisible(); }));
    // Only the first capture had windows to wait for; the second found them already hidden and
    // added no watch.
    EXPECT_EQ(h->fakes.provider->watchedWindows.size(), 1);
}

TEST_F(CaptureFlows, AWindowCaptureKeepsItsShadowRenderingOutOfThePin)
{
    // Covering the window makes the flow read it anew from the capture layer, which is what
    // produces the "window start" entry checked below.
    coverTheWindowsCorner();
    AppState& s = build();
    s.startCapture(CaptureAction::window);
    ASSERT_TRUE(overlayShown());
    clickWindowAt(QPoint(150, 120));
    ASSERT_TRUE(finished());
    const std::optional<DebugLogEntry> selected = h->entry("Window selected");
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->metadata.value("keepShadow"), "true");
    EXPECT_EQ(selected->metadata.value("windowID"), "77");
    // The selection keeps the shadow, yet the capture layer is asked for the window without one:
    // the shadow is added later by the program's own rendering, so asking for both would draw it
    // twice.
    EXPECT_EQ(h->entry("ScreenCaptureKit window start")->metadata.value("keepShadow"), "false");
    // The saved file carries the synthetic shadow around the window; the pin is the window alone.
    const QImage saved(*s.lastResult());
    // Only a lower bound is checked, since the width of the shadow belongs to the renderer,
    // whereas the pin must have exactly the window's 240 by 160.
    EXPECT_GT(saved.width(), 240);
    EXPECT_EQ(s.lastPinSourceImage().size(), QSize(240, 160));
}

TEST_F(CaptureFlows, QuickRegionCopyFillsOnlyTheClipboard)
{
    // Set before build(), so the mode is already in the settings when the state first reads them.
    h->fakes.defaults->setBool("capture.quickRegionCapture.v1", true);
    AppState& s = build();
    s.startCapture(CaptureAction::region);
    ASSERT_TRUE(overlayShown());
    drag(QPoint(40, 30), QPoint(140, 90));
    ASSERT_TRUE(finished());
    EXPECT_TRUE(savedFiles().isEmpty());
    const QImage copied = QImage::fromData(h->fakes.pasteboard->read(Pasteboard::pngType()), "PNG");
    EXPECT_FALSE(copied.isNull());
    EXPECT_TRUE(samePixels(s.lastPinSourceImage(), h->fakes.provider->desktop.copy(40, 30, 100, 60)));
    // The dragged region is the program's selected region from now on.
    EXPECT_EQ(s.selectedRegion().width(), 100);
    EXPECT_EQ(s.selectedRegion().height(), 60);
    EXPECT_EQ(s.lastStatus(), "Copied screenshot to clipboard");
    const std::optional<DebugLogEntry> copiedEntry = h->entry("Quick region capture copied");
    ASSERT_TRUE(copiedEntry);
    EXPECT_EQ(copiedEntry->metadata.value("annotations"), "0");
    EXPECT_EQ(sounds, 1);
    ASSERT_TRUE(test::waitUntil([&] { return h->fakes.notifications->added.size() == 1; }));
    EXPECT_EQ(h->fakes.notifications->added.first().body, "Copied to the clipboard and ready to paste.");
    // A result is a saved file. A copy without a file must leave it empty, or later actions would
    // point to something that does not exist.
    EXPECT_FALSE(s.lastResult());
}

// The program ends while the screen is being frozen: the freeze that answers afterwards ends its
// flow without touching what is gone.
TEST_F(CaptureFlows, AFreezeAnsweringAfterTheStateIsGoneTouchesNothing)
{
    // The promise holds the freeze at a known point. The hook blocks the thread that captures
    // until the test sets the value, and the counter tells when that thread has arrived; the
    // future is shared because the hook may run more than once.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> held{0};
    h->fakes.provider->beforeCapture = [released, &held] {
        ++held;
        released.wait();
    };
    AppState& s = build();
    s.startCapture(CaptureAction::region);
    ASSERT_TRUE(test::waitUntil([&] { return held.load() > 0; }, std::chrono::seconds(5), "the freeze to begin"));
    // Destroys the state while the capture thread is still blocked, which is the situation under
    // test.
    h->state.reset();
    // Memory the state gave back is taken again, as it would be in a program going on.
    std::vector<std::unique_ptr<char[]>> reuse;
    // Fills 4096 blocks of 16 to 520 bytes with a fixed pattern, so that freed memory is likely to
    // be taken over. A late answer that reads the old state then meets altered contents and not
    // values that still happen to look right.
    for (int i = 0; i < 4096; ++i) {
        reuse.push_back(std::make_unique<char[]>(16 + (i % 64) * 8));
        std::memset(reuse.back().get(), 0x5A, 16 + (i % 64) * 8);
    }
    release.set_value();
    // First the worker has to finish, then the loop delivers its answer. Processing events earlier
    // could end the test before the answer was even posted.
    QThreadPool::globalInstance()->waitForDone();
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents();  // the freeze's answer is delivered through the loop
    }
    // The hook refers to the local counter, which ends with this function while the fake lives on
    // in the fixture.
    h->fakes.provider->beforeCapture = nullptr;
}

// Cancelling at each step: the user's Escape ends in "Ready"; a newer capture leaves the old one
// without any trace (no status, error, sound or notification of its own).
TEST_F(CaptureFlows, CancellationAtEachStep)
{
    // Each row names the moment at which the first region capture is interrupted. `act` returns
    // whether a second capture takes over; `delayed` and `withEditor` arrange for the first one to
    // reach that moment.
    struct Case {
        const char* name;
        bool delayed;
        bool withEditor;
        // Acts while the first capture waits; returns whether a second capture was started.
        std::function<bool(CaptureFlows&)> act;
    };
    const Case cases[] = {
        {"escape in the overlay", false, false,
         [](CaptureFlows& t) {
             EXPECT_TRUE(t.overlayShown());
             t.pressEscape();
             return false;
         }},
        {"new capture during the delay", true, false,
         [](CaptureFlows& t) {
             EXPECT_TRUE(test::waitUntil([&] { return t.sleeps == 1; }));
             EXPECT_EQ(t.state().lastStatus(), "Capturing in 3 seconds");
             // Removed first, because the replacing capture would otherwise enter the fake delay,
             // which ends only when it is stopped, and the test would hang until its timeout.
             t.h->fakes.defaults->removeObject("capture.delay.v1");
             t.state().startCapture(CaptureAction::fullDisplay);
             return true;
         }},
        {"new capture during the freeze", false, false,
         // The pinned-panel exclusion, applied as the freeze begins, starts the second capture.
         [](CaptureFlows&) { return true; }},
        {"new capture in the overlay", false, false,
         [](CaptureFlows& t) {
             EXPECT_TRUE(t.overlayShown());
             t.state().startCapture(CaptureAction::fullDisplay);
             return true;
         }},
        {"new capture in the editor", false, true,
         [](CaptureFlows& t) {
             EXPECT_TRUE(t.overlayShown());
             t.drag(QPoint(10, 10), QPoint(90, 70));
             // The cast is unchecked but valid, since this row sets `withEditor` and the loop then
             // installs a ScriptedEditor.
             auto editor = std::static_pointer_cast<ScriptedEditor>(t.state().captureIntegrations().editor);
             // The first edit must already be waiting before an answer is queued. It has passed
             // its look at the queue by then, so the answer is left for the second capture; queued
             // earlier, it would end the first.
             EXPECT_TRUE(test::waitUntil([&] { return editor->sessions().activeSession() != nullptr; }));
             // The replacing capture is saved from its editor at once.
             editor->answers.push_back(AnnotationOverlayResult{AnnotationOverlayResult::Kind::save, {{}, Rect()}});
             t.state().startCapture(CaptureAction::fullDisplay);
             return true;
         }},
        // The region asks nothing more of the user: its output runs to its end.
        {"new capture as the output starts", false, false,
         [](CaptureFlows& t) {
             EXPECT_TRUE(t.overlayShown());
             t.drag(QPoint(10, 10), QPoint(90, 70));
             return true;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        if (c.delayed) {
            h->fakes.defaults->setString("capture.delay.v1", "3");
        }
        auto editor = std::make_shared<ScriptedEditor>();
        if (c.withEditor) {
            integrations.editor = editor;
        } else {
            integrations.editor.reset();
        }
        bool superseding = false;
        integrations.setPinnedCaptureExclusion = {};
        if (std::string(c.name) == "new capture during the freeze") {
            // Marked before the nested start, because the second capture applies the exclusion too
            // and runs this hook again. Without the mark, each capture would start another.
            integrations.setPinnedCaptureExclusion = [this, &superseding](bool) {
                if (!superseding) {
                    superseding = true;
                    h->fakes.defaults->removeObject("capture.delay.v1");
                    state().startCapture(CaptureAction::fullDisplay);
                }
            };
        }
        AppState& s = build();
        if (std::string(c.name) == "new capture as the output starts") {
            // Gives the output something to clear: the change of this value as the output starts
            // is the signal the test uses to start the second capture at that very moment.
            s.setPendingRecoveryAction(AppRecoveryAction::openSaveFolder);
            QObject::connect(&s, &AppState::pendingRecoveryActionChanged, &s, [&] {
                if (!superseding) {
                    superseding = true;
                    s.startCapture(CaptureAction::fullDisplay);
                }
            });
        }
        s.startCapture(CaptureAction::region);
        // act() stands on the left so that it always runs; the flag adds the cases in which a hook
        // started the second capture.
        const bool second = c.act(*this) || superseding;
        ASSERT_TRUE(finished());
        // A replaced capture whose output had begun keeps running after finished() is true, so its
        // file, sound and notification are complete only once this list is empty.
        ASSERT_TRUE(test::waitUntil([&] { return s.runningCaptureOutputs().isEmpty(); }));
        const bool firstKept = std::string(c.name) == "new capture as the output starts";

        if (!second) {
            EXPECT_EQ(s.lastStatus(), "Ready");
            EXPECT_EQ(count("Operation cancelled by user"), 1);
            EXPECT_TRUE(savedFiles().isEmpty());
            EXPECT_EQ(sounds, 0);
        } else {
            // The full-display capture that replaced it owns the status line; a replaced capture
            // whose output had begun still saves, logs, sounds and notifies.
            const int files = firstKept ? 2 : 1;
            EXPECT_EQ(count("Operation cancelled by user"), 0);
            ASSERT_EQ(savedFiles().size(), files);
            std::optional<QString> replacing;
            // Finds the path of the replacing capture. Without an editor it is the finalized entry
            // whose source is fullDisplay, as the region logs that message too; in the editor row
            // the result is logged as an annotated save.
            for (const DebugLogEntry& e : h->state->debugLogStore().entries()) {
                if ((e.message == "Captured image finalized" && e.metadata.value("source") == "fullDisplay")
                    || e.message == "Annotated capture saved") {
                    replacing = e.metadata.value("path");
                }
            }
            ASSERT_TRUE(replacing);
            EXPECT_EQ(s.lastStatus(), "Saved " + QFileInfo(*replacing).fileName());
            EXPECT_EQ(s.lastResult(), replacing);
            EXPECT_EQ(count("Captured image finalized") + count("Annotated capture saved"), files);
            // Replaced after its pick or before it: the old region was selected only in the first case.
            const std::string name = c.name;
            // The region was picked in the editor row and in the output row, so there the entry
            // appears once. In the other rows the first capture was replaced before its pick.
            EXPECT_EQ(count("Region selected"),
                      name == "new capture in the editor" || name == "new capture as the output starts" ? 1 : 0);
            EXPECT_EQ(sounds, files);
            ASSERT_TRUE(test::waitUntil([&] { return h->fakes.notifications->added.size() == files; }));
        }
        EXPECT_EQ(count("Error handled"), 0);
        EXPECT_TRUE(overlay().windows().isEmpty());
        EXPECT_FALSE(s.captureTaskSession().activeID);
        // One activation for one or two captures: a capture that was replaced leaves the return to
        // the earlier application to its successor.
        EXPECT_EQ(h->fakes.workspace->activations.size(), 1);
        // Gives a late notification the chance to arrive, so the exact count below also rules out
        // an extra one from the cancelled capture.
        QCoreApplication::processEvents();
        EXPECT_EQ(h->fakes.notifications->added.size(), second ? (firstKept ? 2 : 1) : 0);
    }
}

TEST_F(CaptureFlows, FailuresGoToTheErrorHandlerWithTheOverlayGone)
{
    // Three places where a flow can fail: before the overlay opens, after the user has chosen, and
    // while the result is written. In each of them the overlay must be closed and the error
    // handled once.
    struct Case {
        const char* name;
        CaptureAction action;
        std::function<void(CaptureFlows&)> act;
        QString status;
    };
    const Case cases[] = {
        {"freeze fails", CaptureAction::region,
         [](CaptureFlows&) {}, QString()},
        {"window capture fails", CaptureAction::window,
         [](CaptureFlows& t) {
             ASSERT_TRUE(t.overlayShown());
             // Set only after the overlay is up, so the freeze succeeds and the later read of the
             // window is the call that fails.
             t.h->fakes.provider->captureError = QStringLiteral("The window was closed during the capture.");
             t.clickWindowAt(QPoint(150, 120));
         },
         QString()},
        {"save folder unusable", CaptureAction::fullDisplay, [](CaptureFlows&) {}, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        if (std::string(c.name) == "freeze fails") {
            h->fakes.provider->captureError = QStringLiteral("the X server went away");
        }
        if (c.action == CaptureAction::window) {
            // An uncovered window would be cut from the frozen screen, and the capture error set
            // during the pick would then not be met at all.
            coverTheWindowsCorner();
        }
        AppState& s = build();
        if (std::string(c.name) == "save folder unusable") {
            // An ordinary file is created at the path given as the save folder. It exists, so the
            // folder cannot be created in its place, and the save fails in a way that does not
            // depend on file permissions.
            QFile blocker(h->dir.file("blocker"));
            ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
            blocker.close();
            s.setSaveDirectory(h->dir.file("blocker"));
        }
        s.startCapture(c.action);
        c.act(*this);
        ASSERT_TRUE(finished());
        EXPECT_EQ(count("Error handled"), 1);
        EXPECT_NE(s.lastStatus(), "Ready");
        EXPECT_EQ(sounds, 0);
        EXPECT_TRUE(overlay().windows().isEmpty());
        EXPECT_FALSE(s.captureTaskSession().activeID);
        EXPECT_FALSE(s.lastResult());
        if (std::string(c.name) == "save folder unusable") {
            // A failed output says so in a notification too: the main window may be closed.
            ASSERT_TRUE(test::waitUntil([&] { return h->fakes.notifications->added.size() == 1; }));
            EXPECT_EQ(h->fakes.notifications->added.first().title, "Capture failed");
            EXPECT_EQ(h->fakes.notifications->added.first().body,
                      "The save location is not a folder: " + h->dir.file("blocker")
                          + ". Choose another save folder on the Export or Permissions page.");
            EXPECT_EQ(s.lastStatus(), h->fakes.notifications->added.first().body);
        } else {
            // Any queued notification is delivered before the check that there is none.
            QCoreApplication::processEvents();
            EXPECT_TRUE(h->fakes.notifications->added.isEmpty());
        }
        if (c.action == CaptureAction::window) {
            const std::optional<DebugLogEntry> failure = h->entry("capture failed");
            ASSERT_TRUE(failure);
            // The log names the step that failed, which the general "Error handled" entry alone
            // would not be asked for here.
            EXPECT_EQ(failure->metadata.value("context"), "window");
        }
    }
}

TEST_F(CaptureFlows, FullDisplayCapturesInQuickSuccessionAreAllSaved)
{
    AppState& s = build();
    // Each starts while the one before is still being saved.
    for (int i = 0; i < 3; ++i) {
        s.startCapture(CaptureAction::fullDisplay);
    }
    // Both conditions are needed: the last capture is the running one, while the earlier two may
    // survive only as outputs.
    ASSERT_TRUE(test::waitUntil([&] { return !s.isCaptureRunning() && s.runningCaptureOutputs().isEmpty(); }));

    EXPECT_EQ(savedFiles().size(), 3) << savedFiles().join(", ").toStdString();
    EXPECT_EQ(count("Captured image finalized"), 3);
    EXPECT_EQ(count("Operation cancelled by user") + count("Error handled"), 0);
    EXPECT_EQ(sounds, 3);
    EXPECT_TRUE(test::waitUntil([&] { return h->fakes.notifications->added.size() == 3; }));
    // The last capture started is the recent one and owns the status line.
    QStringList finalized;
    for (const DebugLogEntry& e : h->state->debugLogStore().entries()) {
        if (e.message == "Captured image finalized") {
            finalized.append(e.metadata.value("path"));
        }
    }
    ASSERT_TRUE(s.lastResult());
    // The files are written independently, so the test asks that the last result be one of the
    // three logged paths and that the status line name that same file.
    EXPECT_TRUE(finalized.contains(*s.lastResult()));
    EXPECT_EQ(s.lastStatus(), "Saved " + QFileInfo(*s.lastResult()).fileName());
    EXPECT_FALSE(s.captureTaskSession().activeID);
}

TEST_F(CaptureFlows, AnOutputThatHasBegunOutlivesTheNextCapture)
{
    struct Case {
        const char* name;
        bool editor;       // the first capture is saved from the editor
        bool folderFails;  // its save folder is a file
    };
    const Case cases[] = {
        {"direct save", false, false},
        {"direct save fails", false, true},
        {"editor save", true, false},
        {"editor save fails", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        auto editor = std::make_shared<ScriptedEditor>();
        if (c.editor) {
            editor->answers.push_back(AnnotationOverlayResult{AnnotationOverlayResult::Kind::save, {{}, Rect()}});
            integrations.editor = editor;
        } else {
            integrations.editor.reset();
        }
        // Counts how often the user is asked about a failed output. For a capture that was
        // replaced this must stay at zero, because a question about it would interrupt the
        // selection now on screen.
        int alerts = 0;
        integrations.outputFailureAlert = [&](const std::exception_ptr&, const AppStrings&) -> QCoro::Task<bool> {
            ++alerts;
            co_return false;
        };
        AppState& s = build();
        if (c.folderFails) {
            QFile blocker(h->dir.file("blocker"));
            ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
            blocker.close();
            s.setSaveDirectory(h->dir.file("blocker"));
        }
        // A region capture starts as the full display's output begins (after the editor, when there
        // is one) and waits in its overlay.
        bool regionStarted = false;
        // The signal may fire several times during a capture, so the block waits for the moment an
        // output is listed. In the editor rows the editor must also have received its one request,
        // which places the start after the edit; `regionStarted` keeps it to a single start.
        QObject::connect(&s, &AppState::unfinishedWorkChanged, &s, [&] {
            const bool outputBegun = !s.runningCaptureOutputs().isEmpty();
            if (!regionStarted && outputBegun && editor->requests.size() == (c.editor ? 1 : 0)) {
                regionStarted = true;
                // The scripted editor is removed before the region starts, so the new capture has
                // no editor and the count of requests stays that of the first capture.
                integrations.editor.reset();
                s.setCaptureIntegrations(integrations);
                s.startCapture(CaptureAction::region);
            }
        });
        s.startCapture(CaptureAction::fullDisplay);
        // The only overlay that can appear is the region's, as a full-display capture has nothing
        // to select.
        ASSERT_TRUE(overlayShown());
        ASSERT_TRUE(regionStarted);
        ASSERT_TRUE(test::waitUntil([&] { return s.runningCaptureOutputs().isEmpty(); }));

        QStringList files = savedFiles();
        if (c.folderFails) {
            ASSERT_TRUE(test::waitUntil([&] { return h->fakes.notifications->added.size() == 1; }));
            EXPECT_EQ(h->fakes.notifications->added.first().title, "Capture failed");
            EXPECT_EQ(h->fakes.notifications->added.first().body,
                      "The save location is not a folder: " + h->dir.file("blocker")
                          + ". Choose another save folder on the Export or Permissions page.");
            const std::optional<DebugLogEntry> handled = h->entry("Error handled");
            ASSERT_TRUE(handled);
            // Marks an error that came from a capture no longer in charge: it is logged and
            // notified, but it changes neither the status line nor the recovery action.
            EXPECT_EQ(handled->metadata.value("superseded"), "true");
            EXPECT_FALSE(s.lastResult());
        } else {
            ASSERT_EQ(files.size(), 1);
            const QString path = QDir(s.saveDirectory()).filePath(files.first());
            EXPECT_EQ(s.lastResult(), path);
            EXPECT_EQ(count(c.editor ? "Annotated capture saved" : "Captured image finalized"), 1);
            ASSERT_TRUE(test::waitUntil([&] { return h->fakes.notifications->added.size() == 1; }));
            EXPECT_EQ(h->fakes.notifications->added.first().title, "Saved " + files.first());
            // The path travels with the notification, so a click can reveal this file even though
            // a newer capture has started since.
            EXPECT_EQ(h->fakes.notifications->added.first().userInfo.value("brevolin.revealPath"), path);
            EXPECT_EQ(sounds, 1);
        }
        // The region owns the status line and the screen; nothing asks about the old capture.
        EXPECT_EQ(s.lastStatus(), "Region");
        EXPECT_EQ(alerts, 0);
        EXPECT_TRUE(overlay().sessions().activeSession());
        EXPECT_FALSE(s.pendingRecoveryAction());

        pressEscape();
        // The region is still waiting for a pick, so it has to be cancelled before the next pass;
        // its cancellation is also the single one counted below.
        ASSERT_TRUE(finished());
        EXPECT_EQ(s.lastStatus(), "Ready");
        EXPECT_EQ(count("Operation cancelled by user"), 1);
    }
}

TEST_F(CaptureFlows, TheEditorReopensAfterAFailedOutputWithTheAnnotationsKept)
{
    // The alert's answer decides what follows: true goes back to the editor, false gives the
    // capture up.
    for (const bool returnToAnnotations : {true, false}) {
        SCOPED_TRACE(returnToAnnotations);
        fresh();
        auto editor = std::make_shared<ScriptedEditor>();
        const ScreenshotAnnotation arrow = ScreenshotAnnotation::rectangle(Rect(5, 5, 20, 20), AnnotationStyle{});
        const Rect edited(20, 30, 120, 80);
        // The first answer saves and fails on the blocked folder. The second copies, which needs
        // no folder, so a reopened editor can end successfully. Both carry one annotation at a
        // scale of 1 and the edited rectangle.
        editor->answers.push_back(AnnotationOverlayResult{AnnotationOverlayResult::Kind::save, {{{arrow}, 1}, edited}});
        editor->answers.push_back(AnnotationOverlayResult{AnnotationOverlayResult::Kind::copy, {{{arrow}, 1}, edited}});
        integrations.editor = editor;
        int alerts = 0;
        integrations.outputFailureAlert = [&](const std::exception_ptr&, const AppStrings&) -> QCoro::Task<bool> {
            ++alerts;
            co_return returnToAnnotations;
        };
        AppState& s = build();
        QFile blocker(h->dir.file("blocker"));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        s.setSaveDirectory(h->dir.file("blocker"));
        s.startCapture(CaptureAction::region);
        ASSERT_TRUE(overlayShown());
        drag(QPoint(10, 10), QPoint(210, 110));
        ASSERT_TRUE(finished());

        EXPECT_EQ(alerts, 1);
        // Two requests mean that the editor was opened again. The size is asserted because the
        // second request is read by index below.
        ASSERT_EQ(editor->requests.size(), returnToAnnotations ? 2 : 1);
        EXPECT_TRUE(editor->requests[0].isSelectionEditable);
        EXPECT_TRUE(editor->requests[0].initialAnnotations.empty());
        EXPECT_TRUE(editor->requests[0].frozenCapture.has_value());
        // Reopening after a failure continues the same edit and is not logged as a new
        // presentation.
        EXPECT_EQ(count("Annotation overlay presented"), 1);
        if (returnToAnnotations) {
            EXPECT_EQ(editor->requests[1].initialAnnotations.size(), 1u);
            // The rectangle handed back is the one the user had edited, (20, 30, 120, 80), and not
            // the first drag of 200 by 100.
            EXPECT_TRUE(editor->requests[1].selectionRect.equalTo(edited));
            EXPECT_EQ(s.lastStatus(), "Copied screenshot to clipboard");
            EXPECT_TRUE(h->entry("Annotated capture copied"));
        } else {
            // Declining to return is treated like the user's own cancellation, with the same
            // status and log entry.
            EXPECT_EQ(s.lastStatus(), "Ready");
            EXPECT_EQ(count("Operation cancelled by user"), 1);
        }
        EXPECT_TRUE(overlay().windows().isEmpty());
    }
}

// The editor's annotations reach the clipboard, the file and the pin drawn at the pixels per
// point the editor drew them at: a 4-point stroke over a capture of two pixels per point is 8
// pixels wide in each, as the outputs' one drawing gives it.
TEST_F(CaptureFlows, TheEditorsScaleReachesEveryOutput)
{
    const ScreenshotAnnotation square =
        ScreenshotAnnotation::rectangle(Rect(10, 10, 60, 30), AnnotationStyle::make({1, 0, 0, 1}, {}, 4, 1, 18, {}, 2,
                                                                                  AnnotationMosaicMode::block));
    // The 2 is the number of pixels for each point, so the 4-point stroke of the square becomes 4
    // * 2 = 8 pixels wide, although the fake screen itself has a scale of 1. An output using the
    // screen's scale would draw it 4 wide.
    const AnnotationDrawing drawing{{square}, 2};
    for (const AnnotationOverlayResult::Kind kind :
         {AnnotationOverlayResult::Kind::copy, AnnotationOverlayResult::Kind::save, AnnotationOverlayResult::Kind::pin}) {
        SCOPED_TRACE(int(kind));
        fresh();
        auto editor = std::make_shared<ScriptedEditor>();
        // Answers with the rectangle it was asked about, so the crop stays exactly the dragged
        // region and only the drawing's scale is at stake.
        editor->respond = [&](const AnnotationEditRequest& request) {
            return AnnotationOverlayResult{kind, {drawing, request.selectionRect}};
        };
        integrations.editor = editor;
        QImage pinned;
        integrations.showPinnedImage = [&](const QImage& image, const QString&, const std::optional<Rect>&) {
            pinned = image;
        };
        AppState& s = build();
        s.startCapture(CaptureAction::region);
        ASSERT_TRUE(overlayShown());
        drag(QPoint(40, 30), QPoint(140, 90));
        ASSERT_TRUE(finished());

        const QImage expected = AnnotationRenderer().render(h->fakes.provider->desktop.copy(40, 30, 100, 60), drawing);
        // Makes sure the comparison can fail: drawing the same square at a scale of 1 over the
        // expected image must still change pixels. Were the scales indistinguishable, all checks
        // below would pass whichever scale was used.
        ASSERT_FALSE(samePixels(expected, AnnotationRenderer().render(expected, {{square}, 1})));
        EXPECT_TRUE(samePixels(s.lastPinSourceImage(), expected));
        switch (kind) {
        case AnnotationOverlayResult::Kind::copy:
            EXPECT_TRUE(samePixels(QImage::fromData(h->fakes.pasteboard->read(Pasteboard::pngType()), "PNG"), expected));
            break;
        case AnnotationOverlayResult::Kind::save:
            ASSERT_EQ(savedFiles().size(), 1);
            // Read back from disk, so the encoded file itself is compared and not the image in
            // memory.
            EXPECT_TRUE(samePixels(QImage(QDir(h->state->saveDirectory()).filePath(savedFiles().first())), expected));
            break;
        case AnnotationOverlayResult::Kind::pin:
            EXPECT_TRUE(samePixels(pinned, expected));
            break;
        }
    }
}

TEST_F(CaptureFlows, TheDefaultMethodChoosesTheFlow)
{
    // An absent, an empty and an unknown setting all fall back to the region flow, while known
    // names are followed.
    struct Case {
        std::optional<QString> stored;
        QString logged;
    } cases[] = {{std::nullopt, "region"}, {"", "region"}, {"bogus", "region"}, {"window", "window"},
                 {"fullDisplay", "fullDisplay"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.value_or("absent").toStdString());
        fresh({{"general.language.v1", QStringLiteral("english")}});
        if (c.stored) {
            h->fakes.defaults->setString("capture.defaultMethod.v1", *c.stored);
        }
        AppState& s = build();
        s.performDefaultCaptureMethod();
        EXPECT_EQ(count("Capture requested"), 1);
        EXPECT_EQ(h->entry("Capture requested")->metadata.value("action"), c.logged);
        // The full display needs no pick and ends by itself. The other two wait in the overlay,
        // where its mode can be compared, and need Escape to end.
        if (c.logged != "fullDisplay") {
            ASSERT_TRUE(overlayShown());
            EXPECT_EQ(overlay().windows().first()->contentView()->mode(),
                      c.logged == "window" ? ScreenshotOverlayMode::window : ScreenshotOverlayMode::region);
            pressEscape();
        }
        ASSERT_TRUE(finished());
    }
}

TEST_F(CaptureFlows, PinningWaitsForThePinnedPanels)
{
    AppState& s = build();
    s.pinRecentCapture();
    // The missing panel callback is reported first, although there is no recent capture either.
    // Once the callback is set, the next call reaches the second check and reports the missing
    // image.
    EXPECT_EQ(s.lastStatus(), "Pinning is not available yet.");

    QList<QString> pinned;
    integrations.showPinnedImage = [&](const QImage&, const QString& title, const std::optional<Rect>&) {
        pinned.append(title);
    };
    s.setCaptureIntegrations(integrations);
    s.pinRecentCapture();
    EXPECT_EQ(s.lastStatus(), "No recent capture is available to pin.");
    s.setLastPinSourceImage(h->fakes.provider->desktop.copy(0, 0, 10, 10));
    s.pinRecentCapture();
    EXPECT_EQ(pinned, QList<QString>{"Recent capture"});
    EXPECT_EQ(s.lastStatus(), "Pinned Recent capture");
    // The image was set directly and belongs to no file, so the log gives "memory" in place of a
    // path, and the panel gets the general title.
    EXPECT_EQ(h->entry("Recent capture pinned from raw pin cache")->metadata.value("path"), "memory");
}

// The recent capture opens in a real pinned panel, floated through the window hints and kept out
// of the next freeze while "capture.excludePinnedImages.v1" is on (absent: on).
TEST_F(CaptureFlows, TheRecentCaptureOpensInAPinnedPanel)
{
    // The two rows differ in two independent things: whether the capture was saved, which decides
    // the title, and whether pinned panels are kept out of later captures.
    struct Case {
        const char* name;
        bool saved;
        bool excluded;
        QString title;
    } cases[] = {{"saved capture", true, true, QString()}, {"copied only", false, false, "Recent capture"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        if (!c.excluded) {
            h->fakes.defaults->setBool("capture.excludePinnedImages.v1", false);
        }
        h->fakes.defaults->setBool("export.openAnnotation.v1", false);
        // The quick mode copies without saving, so switching it on is how the second row gets a
        // capture that has no file.
        h->fakes.defaults->setBool("capture.quickRegionCapture.v1", !c.saved);
        AppState& s = build(true);
        s.startCapture(CaptureAction::region);
        ASSERT_TRUE(overlayShown());
        drag(QPoint(40, 30), QPoint(140, 90));
        ASSERT_TRUE(finished());
        ASSERT_EQ(s.lastResult().has_value(), c.saved);
        // A saved capture is titled with its file name, known only after the save; without a file
        // the title comes from the row.
        const QString title = c.saved ? QFileInfo(*s.lastResult()).fileName() : c.title;

        s.pinRecentCapture();
        const QMap<QUuid, PinnedOverlayPanel*>& panels = s.pinnedOverlayController().windows();
        ASSERT_EQ(panels.size(), 1);
        PinnedOverlayPanel* panel = panels.first();
        EXPECT_EQ(panel->windowTitle(), title);
        EXPECT_EQ(s.lastStatus(), "Pinned " + title);
        EXPECT_TRUE(h->fakes.windowHints->requested.contains(quintptr(panel->winId())));
        const bool listed =
            s.captureExclusions()->excludedWindowIDs().contains(std::uint32_t(panel->winId()));
        EXPECT_EQ(listed, c.excluded);
        EXPECT_EQ(count("Error handled"), 0);
    }
}

// With the editor on (the default), a region capture opens the annotation editor over the frozen
// screen, and its copy, save and pin end in the application's outputs.
TEST_F(CaptureFlows, TheEditorOpensAfterARegionAndItsOutputsReachTheApplication)
{
    struct Case {
        AnnotationEditorModel::Output output;
        const char* logged;
    } cases[] = {{AnnotationEditorModel::Output::copy, "Annotated capture copied"},
                 {AnnotationEditorModel::Output::save, "Annotated capture saved"},
                 {AnnotationEditorModel::Output::pin, "Annotated capture pinned"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        fresh();
        AppState& s = build(true);
        // The program's real editor was installed by build(true). The cast reaches its controller,
        // which the common editor interface does not offer.
        auto* editor = dynamic_cast<AnnotationCaptureEditor*>(s.captureIntegrations().editor.get());
        ASSERT_NE(editor, nullptr);
        s.startCapture(CaptureAction::region);
        ASSERT_TRUE(overlayShown());
        drag(QPoint(40, 30), QPoint(140, 90));
        // The drag ends the selection, but the editor's window opens later through the event loop,
        // so it has to be waited for before its panels are used.
        ASSERT_TRUE(test::waitUntil([&] { return !editor->controller().windows().isEmpty(); }));
        // The overlay gives way once the editor shows.
        EXPECT_TRUE(overlay().windows().isEmpty());
        EXPECT_EQ(s.lastStatus(), "Captured region");
        // The user presses the action palette's button.
        AnnotationPanelHost* panels = editor->controller().windows().first()->panels();
        ASSERT_NE(panels, nullptr);
        ASSERT_NE(panels->actionPalette(), nullptr);
        const AnnotationActionPalette::Action action =
            c.output == AnnotationEditorModel::Output::copy   ? AnnotationActionPalette::Action::copy
            : c.output == AnnotationEditorModel::Output::save ? AnnotationActionPalette::Action::save
                                                              : AnnotationActionPalette::Action::pin;
        // A real click on the button covers the path from the palette through the model to the
        // flow, which calling the model directly would skip.
        QTest::mouseClick(panels->actionPalette()->button(action), Qt::LeftButton);
        ASSERT_TRUE(finished());

        EXPECT_TRUE(h->entry(c.logged));
        // Nothing was drawn, so each output must carry the plain crop from (40, 30) with a size of
        // 100 by 60.
        EXPECT_TRUE(samePixels(s.lastPinSourceImage(), h->fakes.provider->desktop.copy(40, 30, 100, 60)));
        EXPECT_TRUE(editor->controller().windows().isEmpty());
        switch (c.output) {
        case AnnotationEditorModel::Output::copy:
            EXPECT_EQ(s.lastStatus(), "Copied screenshot to clipboard");
            EXPECT_TRUE(savedFiles().isEmpty());
            break;
        case AnnotationEditorModel::Output::save:
            EXPECT_EQ(savedFiles().size(), 1);
            EXPECT_EQ(s.lastStatus(), "Saved " + savedFiles().value(0));
            break;
        case AnnotationEditorModel::Output::pin:
            EXPECT_EQ(s.lastStatus(), "Pinned screenshot");
            ASSERT_EQ(s.pinnedOverlayController().windows().size(), 1);
            EXPECT_EQ(s.pinnedOverlayController().windows().first()->windowTitle(), "Pinned region");
            break;
        }
        EXPECT_EQ(sounds, 1);
        EXPECT_EQ(count("Error handled"), 0);
    }
}

// The editor's text panel reads the selection through the recogniser; when the editor closes
// while that runs (here: saved), the recognition is dropped and leaves the save's status and log
// alone. An editor still open gets the text and the recognised-text status.
TEST_F(CaptureFlows, AnEditorRecognitionOutlivedByItsEditorWritesNothing)
{
    for (const bool closeFirst : {true, false}) {
        SCOPED_TRACE(closeFirst ? "editor saved while recognising" : "editor open");
        fresh();
        h->fakes.recognizer->setText(QStringLiteral(" Hello "));
        // Holds the recogniser's answer until release(), so the test decides whether it comes
        // before or after the editor closes.
        h->fakes.recognizer->hold();
        AppState& s = build(true);
        auto* editor = dynamic_cast<AnnotationCaptureEditor*>(s.captureIntegrations().editor.get());
        ASSERT_NE(editor, nullptr);
        s.startCapture(CaptureAction::region);
        ASSERT_TRUE(overlayShown());
        drag(QPoint(40, 30), QPoint(140, 90));
        ASSERT_TRUE(test::waitUntil([&] { return !editor->controller().windows().isEmpty(); }));
        // The reference belongs to the editor window. It must not be used once the editor has
        // finished, and the code after finish() reads only the state and the fakes.
        AnnotationEditorModel& model = editor->controller().windows().first()->model();
        model.startTextRecognition();
        ASSERT_TRUE(test::waitUntil([&] { return h->fakes.recognizer->requests().size() == 1; }));
        EXPECT_EQ(s.lastStatus(), "Recognizing text in the screenshot...");
        if (!closeFirst) {
            h->fakes.recognizer->release();
            ASSERT_TRUE(test::waitUntil([&] { return !model.isRecognizingText(); }));
            EXPECT_EQ(model.recognizedText(), QStringLiteral("Hello"));
            EXPECT_EQ(count("Overlay OCR recognized text"), 1);
            // The count is taken after trimming: " Hello " has seven characters, of which five
            // remain.
            EXPECT_EQ(s.lastStatus(), "Recognized text with system OCR (5 characters)");
            model.finish(AnnotationEditorModel::Output::save);
            ASSERT_TRUE(finished());
            continue;
        }
        model.finish(AnnotationEditorModel::Output::save);
        ASSERT_TRUE(finished());
        ASSERT_EQ(savedFiles().size(), 1);
        const QString saved = "Saved " + savedFiles().value(0);
        EXPECT_EQ(s.lastStatus(), saved);
        h->fakes.recognizer->release();
        // The recogniser's answer arrives and is dropped.
        EXPECT_FALSE(test::waitUntil([&] { return s.lastStatus() != saved; }, std::chrono::milliseconds(300)));
        EXPECT_EQ(count("Overlay OCR recognized text"), 0);
        EXPECT_EQ(count("Error handled"), 0);
        EXPECT_FALSE(h->fakes.pasteboard->contents.contains(Pasteboard::textType()));
    }
}

// Both recognition flows put the recogniser's trimmed text on the clipboard and report it; a
// flow replaced by a newer capture while it recognises leaves no trace.
TEST_F(CaptureFlows, RecognitionFlowsCopyTheRecognizedText)
{
    struct Case {
        const char* name;
        bool selection;
        bool superseded;
    } cases[] = {{"selection", true, false},
                 {"latest capture", false, false},
                 {"selection replaced while recognising", true, true},
                 {"latest capture replaced while recognising", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        // Trimming removes the outer blanks and the last line break but keeps the break between
        // the words, so "Hello\nworld" has 5 + 1 + 5 = 11 characters, the number found in the
        // status and in the log.
        h->fakes.recognizer->setText(QStringLiteral("  Hello\nworld \n"));
        AppState& s = build(true);
        const QString file = h->dir.file("latest.png");
        // A file of 64 by 32 serves as the latest capture. Its size differs from the 100 by 60
        // selection, so the recogniser's request shows which source a flow really used.
        ASSERT_TRUE(h->fakes.provider->desktop.copy(0, 0, 64, 32).save(file));
        s.setLastResult(file);
        bool superseding = false;
        if (c.superseded) {
            // The recogniser answers only once the newer capture has begun: a recognition that
            // finished first (the worker can run to its end before the flow awaits it) would
            // rightly report.
            h->fakes.recognizer->hold();
        }
        if (c.superseded && c.selection) {
            // The status changes as the recognition begins, which gives the exact moment to
            // replace the flow. The flag is set before the new start, since that start changes the
            // status and would enter this block again.
            QObject::connect(&s, &AppState::lastStatusChanged, &s, [&] {
                if (!superseding && s.lastStatus() == "Recognizing text in the selected area...") {
                    superseding = true;
                    // build(true) installed the real editor, so the setting is turned off to let
                    // the replacing capture save without waiting for a user.
                    h->fakes.defaults->setBool("export.openAnnotation.v1", false);
                    s.startCapture(CaptureAction::fullDisplay);
                    h->fakes.recognizer->release();
                }
            });
        }
        if (c.selection) {
            s.recognizeSelection();
            EXPECT_EQ(s.lastStatus(), "Drag to select the text area for OCR...");
            ASSERT_TRUE(overlayShown());
            drag(QPoint(40, 30), QPoint(140, 90));
        } else {
            s.recognizeLatestCapture();
            if (c.superseded) {
                // The task now waits for the recogniser.
                superseding = true;
                h->fakes.defaults->setBool("export.openAnnotation.v1", false);
                s.startCapture(CaptureAction::fullDisplay);
                // Released only after the newer capture has started, so the answer is bound to
                // find its flow replaced.
                h->fakes.recognizer->release();
            }
        }
        ASSERT_TRUE(finished());

        EXPECT_EQ(count("Error handled"), 0);
        EXPECT_TRUE(overlay().windows().isEmpty());
        EXPECT_FALSE(s.captureTaskSession().activeID);
        // Lets late work of the finished or replaced flow run before the clipboard and the logs
        // are read.
        QCoreApplication::processEvents();
        if (c.superseded) {
            // Only the full-display capture that replaced it reports.
            EXPECT_TRUE(superseding);
            EXPECT_FALSE(h->fakes.pasteboard->contents.contains(Pasteboard::textType()));
            EXPECT_EQ(count("Selection OCR copied") + count("OCR copied"), 0);
            EXPECT_EQ(s.lastStatus(), "Saved " + savedFiles().value(0));
            ASSERT_TRUE(test::waitUntil([&] { return h->fakes.notifications->added.size() == 1; }));
            EXPECT_EQ(sounds, 1);
            continue;
        }
        EXPECT_EQ(QString::fromUtf8(h->fakes.pasteboard->contents.value(Pasteboard::textType())), "Hello\nworld");
        EXPECT_EQ(s.lastStatus(), "Copied text with system OCR (11 characters)");
        EXPECT_EQ(sounds, 1);
        ASSERT_TRUE(test::waitUntil([&] { return h->fakes.notifications->added.size() == 1; }));
        // The notification repeats the status line as its title, and only its body tells the two
        // flows apart.
        EXPECT_EQ(h->fakes.notifications->added.first().title, s.lastStatus());
        ASSERT_EQ(h->fakes.recognizer->requests().size(), 1u);
        if (c.selection) {
            EXPECT_EQ(h->fakes.recognizer->requests().front().imageSize, QSize(100, 60));
            EXPECT_EQ(h->fakes.notifications->added.first().body, "Selected text was copied to the clipboard.");
            const std::optional<DebugLogEntry> region = h->entry("Selection OCR region selected");
            ASSERT_TRUE(region);
            EXPECT_EQ(region->metadata.value("width"), "100");
            EXPECT_EQ(h->entry("Selection OCR copied")->metadata.value("characters"), "11");
            // Only the selection flow covers the screen with an overlay, so the return of the
            // earlier application is checked for that flow alone.
            EXPECT_EQ(h->fakes.workspace->activations.size(), 1);
        } else {
            EXPECT_EQ(h->fakes.recognizer->requests().front().imageSize, QSize(64, 32));
            EXPECT_EQ(h->fakes.notifications->added.first().body, "Recognized text was copied to the clipboard.");
            EXPECT_TRUE(h->entry("OCR copied"));
        }
    }
}

TEST_F(CaptureFlows, RecognitionFlowsWithoutTextOrCapture)
{
    AppState& s = build(true);
    s.recognizeLatestCapture();
    EXPECT_EQ(s.lastStatus(), "No recent capture is available for OCR. Start a region capture first.");
    // The failure offers its own way out: with nothing to read, the suggested next step is a
    // region capture. No task is started for it.
    EXPECT_EQ(s.pendingRecoveryAction(), AppRecoveryAction::captureRegion);
    EXPECT_FALSE(s.isCaptureRunning());

    EXPECT_TRUE(h->fakes.recognizer->prepared().empty()) << "nothing loads before a recognition is asked for";

    // Blank text is no text: an error on the status line, the clipboard untouched.
    h->fakes.recognizer->setText(QStringLiteral(" \n "));
    s.recognizeSelection();
    ASSERT_TRUE(overlayShown());
    // The recogniser loads while the user drags.
    EXPECT_TRUE(test::waitUntil([&] { return !h->fakes.recognizer->prepared().empty(); }, std::chrono::seconds(5),
                                "the recogniser to be prepared"));
    // Preparing is not recognising: no image may be sent before the user has finished the drag.
    EXPECT_TRUE(h->fakes.recognizer->requests().empty());
    drag(QPoint(40, 30), QPoint(140, 90));
    ASSERT_TRUE(finished());
    // Blank text goes through the error handler, unlike Escape further down, which counts as a
    // cancellation. Both runs share one state, so the counts here cover everything since the
    // build.
    EXPECT_EQ(count("Error handled"), 1);
    EXPECT_TRUE(s.lastStatus().startsWith("No text was found"));
    EXPECT_FALSE(h->fakes.pasteboard->contents.contains(Pasteboard::textType()));
    EXPECT_EQ(sounds, 0);

    // Escape in the picker is the user's cancel.
    s.recognizeSelection();
    ASSERT_TRUE(overlayShown());
    pressEscape();
    ASSERT_TRUE(finished());
    EXPECT_EQ(s.lastStatus(), "Ready");
    EXPECT_EQ(count("Operation cancelled by user"), 1);
}

// The editor's text panel reads the edited rectangle from the frozen screen.
TEST_F(CaptureFlows, TheEditorRecognizesTheTextOfItsSelection)
{
    h->fakes.recognizer->setText(QStringLiteral("Total 42"));
    AppState& s = build(true);
    auto* editor = dynamic_cast<AnnotationCaptureEditor*>(s.captureIntegrations().editor.get());
    ASSERT_NE(editor, nullptr);
    s.startCapture(CaptureAction::region);
    ASSERT_TRUE(overlayShown());
    drag(QPoint(40, 30), QPoint(140, 90));
    ASSERT_TRUE(test::waitUntil([&] { return !editor->controller().windows().isEmpty(); }));
    AnnotationEditorModel& model = editor->controller().windows().first()->model();
    model.startTextRecognition();
    // Ends on a text or on an error message, so a failed recognition is reported by the checks
    // below at once and not by a timeout.
    ASSERT_TRUE(test::waitUntil([&] { return !model.recognizedText().isEmpty() || model.ocrErrorMessage(); }));
    EXPECT_EQ(model.recognizedText(), "Total 42");
    EXPECT_EQ(h->fakes.recognizer->requests().front().imageSize, QSize(100, 60));
    EXPECT_EQ(h->entry("Overlay OCR recognized text")->metadata.value("source"), "region-ocr");
    EXPECT_EQ(s.lastStatus(), "Recognized text with system OCR (8 characters)");
    // Reading text in the editor only fills its panel; the clipboard is left for what the user
    // chooses to copy.
    EXPECT_FALSE(h->fakes.pasteboard->contents.contains(Pasteboard::textType()));
    // Closes the editor, which still waits for the user, so that the capture can end before the
    // fixture is taken down.
    pressEscape();
    ASSERT_TRUE(finished());
}

// Colours chosen or picked in the editor become the application's colour state: stored, so a
// restarted program offers them, and the recent list keeps one entry per hex text.
TEST_F(CaptureFlows, EditorColoursAreStoredAndOfferedAfterARestart)
{
    // Builds samples through the same sampler and name table for all colours, so two samples
    // differ only where their components do.
    const auto sample = [](double r, double g, double b) {
        return ColorSampler::sample(RGBColor::make(r, g, b, 1), ColorEncoding::sRGB, ColorSampler::defaultNames());
    };
    const ColorSample swatch = sample(0.12, 0.38, 1);
    const ColorSample picked = sample(0.5, 0.25, 0.75);
    // The same hex text, read once more from the screen with digits the hex text does not show.
    const ColorSample pickedAgain = sample(0.5 + 1e-6, 0.25, 0.75);
    // Guards the premise: as values the two samples differ by a millionth in red, while their hex
    // texts agree. If either stopped being true, the check for one entry per hex text would prove
    // nothing.
    ASSERT_NE(picked, pickedAgain);
    ASSERT_EQ(picked.color.hexString(), pickedAgain.color.hexString());
    const ColorSample older = sample(0, 0.5, 0);
    fresh({{"general.language.v1", QStringLiteral("english")},
           {"color.state.v2", compactJson(PersistedColorState{older, {older}}.toJson())}});

    auto editor = std::make_shared<ScriptedEditor>();
    editor->answers.push_back(AnnotationOverlayResult{AnnotationOverlayResult::Kind::copy, {{}, Rect(20, 30, 120, 80)}});
    integrations.editor = editor;
    AppState& s = build();
    s.startCapture(CaptureAction::region);
    ASSERT_TRUE(overlayShown());
    drag(QPoint(10, 10), QPoint(210, 110));
    ASSERT_TRUE(finished());
    ASSERT_EQ(editor->requests.size(), 1);
    const AnnotationEditRequest& request = editor->requests.first();
    // The editor starts with the stored colour, so the settings written before the build have
    // reached the request.
    EXPECT_EQ(request.initialColorSample, std::optional(older));

    // Called after the capture has ended, so the callbacks must work beyond the flow that created
    // them. A chosen swatch becomes the last colour but is not added to the recent list; a colour
    // picked from the screen does both.
    request.onColorSampleSelected(swatch);
    EXPECT_EQ(s.lastColorSample(), std::optional(swatch));
    request.onColorSamplePicked(picked);
    request.onColorSamplePicked(pickedAgain);
    const auto hexes = [](const QList<ColorSample>& samples) {
        QStringList result;
        for (const ColorSample& each : samples) {
            result.append(each.color.hexString());
        }
        return result;
    };
    // Three samples went through the picks and the stored list, but two share a hex text, so two
    // entries remain with the newest first.
    EXPECT_EQ(hexes(s.recentColorSamples()), (QStringList{picked.color.hexString(), older.color.hexString()}));

    // A restart over the same settings.
    const UserDefaults::Values stored = h->fakes.defaults->snapshot();
    fresh(stored);
    AppState& restarted = build();
    // The exact sample comes back, including the digits that its hex text does not show, and it is
    // the second pick because that was the last.
    EXPECT_EQ(restarted.lastColorSample(), std::optional(pickedAgain));
    EXPECT_EQ(hexes(restarted.recentColorSamples()), (QStringList{picked.color.hexString(), older.color.hexString()}));
}

// Every flow hands the editor the screens as they were frozen, which it shows around the
// capture; the region's output is cut from them, the others' outputs stay their own images.
TEST_F(CaptureFlows, EveryFlowGivesTheEditorTheFrozenScreens)
{
    struct Case {
        const char* name;
        CaptureAction action;
        std::function<void(CaptureFlows&)> pick;
    };
    const Case cases[] = {
        {"region", CaptureAction::region,
         [](CaptureFlows& t) {
             ASSERT_TRUE(t.overlayShown());
             t.drag(QPoint(300, 250), QPoint(100, 100));
         }},
        {"window", CaptureAction::window,
         [](CaptureFlows& t) {
             ASSERT_TRUE(t.overlayShown());
             t.clickWindowAt(QPoint(150, 120));
         }},
        {"full display", CaptureAction::fullDisplay, [](CaptureFlows&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        auto editor = std::make_shared<ScriptedEditor>();
        // One queued answer lets each flow finish without a user; a copy is chosen because it
        // needs no save folder.
        editor->answers.push_back(AnnotationOverlayResult{AnnotationOverlayResult::Kind::copy, {{}, Rect(20, 30, 120, 80)}});
        integrations.editor = editor;
        AppState& s = build();
        s.startCapture(c.action);
        c.pick(*this);
        ASSERT_TRUE(finished());
        ASSERT_EQ(editor->requests.size(), 1);
        const std::optional<FrozenScreenCapture>& frozen = editor->requests.first().frozenCapture;
        ASSERT_TRUE(frozen.has_value());
        // Asked for by display 5, the number the fixture gave to the only screen.
        const std::optional<FrozenScreenSnapshot> snapshot = frozen->snapshot(5);
        ASSERT_TRUE(snapshot.has_value());
        // The whole desktop is compared, not the crop, since the editor shows the surroundings of
        // the capture as well.
        EXPECT_TRUE(samePixels(snapshot->image, h->fakes.provider->desktop));
        EXPECT_TRUE(h->entry("Annotated capture copied"));
    }
}

// The editor's panels are drawn opaque unless a compositing manager shows see-through windows.
TEST_F(CaptureFlows, TheEditorsPanelsAreOpaqueWithoutACompositor)
{
    for (const bool composited : {false, true}) {
        SCOPED_TRACE(composited);
        fresh();
        // Changed before build(), so the panels are created with the answer of this pass.
        h->fakes.windowHints->composited = composited;
        AppState& s = build(true);
        auto* editor = dynamic_cast<AnnotationCaptureEditor*>(s.captureIntegrations().editor.get());
        ASSERT_NE(editor, nullptr);
        s.startCapture(CaptureAction::region);
        ASSERT_TRUE(overlayShown());
        drag(QPoint(40, 30), QPoint(140, 90));
        ASSERT_TRUE(test::waitUntil([&] { return !editor->controller().windows().isEmpty(); }));
        AnnotationPanelHost* panels = editor->controller().windows().first()->panels();
        ASSERT_NE(panels, nullptr);
        ASSERT_NE(panels->actionPalette(), nullptr);
        // An alpha below 255 means a see-through fill. Comparing that with the flag checks both
        // sides: translucent with a compositor, fully opaque without one.
        EXPECT_EQ(AnnotationPanelChrome::panelFill(panels->actionPalette()).alpha() < 255, composited);
        pressEscape();
        ASSERT_TRUE(finished());
    }
}

// The recent-capture pin shows the newest capture under its own name (a later copy-only capture
// is no longer titled with an older capture's file), and a pinned capture opens with its image
// exactly where and as large as it was taken, however small.
TEST_F(CaptureFlows, PinnedCapturesOpenWhereTheyWereTakenUnderTheirOwnName)
{
    const int inset = int(PinnedPanelMetrics::imageInset);
    // The panel is larger than its image by the inset on each side, so the expected window is the
    // captured rectangle grown by that amount in all four directions.
    const auto around = [inset](QRect capture) { return capture.adjusted(-inset, -inset, inset, inset); };
    h->fakes.defaults->setBool("export.openAnnotation.v1", false);
    AppState& s = build(true);
    s.startCapture(CaptureAction::region);
    ASSERT_TRUE(overlayShown());
    drag(QPoint(200, 150), QPoint(400, 300));
    ASSERT_TRUE(finished());
    ASSERT_TRUE(s.lastResult());

    // A quick copy of a small region after the saved one.
    s.services().userDefaults->setBool("capture.quickRegionCapture.v1", true);
    s.startCapture(CaptureAction::region);
    ASSERT_TRUE(overlayShown());
    drag(QPoint(40, 30), QPoint(90, 60));
    ASSERT_TRUE(finished());
    s.pinRecentCapture();
    ASSERT_EQ(s.pinnedOverlayController().windows().size(), 1);
    const PinnedOverlayPanel* recent = s.pinnedOverlayController().windows().first();
    EXPECT_EQ(recent->windowTitle(), "Recent capture");
    // The drag from (40, 30) to (90, 60) is 50 by 30, and the panel must keep that small size and
    // place instead of growing to a more comfortable minimum.
    EXPECT_EQ(recent->geometry(), around(QRect(40, 30, 50, 30)));

    // The editor's Pin of a small region.
    s.services().userDefaults->setBool("capture.quickRegionCapture.v1", false);
    s.services().userDefaults->setBool("export.openAnnotation.v1", true);
    auto editor = std::make_shared<ScriptedEditor>();
    const QRect region(300, 200, 64, 40);
    // The editor answers in coordinates that count y from the bottom of the screen, so the
    // top-based region is flipped: on a screen 800 high, y 200 and height 40 give 800 - 200 - 40 =
    // 560. The panel's geometry below is top-based again, which tests the way back.
    const Rect windowSystem(region.x(), screenSize.height() - region.y() - region.height(), region.width(),
                            region.height());
    editor->answers.push_back(AnnotationOverlayResult{AnnotationOverlayResult::Kind::pin, {{}, windowSystem}});
    integrations.editor = editor;
    // Handed over again because the state is already built; the real panels chosen by build(true)
    // are still in `integrations`, so only the editor changes.
    s.setCaptureIntegrations(integrations);
    s.startCapture(CaptureAction::region);
    ASSERT_TRUE(overlayShown());
    drag(region.topLeft(), region.topLeft() + QPoint(region.width(), region.height()));
    ASSERT_TRUE(finished());
    ASSERT_EQ(s.pinnedOverlayController().windows().size(), 2);
    const PinnedOverlayPanel* pinned = nullptr;
    // The map is ordered by random UUIDs and not by the time of opening, so the new panel is found
    // as the one that is not `recent`.
    for (const PinnedOverlayPanel* panel : s.pinnedOverlayController().windows()) {
        if (panel != recent) {
            pinned = panel;
        }
    }
    ASSERT_NE(pinned, nullptr);
    EXPECT_EQ(pinned->windowTitle(), "Pinned region");
    EXPECT_EQ(pinned->geometry(), around(region));
}

} // namespace
} // namespace tavrinox
