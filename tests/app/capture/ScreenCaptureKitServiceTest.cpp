#include "app/capture/ScreenCaptureKitService.h"
#include "tests/app/capture/FakeDesktop.h"
#include "tests/support/QtPrinters.h"

#include "tests/support/AwaitTask.h"
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tavrinox {
namespace {

using Code = ScreenCaptureKitCaptureError::Code;

template <typename F>
std::optional<ScreenCaptureKitCaptureError> errorOf(F f)
{
    try {
        f();
    } catch (const ScreenCaptureKitCaptureError& e) {
        return e;
    }
    return std::nullopt;
}

TEST(ScreenCaptureKitCaptureError, DescriptionsAndDenials)
{
    struct Case {
        ScreenCaptureKitCaptureError error;
        const char* description;
        bool denial;
    } cases[] = {
        {ScreenCaptureKitCaptureError::windowNotFound(123), "ScreenCaptureKit could not find window 123.", false},
        {ScreenCaptureKitCaptureError::captureFailed("boom"),
         "ScreenCaptureKit failed to capture the selected region: boom", false},
        {ScreenCaptureKitCaptureError::displayNotFound(),
         "ScreenCaptureKit could not find a display for the selected region.", false},
        {ScreenCaptureKitCaptureError::emptySourceRect(), "ScreenCaptureKit received an empty selected region.", false},
        {ScreenCaptureKitCaptureError::emptyScreenshotOutput(),
         "ScreenCaptureKit returned a screenshot without an SDR image.", false},
        {ScreenCaptureKitCaptureError::captureFailed("The user declined Screen Recording"), "", true},
        {ScreenCaptureKitCaptureError::captureFailed("No PERMISSION"), "", true},
        {ScreenCaptureKitCaptureError::captureFailed("app not authorised"), "", true},
        {ScreenCaptureKitCaptureError::captureFailed("Not Authorized"), "", true},
        {ScreenCaptureKitCaptureError::captureFailed("capture not allowed"), "", true},
        {ScreenCaptureKitCaptureError::captureFailed("Access DENIED"), "", true},
        {ScreenCaptureKitCaptureError::captureFailed("X error BadMatch"), "", false},
    };
    for (const auto& c : cases) {
        if (*c.description) {
            EXPECT_EQ(c.error.description(), QString::fromUtf8(c.description));
        }
        EXPECT_EQ(c.error.isScreenRecordingDenial(), c.denial) << c.error.description().toStdString();
    }
}

class ScreenCaptureKitServiceTest : public ::testing::Test {
protected:
    std::shared_ptr<FakeScreenCaptureProvider> fake = test::makeTwoDisplayFake();
    ScreenCaptureKitService service{fake};
};

TEST_F(ScreenCaptureKitServiceTest, RegionTakesOnlyTheBestDisplayAtItsScale)
{
    const QImage image = service.captureRegionSync(Rect(90, 10, 40, 20), {}, false, std::nullopt);
    const auto calls = fake->captureCalls();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].operation, "captureDisplay");
    EXPECT_EQ(calls[0].id, 2u);
    EXPECT_TRUE(calls[0].rect.equalTo(Rect(0, 10, 30, 20)));
    EXPECT_EQ(image.size(), QSize(30, 20));
    EXPECT_EQ(image.pixelColor(15, 10), QColor(Qt::blue));
}

