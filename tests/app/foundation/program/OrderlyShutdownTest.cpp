// Quitting while a capture is being saved: the program waits for it, within a bound.

#include "app/foundation/program/OrderlyShutdown.h"

#include "app/capture/selection/ScreenshotOverlayController.h"
#include "app/foundation/state/AppState.h"
#include "app/capture/flow/CaptureTaskSession.h"
#include "tests/app/foundation/state/AppStateHarness.h"
#include "tests/support/Eventually.h"

#include <QDir>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QScreen>
#include <QSemaphore>

#include <gtest/gtest.h>

namespace tavrinox {
namespace {

using namespace std::chrono_literals;

class ProgramEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        QScreen* screen = QGuiApplication::primaryScreen();
        ASSERT_NE(screen, nullptr);
        const QSize size = screen->geometry().size();
        const Rect frame(0, 0, size.width(), size.height());
        FakeScreenCaptureProvider& p = *h.fakes.provider;
        p.screenList = {WindowSystemScreen{5, frame, 1}};
        p.screenDisplayIDs.insert(screen->name(), 5);
        p.content.displays = {CaptureDisplay{5, frame, 1}};
        p.desktopFrame = frame;
        p.desktop = QImage(size, QImage::Format_RGBA8888_Premultiplied);
        p.desktop.fill(Qt::darkCyan);
        // Every capture waits until the test lets it go.
        p.beforeCapture = [this] {
            gate.acquire();
            gate.release();
        };
        AppState& state = h.build();
        QDir().mkpath(state.saveDirectory());
    }
    void TearDown() override { openGate(); }

    void openGate()
    {
        if (gate.available() == 0) {
            gate.release();
        }
    }
    OrderlyShutdown& shutdown(std::chrono::milliseconds bound = OrderlyShutdown::defaultBound)
    {
        AppState& state = *h.state;
        ending = std::make_unique<OrderlyShutdown>(OrderlyShutdown::Sources{.captures = state.captureFlow(),
                                                                            .outputs = state.captureOutputPipeline(),
                                                                            .notifications = state.permissionStatusController(),
                                                                            .log = state.debugLogStore()},
                                                   bound);
        QObject::connect(ending.get(), &OrderlyShutdown::readyToQuit, ending.get(), [this] {
            ++quits;
            filesAtQuit = savedFiles();
            notificationsAtQuit = h.fakes.notifications->added.size();
        });
        QObject::connect(ending.get(), &OrderlyShutdown::mustExitAtOnce, ending.get(), [this] {
            ++exits;
            filesAtQuit = savedFiles();
        });
        return *ending;
    }
    QStringList savedFiles() const { return QDir(h.state->saveDirectory()).entryList(QDir::Files); }
    // The capture is in its output stage once its picture is being taken.
    [[nodiscard]] bool captureHeldAtItsPicture()
    {
        return test::waitUntil([&] { return !h.fakes.provider->captureCalls().isEmpty(); });
    }

    // Captures go straight to their outputs: the editor would wait for the user.
    test::AppStateHarness h{{{"general.language.v1", QStringLiteral("english")}, {"export.openAnnotation.v1", false}}};
    QSemaphore gate;
    std::unique_ptr<OrderlyShutdown> ending;
    int quits = 0;  // the event loop ended
    int exits = 0;  // the process ended without waiting for its threads
    QStringList filesAtQuit;
    qsizetype notificationsAtQuit = 0;
};

TEST_F(ProgramEnd, QuitWaitsForTheCaptureBeingSavedAndItsNotification)
{
    OrderlyShutdown& end = shutdown();
    h.state->startCapture(CaptureAction::fullDisplay);
    ASSERT_TRUE(captureHeldAtItsPicture());

    end.request(QStringLiteral("trayMenu"));
    EXPECT_TRUE(end.isWaiting());
    EXPECT_EQ(quits, 0);
    const std::optional<DebugLogEntry> waiting = h.entry("Waiting for captures before quitting");
    ASSERT_TRUE(waiting);
    EXPECT_EQ(waiting->metadata.value("outputs"), "fullDisplay");

    openGate();
    ASSERT_TRUE(test::waitUntil([&] { return quits == 1; }, 5s, "the quit"));
    EXPECT_EQ(filesAtQuit.size(), 1);
    EXPECT_EQ(notificationsAtQuit, 1);
    EXPECT_TRUE(h.entry("Captured image finalized"));
    EXPECT_TRUE(h.entry("Captures finished before quitting"));
}

