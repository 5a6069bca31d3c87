// The scrolling capture workflow of AppState over fakes: the real selection overlay on the
// offscreen screen, a fake desktop whose picked region scrolls between polls, and the outputs.

#include "app/foundation/state/AppState.h"

#include "app/capture/scrolling/ScrollingCaptureProgressController.h"
#include "app/capture/selection/ScreenshotOverlayController.h"
#include "app/capture/selection/ScreenshotOverlayView.h"
#include "app/capture/selection/ScreenshotOverlayWindow.h"
#include "app/capture/flow/CaptureEditor.h"
#include "app/foundation/concurrency/TaskCancellation.h"
#include "app/foundation/design/TavrinoxColor.h"
#include "core/image/Bitmap.h"
#include "core/shortcuts/KeyCode.h"
#include "tests/app/foundation/state/AppStateHarness.h"
#include "tests/core/scrolling/ScrollingTestImages.h"
#include "tests/support/Eventually.h"

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace tavrinox {
namespace {

using test::AppStateHarness;

// The picked region: 300 x 250 at (100, 100) in capture coordinates.
const QRect kRegion(100, 100, 300, 250);

// A page on which a shift can be measured. It is made of blocks 16 pixels wide and 10 high, each
// coloured by a hash of its column and row: the pixel (20, 35) lies in block (1, 3). The same
// height gives the same pixels on each call, so a joined image can be compared with the page
// itself.
QImage page(int height)
{
    QImage image = makeBitmap(kRegion.width(), height);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Unsigned on purpose: the products wrap around, where signed ones would overflow.
            std::uint32_t h = std::uint32_t(x / 16) * 73856093u ^ std::uint32_t(y / 10) * 19349663u;
            h ^= h >> 13;
            h *= 0x5bd1e995u;
            // The top byte is the alpha of a 32-bit pixel; set in full, it keeps the hash from
            // making pixels see-through.
            line[x] = h | 0xFF000000u;
        }
    }
    return image;
}

// Runs the scrolling capture against a desktop that the test moves. SetUp builds the state over
// one fake display and replaces the pause between polls with a short one that counts itself and
// calls onSleep. A test sets onSleep to scroll or swap the page at a chosen pause, starts the
// capture, picks the region with real mouse events and then waits for the panel or the end.
// Changes to the page are thus tied to the number of the pause and not to the clock.
class ScrollingCaptureFlow : public ::testing::Test {
public:
    void SetUp() override
    {
        h = std::make_unique<AppStateHarness>(UserDefaults::Values{{"general.language.v1", QStringLiteral("english")}});
        QScreen* screen = QGuiApplication::primaryScreen();
        ASSERT_NE(screen, nullptr);
        const QSize size = screen->geometry().size();
        // The fake display takes the size of the screen that Qt shows the overlay on, so that a
        // drag in the view and the captured region share coordinates.
        const Rect frame(0, 0, size.width(), size.height());
        FakeScreenCaptureProvider& p = *h->fakes.provider;
        p.screenList = {WindowSystemScreen{5, frame, 1}};
        // One ID, 5, ties together the window system's screen, Qt's screen name and the display
        // offered for capture.
        p.screenDisplayIDs.insert(screen->name(), 5);
        p.content.displays = {CaptureDisplay{5, frame, 1}};
        p.desktopFrame = frame;
        p.desktop = makeBitmap(size.width(), size.height());
        p.desktop.fill(Qt::darkGray);
        // After the fill, which would otherwise paint over the page.
        scrollTo(0);
        // The application in front when a capture starts; the finish test expects it to be
        // activated again.
        h->fakes.workspace->frontmost = RunningApplication{555, 9, QStringLiteral("Terminal")};

        AppState& state = h->build();
        // Made up front, so that the outputs have a folder to write to.
        QDir().mkpath(state.saveDirectory());
        CaptureIntegrations integrations;
        integrations.playSound = [] {};
        // Ignores the length asked for and waits 1 ms, so that a capture of many polls stays
        // quick. The count goes up before the hook is called, so the first pause is number 1, and
        // what the hook draws is there for the poll after the pause.
        integrations.sleep = [this](std::chrono::nanoseconds, std::stop_token stop) -> QCoro::Task<> {
            ++sleeps;
            if (onSleep) {
                onSleep(sleeps);
            }
            // The stop token is passed on, so that a cancelled capture does not sit out the pause.
            QCoro::Task<> tick = cancellableSleep(std::chrono::milliseconds(1), stop);
            co_await tick;
        };
        state.setCaptureIntegrations(integrations);
    }
    // The state's sleep function calls onSleep, which is declared after h and so is destroyed
    // before it. Dropping the state here makes sure that it is gone first.
    void TearDown() override { h->state.reset(); }

