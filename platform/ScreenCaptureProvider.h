#pragma once

#include "platform/OverlayBackdrop.h"
#include "platform/PlatformError.h"
#include "platform/UncoveringWatch.h"

// The screen-capture layer: the displays and on-screen windows that can be captured, and
// captures of a rectangle of one display (with some windows left out), of a rectangle across
// displays and of one window's own content.
//
// Capture coordinates, used by every member below: points, x measured from the left edge of
// the primary display, y measured downward from the top edge of the union of all displays.
// Implementations convert to their own device space internally.

#include "core/geometry/Geometry.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QSize>
#include <QString>

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>

class QScreen;

namespace tavrinox {

struct CaptureDisplay {
    std::uint32_t displayID = 0;
    Rect frame;                  // capture coordinates
    double pointPixelScale = 1;  // pixels per point as the layer reports it

    friend bool operator==(const CaptureDisplay&, const CaptureDisplay&) = default;
};

struct CaptureWindow {
    std::uint32_t windowID = 0;
    Rect frame;  // capture coordinates, including the window manager's decorations
    QString title;
    QString ownerName;
    std::int32_t ownerPID = 0;

    friend bool operator==(const CaptureWindow&, const CaptureWindow&) = default;
};

struct ShareableContent {
    QList<CaptureDisplay> displays;  // in the layer's order
    QList<CaptureWindow> windows;    // on-screen windows, front to back
};

// A screen as the window system places it: window-system coordinates (points, origin at the
// bottom-left of the primary display, y upward).
struct WindowSystemScreen {
    std::optional<std::uint32_t> displayID;
    Rect frame;
    double backingScaleFactor = 1;

    friend bool operator==(const WindowSystemScreen&, const WindowSystemScreen&) = default;
};

// A failure of the layer, with a readable description.
class ScreenCapturePlatformError : public PlatformError {
public:
    using PlatformError::PlatformError;
};

class ScreenCaptureProvider {
public:
    // Which capture calls the layer offers besides the display capture, which it always has.
    struct Capabilities {
        bool configuredScreenshot = false;  // captureScreenshot and the configured window capture
        bool imageInRect = false;           // captureImageInRect
    };

    virtual ~ScreenCaptureProvider() = default;

    virtual Capabilities capabilities() const = 0;

    // Every member below may be called from any thread and throws ScreenCapturePlatformError.
    // A capture returning a null image means the layer answered without an image.

    virtual ShareableContent shareableContent() = 0;

    // The rectangle (display-local points) of one display at the given output pixel size, with
    // the listed windows left out.
    virtual QImage captureDisplay(const CaptureDisplay& display, const Rect& localRect,
                                  QSize outputSize, const QList<CaptureWindow>& excludedWindows,
                                  bool showsCursor) = 0;

    // A rectangle of the desktop that may span displays, at the given output pixel size.
    virtual QImage captureScreenshot(const Rect& rect, QSize outputSize, bool showsCursor) = 0;

    // A rectangle of the desktop at the layer's own size, without the pointer.
    virtual QImage captureImageInRect(const Rect& rect) = 0;

    // One window's own content without the pointer; no size means the layer's size.
    virtual QImage captureWindow(const CaptureWindow& window, std::optional<QSize> outputSize) = 0;

    // Whether captureWindow now reads a window's own content, whatever covers it; otherwise it
    // reads what the screen shows at the window's place.
    virtual bool capturesWindowContent() = 0;

    // The screens in the window system's order, the primary first. GUI thread only.
    virtual QList<WindowSystemScreen> screens() = 0;

    // The display number of a screen of the GUI toolkit, when it has one. GUI thread only.
    virtual std::optional<std::uint32_t> displayID(const QScreen& screen) = 0;

    // Where the pointer is, in the toolkit's global coordinates, to the device pixel: the toolkit
    // reports whole points, which on a scaled screen span several pixels.
    // None when the layer cannot tell. GUI thread only.
    virtual std::optional<QPointF> pointerPosition() { return std::nullopt; }

    // Drops the buffers kept to make the next grab fast; images still in use keep theirs. Any thread.
    virtual void releaseIdleMemory() {}

    // The window system's own copy of `grab`, an image this layer returned, as the background
    // of the full-screen window `windowID`, veiled with `veil` when given (an opaque colour
    // shows nothing but the veil). None when the layer kept no such copy of that image.
    virtual std::unique_ptr<OverlayBackdrop> showAsBackdrop(const QImage& grab, std::uint32_t windowID,
                                                            std::optional<QColor> veil)
    {
        (void)grab;
        (void)windowID;
        (void)veil;
        return nullptr;
    }

    // Called with windows of this process (window numbers) while they still show, just before
    // they are hidden: watches their place until what lies under it has repainted it. None when
    // the layer cannot tell. GUI thread only, as is the watch.
    virtual std::unique_ptr<UncoveringWatch> watchUncovering(const QList<std::uint32_t>& windowIDs)
    {
        (void)windowIDs;
        return nullptr;
    }
};

} // namespace tavrinox
