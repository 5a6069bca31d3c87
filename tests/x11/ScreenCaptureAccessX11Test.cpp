#include "app/capture/ScreenCaptureKitService.h"
#include "platform/linux/X11ScreenCaptureAccess.h"
#include "platform/linux/X11ScreenCaptureProvider.h"

#include <gtest/gtest.h>

using namespace tavrinox;

namespace {
const DesktopSession kWaylandSession{QStringLiteral("wayland"), QStringLiteral("wayland-0")};
} // namespace

TEST(ScreenCaptureAccessX11, TheSessionsDisplayGrantsAccess)
{
    X11ScreenCaptureAccess access;
    const ScreenCaptureAccessState state = access.preflight();
    EXPECT_TRUE(state.granted);
    EXPECT_TRUE(state.reason.isEmpty());
    EXPECT_TRUE(access.request());
}

// The display answers, as XWayland does in a Wayland session, but it would show only the X11
// programs' windows: access is refused, and every capture fails as refused access instead of
// handing back a black or incomplete image. The layout and the window list are still read.
TEST(ScreenCaptureAccessX11, AWaylandSessionRefusesCapturesThoughItsDisplayAnswers)
{
    EXPECT_FALSE(X11ScreenCaptureAccess({}, kWaylandSession).preflight().granted);

    X11ScreenCaptureProvider::Options options;
    options.session = kWaylandSession;
    auto provider = std::make_shared<X11ScreenCaptureProvider>(options);
    EXPECT_FALSE(provider->screens().isEmpty());
    EXPECT_FALSE(provider->shareableContent().displays.isEmpty());

    const ScreenCaptureKitService service(provider);
    const auto expectRefused = [](const auto& call, const char* what) {
        try {
            call();
            ADD_FAILURE() << what << " gave an image";
        } catch (const ScreenCaptureKitCaptureError& error) {
            EXPECT_TRUE(error.isScreenRecordingDenial()) << what << ": " << error.message().toStdString();
        }
    };
    expectRefused([&] { service.captureImageInRectSync(Rect(0, 0, 64, 64)); }, "a region");
    expectRefused([&] { service.captureRegionSync(Rect(0, 0, 64, 64), {}, false, std::nullopt); }, "a display's region");
    expectRefused([&] { service.captureConfiguredScreenshotSync(Rect(0, 0, 64, 64), false, std::nullopt, std::nullopt); },
                  "a screenshot");
    const ShareableContent content = provider->shareableContent();
    if (!content.windows.isEmpty()) {
        expectRefused([&] { service.captureWindowSync(content.windows.first().windowID, false, std::nullopt); },
                      "a window");
    }
}