    // Draws 250 rows of the page into the region and leaves the rest of the desktop alone:
    // scrollTo(60) shows the rows 60 to 309. The page needs at least top + 250 rows to fill the
    // region.
    void scrollTo(int top)
    {
        QPainter painter(&h->fakes.provider->desktop);
        painter.drawImage(kRegion.topLeft(), document, QRect(0, top, kRegion.width(), kRegion.height()));
    }

    AppState& state() { return *h->state; }
    ScreenshotOverlayController& overlay() { return *state().overlayController(); }
    ScrollingCaptureProgressController& progress() { return *state().scrollingCaptureProgressController(); }
    // Null until the overlay has a window, so overlayShown() has to come before any mouse event.
    ScreenshotOverlayView* view()
    {
        return overlay().windows().isEmpty() ? nullptr : overlay().windows().first()->contentView();
    }
    // A window alone is not enough: the wait also asks for an active session before the mouse is
    // used.
    [[nodiscard]] bool overlayShown()
    {
        return test::waitUntil([&] { return view() != nullptr && overlay().sessions().activeSession(); });
    }
    // Press, one move, release. The move is built by hand so that it carries the left button as
    // held, which makes it a drag.
    void drag(QPoint from, QPoint to)
    {
        QTest::mousePress(view(), Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, QPointF(to), view()->mapToGlobal(QPointF(to)), Qt::NoButton,
                         Qt::LeftButton, {});
        QCoreApplication::sendEvent(view(), &move);
        QTest::mouseRelease(view(), Qt::LeftButton, {}, to);
    }
    void pickRegion(QRect region = kRegion)
    {
        ASSERT_TRUE(overlayShown());
        // The end is computed from the size because QRect::bottomRight() lies one pixel short: the
        // region ends at (400, 350), not at (399, 349).
        drag(region.topLeft(), region.topLeft() + QPoint(region.width(), region.height()));
    }
    [[nodiscard]] bool panelShown()
    {
        return test::waitUntil([&] { return progress().panel() != nullptr; });
    }
    // Among lines alike (lines 0-99), a scroll of six lines at the 3rd pause.
    void captureAScrollThatCannotBeMeasured()
    {
        document = test::logContent(kRegion.width(), 300, 100);
        scrollTo(16 * 80);
        onSleep = [this](int n) {
            if (n == 3) {
                scrollTo(16 * 86);
            }
        };
        state().startScrollingCapture();
        pickRegion();
    }
    // The session ID is there as long as a scrolling capture runs, so its absence marks the end,
    // whether by finish, cancel or failure.
    [[nodiscard]] bool ended()
    {
        return test::waitUntil([&] { return !state().scrollingCaptureSessionID(); }, std::chrono::seconds(10));
    }
    // Hidden files count too, so a leftover under a dotted name would show in the number.
    QStringList savedFiles() const
    {
        return QDir(h->state->saveDirectory()).entryList(QDir::Files | QDir::Hidden);
    }

