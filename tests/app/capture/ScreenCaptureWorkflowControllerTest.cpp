/*
 * Runs the controller's captures against a fake provider with two displays and checks which
 * provider call was recorded and which log lines came out. Each test sets the fake's capabilities
 * or error, then goes through plain() for a capture without logging or logged() for one with a log
 * target. The callbacks built by target() append to the fixture's log list. The fake's list of
 * calls grows for as long as a test runs, so tests that capture repeatedly compare with an earlier
 * count or read from the end.
 */
#include "app/capture/ScreenCaptureWorkflowController.h"

#include "app/settings/AppSettings.h"
#include "platform/fake/FakeScreenCaptureProvider.h"
#include "platform/fake/InMemoryUserDefaults.h"

#include <gtest/gtest.h>

#include "tests/app/capture/FakeDesktop.h"
#include "tests/support/AwaitTask.h"
#include "tests/support/ExpectError.h"
#include "tests/support/GeometryPrinters.h"

namespace tavrinox {
namespace {

struct LogLine {
    QString message;
    LogMetadata metadata;
};

class ScreenCaptureWorkflowControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The two screens meet at x = 100. Every rectangle captured below ends left of that edge,
        // so only the first screen is involved.
        fake->screenList = {WindowSystemScreen{1, Rect(0, 0, 100, 80), 2}, WindowSystemScreen{2, Rect(100, 0, 50, 80), 1}};
    }

    CaptureLogTarget target()
    {
        CaptureLogTarget t;
        t.owner = &owner;
        // The level is dropped here because the tests compare only message and metadata.
        t.log = [this](DebugLogLevel, const QString& message, const LogMetadata& metadata) {
            logs.append(LogLine{message, metadata});
        };
        // Failures get a fixed message, which lets a test tell them from the ordinary lines by
        // text alone. The exception itself is not kept.
        t.logCaptureFailure = [this](std::exception_ptr, const QString& context) {
            logs.append(LogLine{QStringLiteral("capture failed"), {{"context", context}}});
        };
        return t;
    }

    // Parameters are taken by value so that the coroutine frame owns them while the capture is
    // suspended.
    QCoro::Task<QImage> logged(Rect rect, QList<std::uint32_t> ids, CaptureLogTarget t)
    {
        QCoro::Task<QImage> capturing = controller.captureRegion(rect, ids, QStringLiteral("editor"), t);
        co_return co_await capturing;
    }
    QCoro::Task<QImage> plain(Rect rect)
    {
        QCoro::Task<QImage> capturing = controller.captureRegion(rect);
        co_return co_await capturing;
    }

    std::shared_ptr<FakeScreenCaptureProvider> fake = test::makeTwoDisplayFake();
    // The stored value starts as true, which is where the expected pointer in the first test comes
    // from. Members are built in order of declaration, so defaults must precede settings, and
    // settings the controller.
    InMemoryUserDefaults defaults{UserDefaults::Values{{QStringLiteral("capture.includeCursor.v1"), true}}};
    AppSettings settings{defaults};
    ScreenCaptureWorkflowController controller{ScreenCaptureKitService(fake), settings};
    QObject owner;
    QList<LogLine> logs;
};

TEST_F(ScreenCaptureWorkflowControllerTest, ChoosesTheCallTheLayerOffers)
{
    // With both capabilities on, the configured call wins; the call for a rectangle comes second
    // and the display capture is what remains when neither is offered.
    struct Case {
        bool configured, inRect;
        const char* operation;
        bool showsCursor;
    } cases[] = {
        {true, true, "captureScreenshot", true},
        {false, true, "captureImageInRect", false},  // that call has no pointer option
        {false, false, "captureDisplay", true},
    };
    for (const Case& c : cases) {
        fake->capabilitiesValue = {c.configured, c.inRect};
        const qsizetype before = fake->captureCalls().size();
        const QImage image = test::awaitTask(plain(Rect(10.5, 10.2, 20, 19.6)));
        EXPECT_FALSE(image.isNull());
        const auto calls = fake->captureCalls();
        // Exactly one new call per capture also shows that no second route was tried after the
        // first.
        ASSERT_EQ(calls.size(), before + 1);
        EXPECT_EQ(calls.last().operation, QString::fromLatin1(c.operation));
        EXPECT_EQ(calls.last().showsCursor, c.showsCursor) << c.operation;
    }
}