TEST_F(ScreenCaptureKitServiceTest, RegionSizes)
{
    struct Case {
        Rect rect;
        std::optional<double> outputScale;
        QSize expected;
    } cases[] = {
        {Rect(10, 10, 0.2, 0.2), std::nullopt, QSize(1, 1)},
        {Rect(10, 10, 20.2, 10), std::nullopt, QSize(41, 20)},
        {Rect(30, 30, -20, -10), std::nullopt, QSize(40, 20)},
        {Rect(10, 10, 20, 10), 3.0, QSize(60, 30)},
        {Rect(-10, -10, 20, 20), std::nullopt, QSize(20, 20)},
        {Rect(10, 10, 20, 10), std::nan(""), QSize(40, 20)},
        {Rect(10, 10, 20, 10), 0.0, QSize(40, 20)},
        {Rect(10, 10, 20, 10), -1.0, QSize(40, 20)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(service.captureRegionSync(c.rect, {}, false, c.outputScale).size(), c.expected);
    }
    // Sizes that cannot be represented saturate instead of overflowing.
    EXPECT_EQ(ScreenCaptureKitService::outputSize(Rect(0, 0, 10, 10), std::nan("")), QSize(1, 1));
    EXPECT_EQ(ScreenCaptureKitService::outputSize(Rect(0, 0, 1e300, 10), 2),
              QSize(std::numeric_limits<int>::max(), 20));
}

TEST_F(ScreenCaptureKitServiceTest, RegionFailures)
{
    EXPECT_EQ(errorOf([&] { service.captureRegionSync(Rect(500, 500, 10, 10), {}, false, {}); })->code(),
              Code::displayNotFound);
    EXPECT_EQ(errorOf([&] { service.captureRegionSync(Rect(10, 10, 0, 10), {}, false, {}); })->code(),
              Code::displayNotFound);
    fake->captureError = "Screen Recording is not allowed";
    const auto failed = errorOf([&] { service.captureRegionSync(Rect(0, 0, 10, 10), {}, false, {}); });
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->code(), Code::captureFailed);
    EXPECT_EQ(failed->message(), "Screen Recording is not allowed");
    EXPECT_TRUE(failed->isScreenRecordingDenial());
    fake->captureError.reset();
    fake->answerWithoutImage = true;
    EXPECT_EQ(errorOf([&] { service.captureRegionSync(Rect(0, 0, 10, 10), {}, false, {}); })->code(),
              Code::emptyScreenshotOutput);
}

TEST_F(ScreenCaptureKitServiceTest, ShareableContentFailurePassesUnchanged)
{
    fake->shareableContentError = "no access";
    try {
        service.captureRegionSync(Rect(0, 0, 10, 10), {}, false, {});
        FAIL() << "expected a failure";
    } catch (const ScreenCapturePlatformError& e) {
        EXPECT_EQ(e.localizedDescription(), "no access");
    }
    EXPECT_TRUE(fake->captureCalls().isEmpty());
}

TEST_F(ScreenCaptureKitServiceTest, ExclusionKeepsLayerOrderAndIgnoresUnknownWindows)
{
    service.captureRegionSync(Rect(0, 0, 10, 10), {31, 999, 30}, true, {});
    service.captureRegionSync(Rect(0, 0, 10, 10), {999}, false, {});
    const auto calls = fake->captureCalls();
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0].excludedWindowIDs, (QList<std::uint32_t>{30, 31}));
    EXPECT_TRUE(calls[0].showsCursor);
    EXPECT_TRUE(calls[1].excludedWindowIDs.isEmpty());
}

TEST_F(ScreenCaptureKitServiceTest, ConfiguredScreenshotTakesWholeRectAtNativeScale)
{
    struct Case {
        std::optional<double> native;
        bool looksUp;
        QSize expected;
    } cases[] = {
        {std::nullopt, true, QSize(80, 40)},  // best display is A (2x)
        {0.0, true, QSize(80, 40)},
        {std::nan(""), true, QSize(80, 40)},
        {-1.0, true, QSize(80, 40)},
        {1.0, false, QSize(40, 20)},
        {1.5, false, QSize(60, 30)},
    };
    for (const auto& c : cases) {
        auto f = test::makeTwoDisplayFake();
        ScreenCaptureKitService s(f);
        const QImage image = s.captureConfiguredScreenshotSync(Rect(70, 0, 40, 20), true, std::nullopt, c.native);
        EXPECT_EQ(image.size(), c.expected);
        const auto calls = f->calls();
        EXPECT_EQ(calls.first().operation == "shareableContent", c.looksUp);
        EXPECT_EQ(calls.last().operation, "captureScreenshot");
        EXPECT_TRUE(calls.last().rect.equalTo(Rect(70, 0, 40, 20)));  // spans both displays
        EXPECT_TRUE(calls.last().showsCursor);
    }
    EXPECT_EQ(errorOf([&] { service.captureConfiguredScreenshotSync(Rect(900, 0, 4, 4), false, {}, {}); })->code(),
              Code::displayNotFound);
}

