/*
 * Checks the two steps that come before a capture: waiting for the configured delay and freezing
 * the whole screen. The fixture listens to the steps' signals and to the log store and collects
 * what they report in plain lists. A replaced sleep hook records the requested time and returns at
 * once, so only one test waits on the real clock. Cancellation runs through the fixture's single
 * stop source, whose token each delay test passes in.
 */
#include "app/capture/flow/CaptureFlowSteps.h"
#include "app/foundation/settings/SettingsKeys.h"

#include "app/foundation/concurrency/TaskCancellation.h"
#include "app/output/ExportPreferences.h"
#include "app/settings/AppSettings.h"
#include "platform/fake/FakeFolderBookmarks.h"
#include "platform/fake/FakeScreenCaptureProvider.h"
#include "platform/fake/InMemoryUserDefaults.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QTimer>

#include <gtest/gtest.h>

#include "tests/support/AwaitTask.h"
#include "tests/support/TempDir.h"

namespace tavrinox {
namespace {

// The unnamed namespace keeps this type apart from the LogLine of other tests, which has different
// fields.
struct LogLine {
    DebugLogLevel level;
    QString message;
    LogMetadata metadata;
};

class CaptureFlowStepsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Screens, displays, desktop frame and desktop image must describe the same layout: widths
        // of 100 and 50 side by side make the 150 by 80 desktop.
        provider->screenList = {WindowSystemScreen{1, Rect(0, 0, 100, 80), 1},
                                WindowSystemScreen{2, Rect(100, 0, 50, 80), 1}};
        provider->content.displays = {CaptureDisplay{1, Rect(0, 0, 100, 80), 1},
                                      CaptureDisplay{2, Rect(100, 0, 50, 80), 1}};
        provider->desktopFrame = Rect(0, 0, 150, 80);
        provider->desktop = QImage(150, 80, QImage::Format_RGBA8888_Premultiplied);
        provider->desktop.fill(Qt::darkGreen);
        appSettings.setLanguage(AppLanguage::english);
        // An empty sink keeps the test's lines out of the system log.
        logStore.setSystemLogSink([](DebugLogLevel, const QString&) {});
        // Only the newest entry is copied at each signal, so this relies on one signal per
        // appended entry.
        QObject::connect(&logStore, &DebugLogStore::entriesChanged, [this] {
            const DebugLogEntry& entry = logStore.entries().constLast();
            logs.append(LogLine{entry.level, entry.message, entry.metadata});
        });
        QObject::connect(&steps, &CaptureFlowSteps::statusChanged,
                         [this](const QString& status) { statuses.append(status); });
        QObject::connect(&steps, &CaptureFlowSteps::pinnedCaptureExclusionRequested,
                         [this](bool excluded) { exclusions.append(excluded); });
    }

    CaptureFlowSteps::Hooks hooks()
    {
        CaptureFlowSteps::Hooks h;
        h.screenLayout = [] {
            return LogMetadata{{"screens", "0:0,0,100,80@1.0;1:100,0,50,80@1.0"}, {"desktop", "0,0,150,80"}};
        };
        // The time is recorded before the token is looked at, so a cancelled wait still leaves its
        // entry in sleeps.
        h.sleep = [this](std::chrono::nanoseconds d, std::stop_token token) -> QCoro::Task<> {
            sleeps.append(d);
            // Requesting the stop here imitates a user who cancels in the middle of the delay. It
            // works only because the tests pass a token from this same source.
            if (cancelDuringSleep) {
                stop.request_stop();
            }
            if (token.stop_requested()) {
                throw TaskCancelledError();
            }
            co_return;
        };
        return h;
    }

    InMemoryUserDefaults defaults;
    FakeFolderBookmarks bookmarks;
    AppSettingsStore settings{defaults, bookmarks};
    AppSettings appSettings{defaults};
    test::TempDir temp;
    DebugLogStore logStore{temp.file("logs"), [] { return true; }};
    std::shared_ptr<FakeScreenCaptureProvider> provider = std::make_shared<FakeScreenCaptureProvider>();
    FrozenScreenCaptureService frozen{ScreenCaptureKitService(provider), [] { return false; }};
    // hooks() runs while the members below are not yet constructed. That is fine as long as it
    // merely captures this; sleeps, stop and cancelDuringSleep are first touched when a wait
    // begins.
    CaptureFlowSteps steps{settings, appSettings, logStore, frozen, hooks()};
    QStringList statuses;
    QList<LogLine> logs;
    QList<bool> exclusions;
    QList<std::chrono::nanoseconds> sleeps;
    std::stop_source stop;
    bool cancelDuringSleep = false;
};

// The 0 carries no meaning; what matters is whether the wait ends normally or throws.
QCoro::Task<int> waitDelay(CaptureFlowSteps& s, CaptureAction action, std::stop_token t)
{
    QCoro::Task<> waiting = s.waitForCaptureDelay(action, t);
    co_await waiting;
    co_return 0;
}

