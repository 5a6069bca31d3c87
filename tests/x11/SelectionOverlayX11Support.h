#pragma once

// The real selection overlay over a real frozen screen, driven by xdotool.

#include "app/capture/FrozenScreenCaptureService.h"
#include "app/capture/selection/ScreenshotOverlayController.h"
#include "platform/linux/X11GlobalHotkeyRegistrar.h"
#include "platform/linux/X11ScreenCaptureProvider.h"
#include "tests/support/AwaitTask.h"
#include "tests/support/BackgroundTask.h"
#include "tests/support/Eventually.h"
#include "tests/x11/X11CaptureSupport.h"

#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

namespace tavrinox::test {

// Runs xdotool with the given words (e.g. "mousemove 10 20 mousedown 1").
inline bool xdotool(const QString& words)
{
    return QProcess::execute(QStringLiteral("xdotool"), words.split(QLatin1Char(' '), Qt::SkipEmptyParts)) == 0;
}


class SelectionOverlayX11Fixture : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(registrar.isAvailable()); }
    void TearDown() override { controller.cancelActiveSession(); }

    FrozenScreenCapture freeze()
    {
        FrozenScreenCaptureService service(ScreenCaptureKitService(provider), [] { return false; });
        return awaitTask(service.freezeDesktop());
    }

    // Every panel mapped on the server, where input goes by then, and shown by the toolkit. A
    // reused panel is still "exposed" from its last pick until its unmap comes back from the
    // server: the toolkit's word alone does not say the new map has happened.
    bool panelsShown()
    {
        return waitUntil([&] {
            if (controller.windows().isEmpty()) {
                return false;
            }
            for (ScreenshotOverlayWindow* w : controller.windows()) {
                if (!w->isVisible() || !w->windowHandle() || !w->windowHandle()->isExposed() ||
                    !isViewable(xcb_window_t(w->winId()))) {
                    return false;
                }
            }
            return true;
        });
    }

    // Root pixels to capture coordinates: x from the primary's left edge, y from the desktop's top.
    Rect toCapture(const QRect& root)
    {
        const X11DesktopLayout layout = provider->desktopLayout();
        return layout.toCapture(root);
    }

    std::shared_ptr<X11ScreenCaptureProvider> provider = std::make_shared<X11ScreenCaptureProvider>();
    X11GlobalHotkeyRegistrar registrar;
    ScreenshotOverlayController controller{provider, registrar};
    const AppStrings strings{AppLanguage::english};
};

} // namespace tavrinox::test