// A capture still running then holds the process no longer: it ends without waiting for the
// threads (one may be stuck on a slow disk).
TEST_F(ProgramEnd, TheWaitEndsAtItsBoundOrAtASecondRequest)
{
    struct Case {
        const char* name;
        bool secondRequest;
        const char* logged;
    };
    const Case cases[] = {
        {"bound", false, "Quitting before captures finished"},
        {"second request", true, "Quit without waiting for captures"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        quits = 0;
        exits = 0;
        const QStringList before = savedFiles();
        // A second request would come from a second SIGTERM; the bound is then far away.
        OrderlyShutdown& end = shutdown(c.secondRequest ? 60s : 300ms);
        h.state->startCapture(CaptureAction::fullDisplay);
        ASSERT_TRUE(captureHeldAtItsPicture());
        end.request(QStringLiteral("SIGTERM"));
        ASSERT_EQ(exits, 0);
        if (c.secondRequest) {
            end.request(QStringLiteral("SIGTERM"));
            EXPECT_EQ(exits, 1);
        }
        ASSERT_TRUE(test::waitUntil([&] { return exits == 1; }, 5s, "the end"));
        EXPECT_EQ(quits, 0);
        const std::optional<DebugLogEntry> entry = h.entry(c.logged);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->metadata.value("outputs"), "fullDisplay");
        EXPECT_EQ(filesAtQuit, before);
        // A later request changes nothing.
        end.request(QStringLiteral("trayMenu"));
        EXPECT_EQ(exits, 1);
        EXPECT_EQ(quits, 0);
        openGate();
        ASSERT_TRUE(test::waitUntil([&] { return h.state->runningCaptureOutputs().isEmpty(); }));
        gate.acquire();
    }
}

// A notification still on its way holds the quit by itself, and its arrival ends the wait.
TEST_F(ProgramEnd, QuitWaitsForANotificationThatOutlivesEveryCapture)
{
    openGate();
    h.fakes.notifications->statusDelay = 300ms;
    OrderlyShutdown& end = shutdown(60s);
    h.state->deliverNotification(QStringLiteral("Title"), QStringLiteral("Body"));
    ASSERT_EQ(h.state->notificationsInFlight(), 1);

    end.request(QStringLiteral("trayMenu"));
    EXPECT_TRUE(end.isWaiting());
    EXPECT_EQ(quits, 0);
    ASSERT_TRUE(test::waitUntil([&] { return quits == 1; }, 5s, "the quit"));
    EXPECT_EQ(notificationsAtQuit, 1);
    EXPECT_TRUE(h.entry("Captures finished before quitting"));
    EXPECT_FALSE(h.entry("Quitting before captures finished"));
}

TEST_F(ProgramEnd, WithNothingToSaveQuitIsImmediateAndEndsWhatWaitsForTheUser)
{
    openGate();
    OrderlyShutdown& end = shutdown();
    h.state->startCapture(CaptureAction::region);
    ScreenshotOverlayController& overlay = *h.state->overlayController();
    ASSERT_TRUE(test::waitUntil([&] { return overlay.sessions().activeSession() != nullptr; }));

    end.request(QStringLiteral("SIGTERM"));
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(end.isWaiting());
    EXPECT_FALSE(h.entry("Waiting for captures before quitting"));
    const std::optional<DebugLogEntry> requested = h.entry("Quit requested");
    ASSERT_TRUE(requested);
    EXPECT_EQ(requested->metadata.value("reason"), "SIGTERM");
    EXPECT_FALSE(overlay.sessions().activeSession());
    EXPECT_FALSE(h.state->captureTaskSession().activeID);
    // The cancelled pick hands its end to the waiting flow in a later turn of the event loop.
    EXPECT_TRUE(test::waitUntil([&] { return !h.state->isCaptureRunning(); }, 5s, "the cancelled flow's end"));
}

} // namespace
} // namespace tavrinox