    QImage document = page(4000);
    std::unique_ptr<AppStateHarness> h;
    // Counts on through all captures of one test; a hook that names a pause means the pause since
    // SetUp.
    int sleeps = 0;
    std::function<void(int)> onSleep;
};

TEST_F(ScrollingCaptureFlow, FinishHandsTheJoinedImageToTheOutputs)
{
    // The content scrolls by 60 rows at the 3rd pause and by 45 more at the 8th.
    onSleep = [this](int n) {
        if (n == 3) {
            scrollTo(60);
        } else if (n == 8) {
            scrollTo(105);
        }
    };
    QStringList statuses;
    // Collects each status, since the one about finishing is soon replaced by the next.
    QObject::connect(&state(), &AppState::lastStatusChanged, [&] { statuses.append(state().lastStatus()); });
    state().startScrollingCapture();
    EXPECT_EQ(state().lastStatus(), "Scrolling");
    ASSERT_TRUE(h->entry("Capture requested"));
    pickRegion();
    ASSERT_TRUE(panelShown());
    EXPECT_EQ(state().lastStatus(), "Scroll manually, then click Finish");
    // 250 rows of the first frame, 60 of the first scroll and 45 of the second make 355. Finishing
    // before that could leave out the second scroll.
    ASSERT_TRUE(test::waitUntil([&] { return progress().panel()->progressBar()->value() == 355; }));
    EXPECT_EQ(progress().panel()->detailLabel()->text(), "Scroll manually, then click Finish  ·  355 / 32768 px");
    progress().requestFinish();
    ASSERT_TRUE(ended());

    const std::optional<DebugLogEntry> succeeded = h->entry("Scrolling capture succeeded");
    ASSERT_TRUE(succeeded);
    // The frames that added something: the first and the two scrolls. Polls of an unchanged view
    // are not counted.
    EXPECT_EQ(succeeded->metadata.value("frameCount"), "3");
    EXPECT_EQ(succeeded->metadata.value("stopReason"), "finishedByUser");
    EXPECT_EQ(succeeded->metadata.value("imageHeight"), "355");
    EXPECT_TRUE(statuses.contains("Finishing scrolling capture…"));
    // Both sides are brought to one format, so that the comparison is about the pixels. The rows 0
    // to 354 of the page have to come back without a seam.
    EXPECT_EQ(state().lastPinSourceImage().convertToFormat(QImage::Format_RGB32),
              document.copy(0, 0, kRegion.width(), 355).convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(savedFiles().size(), 1);
    EXPECT_EQ(progress().panel(), nullptr);
    ASSERT_FALSE(h->fakes.workspace->activations.isEmpty());
    EXPECT_EQ(h->fakes.workspace->activations.last().name, "Terminal");
    const std::optional<DebugLogEntry> selected = h->entry("Scrolling region selected");
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->metadata.value("width"), "300");
}