TEST_F(ScreenCaptureKitServiceTest, ImageInRectTakesWholeRect)
{
    const QImage image = service.captureImageInRectSync(Rect(90, 0, 20, 10));
    EXPECT_EQ(image.size(), QSize(20, 10));
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(15, 5), QColor(Qt::blue));
    fake->answerWithoutImage = true;
    EXPECT_EQ(errorOf([&] { service.captureImageInRectSync(Rect(0, 0, 5, 5)); })->code(), Code::emptyScreenshotOutput);
}

TEST_F(ScreenCaptureKitServiceTest, DisplayScale)
{
    EXPECT_EQ(service.displayScaleSync(Rect(0, 0, 10, 10)), 2.0);
    EXPECT_EQ(service.displayScaleSync(Rect(110, 0, 10, 10)), 1.0);
    fake->content.displays[1].pointPixelScale = 0;
    EXPECT_EQ(service.displayScaleSync(Rect(110, 0, 10, 10)), 1.0);
    EXPECT_EQ(errorOf([&] { service.displayScaleSync(Rect(-50, 0, 10, 10)); })->code(), Code::displayNotFound);
}

TEST_F(ScreenCaptureKitServiceTest, WindowCapture)
{
    const auto missing = errorOf([&] { service.captureWindowSync(123, false, std::nullopt); });
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->description(), "ScreenCaptureKit could not find window 123.");

    struct Case {
        bool configured;
        std::optional<Size> requested;
        std::optional<QSize> passed;
    } cases[] = {
        {true, std::nullopt, std::nullopt},
        {true, Size{10.5, 0.2}, QSize(11, 1)},
        {true, Size{-3, 7.49}, QSize(1, 7)},
        {false, std::nullopt, QSize(80, 60)},  // frame 40x30 on the 2x display
        {false, Size{12.5, 4}, QSize(13, 4)},
    };
    for (const auto& c : cases) {
        auto f = test::makeTwoDisplayFake();
        f->capabilitiesValue.configuredScreenshot = c.configured;
        ScreenCaptureKitService s(f);
        s.captureWindowSync(30, false, c.requested);
        const auto call = f->captureCalls().last();
        EXPECT_EQ(call.operation, "captureWindow");
        EXPECT_EQ(call.id, 30u);
        EXPECT_EQ(call.hasOutputSize, c.passed.has_value());
        if (c.passed) {
            EXPECT_EQ(call.outputSize, *c.passed);
        }
    }
}

TEST_F(ScreenCaptureKitServiceTest, WindowCaptureEmptyFrameAndRenderer)
{
    fake->content.windows[0].frame = Rect(10, 10, 0, 30);
    EXPECT_EQ(errorOf([&] { service.captureWindowSync(30, false, std::nullopt); })->code(), Code::emptySourceRect);

    double seenScale = 0;
    bool seenKeep = false;
    ScreenCaptureKitService withRenderer(fake, [&](const QImage& image, double scale, bool keep) {
        seenScale = scale;
        seenKeep = keep;
        return image.scaled(1, 1);
    });
    EXPECT_EQ(withRenderer.captureWindowSync(31, true, std::nullopt).size(), QSize(1, 1));
    EXPECT_EQ(seenScale, 2.0);
    EXPECT_TRUE(seenKeep);
}

TEST_F(ScreenCaptureKitServiceTest, AsynchronousCallsResumeWithImageOrError)
{
    const QImage image = test::awaitTask(service.captureRegion(Rect(0, 0, 10, 5), {}, false, std::nullopt));
    EXPECT_EQ(image.size(), QSize(20, 10));
    EXPECT_EQ(test::awaitTask(service.displayScale(Rect(110, 0, 5, 5))), 1.0);
    try {
        test::awaitTask(service.captureWindow(7, false, std::nullopt));
        FAIL() << "expected windowNotFound";
    } catch (const ScreenCaptureKitCaptureError& e) {
        EXPECT_EQ(e.code(), Code::windowNotFound);
        EXPECT_EQ(e.windowID(), 7u);
    }
}

} // namespace
} // namespace tavrinox
