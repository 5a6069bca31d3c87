#pragma once

// The screen-capture layer on an X server: RandR 1.5 monitors for displays, the root's
// stacking order with EWMH/ICCCM properties for windows, MIT-SHM (GetImage when the extension
// is missing) for pixels, XFixes for the pointer and Composite for a window's own content when
// a compositing manager runs.

#include "platform/ScreenCaptureProvider.h"
#include "platform/linux/DesktopSession.h"
#include "platform/linux/X11DesktopLayout.h"

#include <QMutex>

#include <chrono>
#include <memory>

struct xcb_connection_t;

namespace tavrinox {

class X11ScreenCaptureProvider final : public ScreenCaptureProvider {
public:
    struct Options {
        bool useSharedMemory = true;
        // How long the windows under a hidden window get to repaint before the grab.
        std::chrono::milliseconds exclusionSettleTime{80};
        // In a Wayland session every capture fails as refused access: XWayland shows only the X11
        // programs' windows. The layout and the window list are still read.
        DesktopSession session = DesktopSession::current();
    };

    // Connects to $DISPLAY; without a server every call fails with ScreenCapturePlatformError.
    X11ScreenCaptureProvider();
    explicit X11ScreenCaptureProvider(Options options);
    ~X11ScreenCaptureProvider() override;

    // The image text key telling how a window capture was made: "composite" or "visibleFrame".
    static constexpr const char* captureMethodKey = "tavrinox.captureMethod";

    Capabilities capabilities() const override { return {true, true}; }
    ShareableContent shareableContent() override;
    QImage captureDisplay(const CaptureDisplay& display, const Rect& localRect, QSize outputSize,
                          const QList<CaptureWindow>& excludedWindows, bool showsCursor) override;
    QImage captureScreenshot(const Rect& rect, QSize outputSize, bool showsCursor) override;
    QImage captureImageInRect(const Rect& rect) override;
    std::unique_ptr<OverlayBackdrop> showAsBackdrop(const QImage& grab, std::uint32_t windowID,
                                                    std::optional<QColor> veil) override;
    QImage captureWindow(const CaptureWindow& window, std::optional<QSize> outputSize) override;
    // True while a compositing manager keeps windows in their own pixmaps.
    bool capturesWindowContent() override;
    QList<WindowSystemScreen> screens() override;
    std::optional<std::uint32_t> displayID(const QScreen& screen) override;
    std::optional<QPointF> pointerPosition() override;
    void releaseIdleMemory() override;
    std::unique_ptr<UncoveringWatch> watchUncovering(const QList<std::uint32_t>& windowIDs) override;
    // Memory kept for the next grab, not held by any image.
    std::size_t keptGrabBytes() const;
    // How many grabs the X server keeps a copy of for showAsBackdrop (one per live grab of a
    // whole monitor).
    std::size_t keptServerCopies() const;

    X11DesktopLayout desktopLayout();
    bool usesSharedMemory() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace tavrinox