// A scroll through lines alike whose length cannot be told ends the capture: the image joined
// so far goes to the outputs, and the status line says why it ends there.
TEST_F(ScrollingCaptureFlow, AScrollThatCannotBeMeasuredKeepsWhatWasJoinedAndSaysSo)
{
    captureAScrollThatCannotBeMeasured();
    ASSERT_TRUE(ended());
    const std::optional<DebugLogEntry> succeeded = h->entry("Scrolling capture succeeded");
    ASSERT_TRUE(succeeded);
    EXPECT_EQ(succeeded->metadata.value("stopReason"), "ambiguousShift");
    // The frame after the scroll is left out, since its place is not known.
    EXPECT_EQ(succeeded->metadata.value("frameCount"), "1");
    // The first frame, as it was, and no more.
    const QImage pin = state().lastPinSourceImage().convertToFormat(QImage::Format_RGB32);
    const QImage expected = document.copy(0, 16 * 80, kRegion.width(), kRegion.height()).convertToFormat(QImage::Format_RGB32);
    // The sizes have to agree first, as the loop reads both images at the same coordinates.
    ASSERT_EQ(pin.size(), expected.size());
    int differing = 0;
    for (int y = 0; y < pin.height(); ++y) {
        for (int x = 0; x < pin.width(); ++x) {
            differing += pin.pixel(x, y) != expected.pixel(x, y);
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(savedFiles().size(), 1);
    EXPECT_EQ(state().lastStatus(),
              "The content repeats too much to tell how far it scrolled; the capture was kept up to there.");
    // The status line is in the main window: a notification tells the user, whatever the
    // setting for finished captures.
    const QList<NotificationRequest>& added = h->fakes.notifications->added;
    ASSERT_TRUE(test::waitUntil([&] { return !added.isEmpty(); }));
    EXPECT_EQ(added.first().title, "Scrolling capture ended early");
    EXPECT_EQ(added.first().body,
              "The content repeats too much to tell how far it scrolled; the capture was kept up to there.");
}

// With the editor, the notice comes once the editor shows the image, so that it lies above it.
TEST_F(ScrollingCaptureFlow, AnEarlyEndIsToldOnceTheEditorShows)
{
    // Stands in for the editor and notes how many notifications there were before it reports that
    // it is shown. It then answers at once with a copy, so that the capture can end without a
    // user.
    struct PresentingEditor final : CaptureEditor {
        QList<NotificationRequest>* added = nullptr;
        // Starts at -1, which tells an editor that was never opened from one that opened before
        // any notification, where the count is 0.
        qsizetype notificationsBeforeShowing = -1;
        OverlaySessionRegistry registry;
        QCoro::Task<AnnotationOverlayResult> edit(AnnotationEditRequest request) override
        {
            notificationsBeforeShowing = added->size();
            if (request.onPresented) {
                request.onPresented();
            }
            AnnotationOverlayResult result{AnnotationOverlayResult::Kind::copy, {{}, request.selectionRect}};
            co_return result;
        }
        OverlaySessionRegistry& sessions() override { return registry; }
        void closeWindows(bool) override {}
    };
    auto editor = std::make_shared<PresentingEditor>();
    editor->added = &h->fakes.notifications->added;
    // Read, changed and set again, so that the counted sleep and the silent sound from SetUp stay
    // in place.
    CaptureIntegrations integrations = state().captureIntegrations();
    integrations.editor = editor;
    state().setCaptureIntegrations(integrations);
    captureAScrollThatCannotBeMeasured();
    ASSERT_TRUE(ended());
    EXPECT_EQ(editor->notificationsBeforeShowing, 0);
    const QList<NotificationRequest>& added = h->fakes.notifications->added;
    ASSERT_TRUE(test::waitUntil([&] {
        return std::any_of(added.begin(), added.end(),
                           [](const NotificationRequest& r) { return r.title == "Scrolling capture ended early"; });
    }));
    EXPECT_TRUE(added.first().body.startsWith("The content repeats too much")) << added.first().body.toStdString();
}

// Content that changes past any shift is told in the panel, in the warning colour, until
// something new is joined.
TEST_F(ScrollingCaptureFlow, ThePanelSaysWhenNothingJoins)
{
    const QImage original = document;
    // Mirrored left to right, so that scrolling up or down does not bring it into line with the
    // page joined so far.
    const QImage unrelated = page(4000).mirrored(true, false);
    // Negative until the warning has been seen; up to then the hook leaves the unrelated page in
    // place.
    int restoreAt = -1;
    QString afterReturn;
    onSleep = [&](int n) {
        if (n == 3) {
            document = unrelated;
            scrollTo(0);
        } else if (restoreAt > 0 && n == restoreAt) {
            document = original;  // back to what was joined: nothing new yet
            scrollTo(0);
        } else if (restoreAt > 0 && n == restoreAt + 3) {
            // Three pauses after the old page came back, the text is read before the page scrolls.
            // It must still be the warning, since a view already joined adds nothing.
            afterReturn = progress().panel()->detailLabel()->accessibleName();
            scrollTo(60);
        }
    };
    state().startScrollingCapture();
    pickRegion();
    ASSERT_TRUE(panelShown());
    QLabel* detail = progress().panel()->detailLabel();
    ASSERT_TRUE(test::waitUntil([&] { return detail->accessibleName().startsWith("The view changed too much to join"); }))
        << detail->accessibleName().toStdString();
    EXPECT_EQ(detail->palette().color(QPalette::WindowText), TavrinoxColor::warning().resolve(detail));
    // The last pause so far has the number in sleeps, so the page comes back at the very next one.
    restoreAt = sleeps + 1;
    // The first 250 rows and the 60 scrolled in after the return make 310; the unrelated page has
    // added none.
    ASSERT_TRUE(test::waitUntil([&] {
        return detail->accessibleName() == "Scroll manually, then click Finish  ·  310 / 32768 px";
    })) << detail->accessibleName().toStdString();
    EXPECT_TRUE(afterReturn.startsWith("The view changed too much to join")) << afterReturn.toStdString();
    EXPECT_EQ(detail->palette().color(QPalette::WindowText), TavrinoxColor::textSecondary().resolve(detail));
    progress().requestFinish();
    ASSERT_TRUE(ended());
}

TEST_F(ScrollingCaptureFlow, CancelAndEscapeStopTheCaptureWithoutOutput)
{
    struct Case {
        const char* name;
        // Gets the fixture as an argument, as the table's functions capture nothing.
        std::function<void(ScrollingCaptureFlow&)> stop;
    };
    const Case cases[] = {
        {"Cancel", [](ScrollingCaptureFlow& t) { t.progress().requestCancel(); }},
        {"Escape", [](ScrollingCaptureFlow& t) { t.h->fakes.hotkeys->press(KeyCode::escape, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList statuses;
        const auto connection =
            QObject::connect(&state(), &AppState::lastStatusChanged, [&] { statuses.append(state().lastStatus()); });
        state().startScrollingCapture();
        pickRegion();
        ASSERT_TRUE(panelShown());
        c.stop(*this);
        ASSERT_TRUE(ended());
        // The list of statuses belongs to this pass of the loop; without this, the next pass would
        // still write to it after its end.
        QObject::disconnect(connection);
        EXPECT_TRUE(statuses.contains("Stopping scrolling capture…"));
        EXPECT_EQ(state().lastStatus(), "Scrolling capture stopped");
        EXPECT_TRUE(h->entry("Scrolling capture cancelled"));
        EXPECT_FALSE(h->entry("Scrolling capture succeeded"));
        EXPECT_EQ(progress().panel(), nullptr);
        EXPECT_TRUE(savedFiles().isEmpty());
    }
}

TEST_F(ScrollingCaptureFlow, FailuresEndThroughTheErrorHandler)
{
    {
        SCOPED_TRACE("Escape in the selection overlay");
        state().startScrollingCapture();
        ASSERT_TRUE(overlayShown());
        h->fakes.hotkeys->press(KeyCode::escape, 0);
        ASSERT_TRUE(ended());
        EXPECT_EQ(progress().panel(), nullptr);
        EXPECT_FALSE(h->entry("Scrolling region selected"));
    }
    {
        SCOPED_TRACE("a region under 10 x 10");
        state().startScrollingCapture();
        // The drag runs from (200, 200) to (206, 206), so the selection itself succeeds and the
        // size check is what ends the capture.
        pickRegion(QRect(200, 200, 6, 6));
        ASSERT_TRUE(ended());
        EXPECT_EQ(state().lastStatus(), "The selected area is too small. Choose a larger scrolling region.");
        EXPECT_EQ(progress().panel(), nullptr);
        EXPECT_TRUE(savedFiles().isEmpty());
    }
}

TEST_F(ScrollingCaptureFlow, ANewCaptureEndsTheRunningOneQuietly)
{
    state().startScrollingCapture();
    pickRegion();
    ASSERT_TRUE(panelShown());
    // Copied, because the next start gives the state another ID.
    const QUuid first = *state().scrollingCaptureSessionID();

    // A second scrolling capture: the old panel goes at once, the new one comes after its pick.
    state().startScrollingCapture();
    // Checked without a wait: the panel has to be gone by the time the call returns.
    EXPECT_EQ(progress().panel(), nullptr);
    EXPECT_EQ(state().lastStatus(), "Scrolling");
    ASSERT_TRUE(state().scrollingCaptureSessionID());
    EXPECT_NE(*state().scrollingCaptureSessionID(), first);
    pickRegion();
    ASSERT_TRUE(panelShown());

    // A region capture ends the scrolling one without a trace of it on the status line.
    state().startCapture(CaptureAction::region);
    EXPECT_FALSE(state().scrollingCaptureSessionID());
    EXPECT_EQ(progress().panel(), nullptr);
    EXPECT_EQ(state().lastStatus(), "Region");
    ASSERT_TRUE(overlayShown());
    // Ends the region capture as well, so that nothing runs on when the state is dropped.
    h->fakes.hotkeys->press(KeyCode::escape, 0);
    ASSERT_TRUE(test::waitUntil([&] { return !state().isCaptureRunning(); }));
    // A capture replaced by another is not logged as cancelled, unlike one that the user stops.
    EXPECT_FALSE(h->entry("Scrolling capture cancelled"));
}

// The editor opened after a scrolling capture shows the screens frozen when the region was picked.
TEST_F(ScrollingCaptureFlow, TheEditorGetsTheFrozenScreens)
{
    // Keeps each request so that the test can look into it after the capture, and answers with a
    // copy at once.
    struct CopyingEditor final : CaptureEditor {
        QList<AnnotationEditRequest> requests;
        OverlaySessionRegistry registry;
        QCoro::Task<AnnotationOverlayResult> edit(AnnotationEditRequest request) override
        {
            requests.append(request);
            AnnotationOverlayResult result{AnnotationOverlayResult::Kind::copy, {{}, request.selectionRect}};
            co_return result;
        }
        OverlaySessionRegistry& sessions() override { return registry; }
        void closeWindows(bool) override {}
    };
    auto editor = std::make_shared<CopyingEditor>();
    CaptureIntegrations integrations = state().captureIntegrations();
    integrations.editor = editor;
    state().setCaptureIntegrations(integrations);
    // Taken before the start. This test sets no scroll, so the frozen screen has to match it in
    // full, the region included.
    const QImage desktop = h->fakes.provider->desktop.convertToFormat(QImage::Format_RGB32);

    state().startScrollingCapture();
    pickRegion();
    ASSERT_TRUE(panelShown());
    progress().requestFinish();
    ASSERT_TRUE(ended());

    // One capture opens the editor once; the assertion also guards the call to first() below.
    ASSERT_EQ(editor->requests.size(), 1);
    const std::optional<FrozenScreenCapture>& frozen = editor->requests.first().frozenCapture;
    ASSERT_TRUE(frozen.has_value());
    // Looked up by the display ID that SetUp gave to the screen.
    const std::optional<FrozenScreenSnapshot> snapshot = frozen->snapshot(5);
    ASSERT_TRUE(snapshot.has_value());
    // Pixel by pixel: QImage equality also weighs what the two images need not share.
    const QImage shown = snapshot->image.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), desktop.size());
    qsizetype differing = 0;
    for (int y = 0; y < desktop.height(); ++y) {
        for (int x = 0; x < desktop.width(); ++x) {
            differing += shown.pixel(x, y) != desktop.pixel(x, y);
        }
    }
    EXPECT_EQ(differing, 0);
    // The editor's answer was a copy, and the log shows that it was carried out.
    EXPECT_TRUE(h->entry("Annotated capture copied"));
}

} // namespace
} // namespace tavrinox
