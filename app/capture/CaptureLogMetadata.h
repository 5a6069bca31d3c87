#pragma once

// Log metadata of capture steps (rectangles, the screen layout, image sizes) and the screen
// geometry that belongs to a rectangle: its screen, its scale factor, where to show an image
// near it. All rectangles are in window-system coordinates (origin at the bottom left of the
// primary screen, y upward). The pure forms take the screen list; the others read the screens
// afresh on every call.

#include "app/foundation/DebugLogStore.h"
#include "core/geometry/Geometry.h"
#include "platform/ScreenCaptureProvider.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSize>

#include <optional>

namespace tavrinox {

// The application's screens in Qt's order, converted to window-system coordinates.
QList<WindowSystemScreen> currentWindowSystemScreens();
// The primary screen, or none when no screen is attached.
std::optional<WindowSystemScreen> currentMainScreen();

// x, y, width, height of the standardised rectangle, truncated toward zero.
LogMetadata rectLogMetadata(const Rect& rect);
// Window numbers as one log value: "12,40".
QString joinedWindowNumbers(const QList<std::uint32_t>& ids);
// "index:x,y,width,height@scale", the scale always with a fractional part ("2.0", "1.5").
QString screenLayoutDescription(int index, const WindowSystemScreen& screen);
// screens: the descriptions joined by ";"; desktop: the union of the frames as "x,y,width,height",
// or "none" without screens.
LogMetadata screenLayoutLogMetadata(const QList<WindowSystemScreen>& screens);
LogMetadata screenLayoutLogMetadata();
LogMetadata imageSizeLogMetadata(const QImage& image);

// A window-system rectangle in the toolkit's global coordinates (y down from the top of the
// virtual desktop), against the primary screen as `currentWindowSystemScreens` converts; the
// rectangle itself without a screen.
QRectF toolkitRect(const Rect& windowSystem);

// The index of the screen overlapping the rectangle most; the earlier screen on ties, the first
// screen when none overlaps, none without screens.
std::optional<qsizetype> screenWithLargestOverlap(const Rect& rect, const QList<WindowSystemScreen>& screens);

// The scale of that screen; else the main screen's; else 1.
double backingScaleFactor(const Rect& rect, const QList<WindowSystemScreen>& screens,
                          const std::optional<WindowSystemScreen>& mainScreen);
double backingScaleFactor(const Rect& rect);

// Where to show an image of `imageSize` pixels near `near`: at least 360 wide when room allows,
// kept 56 from the left and right and 72 from the top and bottom of the screen, proportions kept,
// integral. `near` itself when there is no screen, no room or no image.
Rect placementFrame(QSize imageSize, const Rect& near, const QList<WindowSystemScreen>& screens,
                    const std::optional<WindowSystemScreen>& mainScreen);
Rect placementFrame(const QImage& image, const Rect& near);

} // namespace tavrinox