TEST_F(ScreenCaptureWorkflowControllerTest, ThePointerSettingIsReadAtEachCapture)
{
    fake->capabilitiesValue = {true, true};
    // The stored setting is true, so a controller that had remembered it from construction would
    // fail in the first round, with false.
    for (const bool include : {false, true}) {
        settings.setIncludeCursor(include);
        test::awaitTask(plain(Rect(10, 10, 20, 20)));
        test::awaitTask(logged(Rect(10, 10, 20, 20), {30}, target()));
        const auto calls = fake->captureCalls();
        ASSERT_GE(calls.size(), 2);
        // Each round captures twice, plain first and logged second, so the last two calls belong
        // to it.
        EXPECT_EQ(calls[calls.size() - 2].showsCursor, include);
        EXPECT_EQ(calls.last().showsCursor, include);
    }
}

TEST_F(ScreenCaptureWorkflowControllerTest, WindowsToLeaveOutKeepTheRectangleAsGiven)
{
    // Both preferred calls are on offer, yet the windows to exclude lead to captureDisplay.
    fake->capabilitiesValue = {true, true};
    test::awaitTask(logged(Rect(10.5, 10.5, 20, 20), {30, 31}, target()));
    const auto calls = fake->captureCalls();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].operation, QStringLiteral("captureDisplay"));
    EXPECT_EQ(calls[0].excludedWindowIDs, (QList<std::uint32_t>{30, 31}));
    // Growing the rectangle to whole coordinates would have given 10, 10, 21, 21, since its far
    // edges lie at 30.5.
    EXPECT_TRUE(calls[0].rect.equalTo(Rect(10.5, 10.5, 20, 20)));  // not made integral
    ASSERT_EQ(logs.size(), 2);
    EXPECT_EQ(logs[0].message, QStringLiteral("ScreenCaptureKit region start"));
    EXPECT_EQ(logs[0].metadata.value("excludedOverlayWindows"), QStringLiteral("30,31"));
    EXPECT_EQ(logs[0].metadata.value("context"), QStringLiteral("editor"));
    // The log shows 10 for an x of 10.5, while the capture above still received the fraction.
    EXPECT_EQ(logs[0].metadata.value("x"), QStringLiteral("10"));
    EXPECT_TRUE(logs[0].metadata.contains("screens"));
    EXPECT_TRUE(logs[0].metadata.contains("desktop"));
    EXPECT_EQ(logs[1].message, QStringLiteral("ScreenCaptureKit region succeeded"));
    EXPECT_EQ(logs[1].metadata.value("context"), QStringLiteral("editor"));
    EXPECT_TRUE(logs[1].metadata.contains("imageWidth"));
}

// Zero width is refused after the start line is logged but before the provider is called. A
// negative size is not empty: 30, 30, -20, -10 covers x 10 to 30 and y 20 to 30.
TEST_F(ScreenCaptureWorkflowControllerTest, AnEmptyRectangleFailsBeforeAnyCapture)
{
    test::expectError<ScreenCaptureKitCaptureError>([&] { test::awaitTask(logged(Rect(5, 5, 0, 10), {}, target())); },
                                                   ScreenCaptureKitCaptureError::Code::emptySourceRect,
                                                   ScreenCaptureKitCaptureError::emptySourceRect().description());
    EXPECT_TRUE(fake->captureCalls().isEmpty());
    ASSERT_EQ(logs.size(), 2);
    EXPECT_EQ(logs[0].message, QStringLiteral("ScreenCaptureKit region start"));
    EXPECT_EQ(logs[1].message, QStringLiteral("capture failed"));
    // Negative sizes are standardised first.
    EXPECT_FALSE(test::awaitTask(plain(Rect(30, 30, -20, -10))).isNull());
}

TEST_F(ScreenCaptureWorkflowControllerTest, NothingIsLoggedOnceTheOwnerIsGone)
{
    CaptureLogTarget t = target();
    {
        // This object dies at the end of the block, so the target outlives its owner before the
        // capture begins.
        QObject gone;
        t.owner = &gone;
    }
    // A failing capture would normally log both a start and a failure; the error must still reach
    // the caller although neither is written.
    fake->captureError = QStringLiteral("denied");
    EXPECT_ANY_THROW(test::awaitTask(logged(Rect(0, 0, 8, 8), {}, t)));
    EXPECT_TRUE(logs.isEmpty());
}

} // namespace
} // namespace tavrinox