TEST_F(CaptureFlowStepsTest, NoDelayMeansNoStatusNoLogNoWait)
{
    // Words, zero and negative numbers all count as no delay. So does 61, whereas 60 is still
    // honoured in the test with the real sleep.
    for (const char* stored : {"", "none", "0", "soon", "-3", "61"}) {
        if (*stored) {
            defaults.setString(AppSettingsKeys::captureDelay, stored);
        } else {
            defaults.removeObject(AppSettingsKeys::captureDelay);
        }
        test::awaitTask(waitDelay(steps, CaptureAction::region, stop.get_token()));
        EXPECT_TRUE(statuses.isEmpty()) << stored;
        EXPECT_TRUE(logs.isEmpty()) << stored;
        EXPECT_TRUE(sleeps.isEmpty()) << stored;
    }
}

TEST_F(CaptureFlowStepsTest, DelayShowsItsTextOnceLogsAndWaits)
{
    defaults.setString(AppSettingsKeys::captureDelay, "5");
    test::awaitTask(waitDelay(steps, CaptureAction::window, stop.get_token()));
    // One status for the entire delay, not one for each second counted down.
    ASSERT_EQ(statuses.size(), 1);
    // Only the number is checked, which leaves the wording of the text free to change.
    EXPECT_TRUE(statuses[0].contains(QStringLiteral("5")));
    ASSERT_EQ(logs.size(), 1);
    EXPECT_EQ(logs[0].level, DebugLogLevel::info);
    EXPECT_EQ(logs[0].message, QStringLiteral("Capture delay started"));
    EXPECT_EQ(logs[0].metadata, (LogMetadata{{"action", "window"}, {"seconds", "5"}}));
    // The five seconds are requested as a single sleep, so cancelling has to interrupt that one
    // wait.
    EXPECT_EQ(sleeps, QList<std::chrono::nanoseconds>{std::chrono::seconds(5)});
}

TEST_F(CaptureFlowStepsTest, CancellationDuringTheDelayEndsItWithTheCancellationError)
{
    defaults.setString(AppSettingsKeys::captureDelay, "3");
    cancelDuringSleep = true;
    EXPECT_THROW(test::awaitTask(waitDelay(steps, CaptureAction::region, stop.get_token())), TaskCancelledError);
    // The status goes out before the sleep starts, so it has been shown even though the delay was
    // cut short.
    EXPECT_EQ(statuses.size(), 1);
}

TEST_F(CaptureFlowStepsTest, RealSleepEndsEarlyOnCancellation)
{
    defaults.setString(AppSettingsKeys::captureDelay, "60");
    CaptureFlowSteps::Hooks h = hooks();
    // Without a sleep hook the steps fall back to their own real wait.
    h.sleep = nullptr;
    CaptureFlowSteps real(settings, appSettings, logStore, frozen, h);
    // The timer fires only if the event loop keeps turning during the wait; a sleep that blocked
    // this thread would run the full minute.
    QTimer::singleShot(20, [this] { stop.request_stop(); });
    QElapsedTimer clock;
    clock.start();
    EXPECT_THROW(test::awaitTask(waitDelay(real, CaptureAction::region, stop.get_token())), TaskCancelledError);
    // Half of the 60 seconds leaves slow machines plenty of room and still proves that the wait
    // was cut short.
    EXPECT_LT(clock.elapsed(), 30000);
}

QCoro::Task<FrozenScreenCapture> freeze(const CaptureFlowSteps& s, QString context)
{
    QCoro::Task<FrozenScreenCapture> freezing = s.captureFrozenScreen(context);
    co_return co_await freezing;
}

TEST_F(CaptureFlowStepsTest, FrozenScreenAppliesTheExclusionAndLogsTheResult)
{
    // The row with nothing stored has to come first, because the later rows write the key and
    // never remove it. It shows that pinned images are excluded by default.
    struct Case {
        std::optional<bool> stored;
        bool excluded;
    } cases[] = {{std::nullopt, true}, {false, false}, {true, true}};
    for (const Case& c : cases) {
        logs.clear();
        exclusions.clear();
        if (c.stored) {
            defaults.setBool(ExportPreferenceKeys::excludePinnedImages, *c.stored);
        }
        const FrozenScreenCapture capture = test::awaitTask(freeze(steps, QStringLiteral("window-selection")));
        EXPECT_EQ(capture.snapshots.size(), 2);
        // The request is sent once per freeze, also when the answer is false, so listeners always
        // learn the current choice.
        EXPECT_EQ(exclusions, QList<bool>{c.excluded});
        ASSERT_EQ(logs.size(), 1);
        EXPECT_EQ(logs[0].message, QStringLiteral("Frozen screen capture succeeded"));
        EXPECT_EQ(logs[0].metadata, (LogMetadata{{"context", "window-selection"},
                                                 {"screens", "2"},
                                                 {"excludePinnedImages", c.excluded ? "true" : "false"},
                                                 {"desktop", "0,0,150,80"}}));
    }
}

TEST_F(CaptureFlowStepsTest, AFailedFreezeIsPassedOnAndLogsNothing)
{
    provider->captureError = QStringLiteral("gone");
    EXPECT_ANY_THROW(test::awaitTask(freeze(steps, QStringLiteral("region"))));
    EXPECT_TRUE(logs.isEmpty());
    // The exclusion is requested before the capture is attempted, so a failed freeze has already
    // sent it, and no second request follows.
    EXPECT_EQ(exclusions.size(), 1);
}

} // namespace
} // namespace tavrinox
