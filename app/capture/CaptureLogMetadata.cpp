/*
 * Converts screen geometry from Qt's coordinates, where y grows downward, to window-system
 * coordinates, which start at the primary screen's bottom left corner with y growing upward, and
 * writes it as log text. It also finds the screen a rect overlaps most, and from that screen
 * derives a scale factor or a frame for placing an image. Overloads that take no screen list read
 * the current screens from Qt and pass them to the ones that do, so the calculations themselves
 * depend only on their arguments.
 */
#include "app/capture/CaptureLogMetadata.h"

#include <QStringList>

#include "app/capture/FrozenScreenCapture.h"

#include <QGuiApplication>
#include <QLocale>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace tavrinox {

namespace {

// Truncation toward zero, as the log shows coordinates.
QString truncated(double value)
{
    return QString::number(static_cast<qint64>(std::trunc(value)));
}

WindowSystemScreen windowSystemScreen(const QScreen& screen, const QRect& primary)
{
    const QRect g = screen.geometry();
    // Flip against the primary screen's bottom edge: window-system y grows upward from there.
    const double x = g.x() - primary.x();
    // With a primary screen 1080 high at the origin, a screen 1024 high directly below it gets y =
    // 1080 - (1080 + 1024) = -1024. The bottom is computed as y plus height because
    // QRect::bottom() is one less.
    const double y = (primary.y() + primary.height()) - (g.y() + g.height());
    return WindowSystemScreen{std::nullopt, Rect(x, y, g.width(), g.height()), screen.devicePixelRatio()};
}

double overlapArea(const Rect& screen, const Rect& rect)
{
    const Rect i = screen.intersection(rect);
    // Rects that do not meet count as area 0, so they can still be compared with the others.
    if (i.isNull()) {
        return 0;
    }
    return std::max(0.0, i.size.width) * std::max(0.0, i.size.height);
}

} // namespace

QList<WindowSystemScreen> currentWindowSystemScreens()
{
    QList<WindowSystemScreen> result;
    const QScreen* primary = QGuiApplication::primaryScreen();
    // Without a primary screen there is no edge to flip against, so the list stays empty.
    if (primary == nullptr) {
        return result;
    }
    const QRect primaryGeometry = primary->geometry();
    for (const QScreen* screen : QGuiApplication::screens()) {
        result.append(windowSystemScreen(*screen, primaryGeometry));
    }
    return result;
}

// Reverses the flip: the rect's upper edge, maxY, becomes its top in Qt. With a primary screen
// 1080 high at the origin, y 100 and height 200 give a top of 1080 - 300 = 780. With no primary
// screen the coordinates pass through unflipped.
QRectF toolkitRect(const Rect& windowSystem)
{
    const Rect r = windowSystem.standardized();
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary == nullptr) {
        return QRectF(r.minX(), r.minY(), r.width(), r.height());
    }
    const QRect p = primary->geometry();
    return QRectF(p.x() + r.minX(), p.y() + p.height() - r.maxY(), r.width(), r.height());
}

std::optional<WindowSystemScreen> currentMainScreen()
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary == nullptr) {
        return std::nullopt;
    }
    return windowSystemScreen(*primary, primary->geometry());
}

LogMetadata rectLogMetadata(const Rect& rect)
{
    // Standardizing first makes a rect with negative width or height log its real corner and
    // positive sizes.
    const Rect r = rect.standardized();
    return LogMetadata{{QStringLiteral("x"), truncated(r.origin.x)},
                       {QStringLiteral("y"), truncated(r.origin.y)},
                       {QStringLiteral("width"), truncated(r.size.width)},
                       {QStringLiteral("height"), truncated(r.size.height)}};
}

QString screenLayoutDescription(int index, const WindowSystemScreen& screen)
{
    const Rect f = screen.frame.standardized();
    QString scale = QString::number(screen.backingScaleFactor, 'g', QLocale::FloatingPointShortest);
    if (std::isfinite(screen.backingScaleFactor) && !scale.contains(QLatin1Char('.'))
        && !scale.contains(QLatin1Char('e'))) {
        scale += QStringLiteral(".0");
    }
    return QString::number(index) + QLatin1Char(':') + truncated(f.origin.x) + QLatin1Char(',') + truncated(f.origin.y)
           + QLatin1Char(',') + truncated(f.size.width) + QLatin1Char(',') + truncated(f.size.height) + QLatin1Char('@')
           + scale;
}

LogMetadata screenLayoutLogMetadata(const QList<WindowSystemScreen>& screens)
{
    QStringList descriptions;
    for (qsizetype i = 0; i < screens.size(); ++i) {
        descriptions.append(screenLayoutDescription(static_cast<int>(i), screens[i]));
    }
    const Rect desktop = desktopUnionFrame(screens);
    // A union that is null or not finite is logged as "none", since infinite coordinates cannot be
    // turned into whole numbers.
    const QString desktopText = desktop.isNull() || !isFinite(desktop)
                                    ? QStringLiteral("none")
                                    : truncated(desktop.minX()) + QLatin1Char(',') + truncated(desktop.minY())
                                          + QLatin1Char(',') + truncated(desktop.width()) + QLatin1Char(',')
                                          + truncated(desktop.height());
    return LogMetadata{{QStringLiteral("screens"), descriptions.join(QLatin1Char(';'))},
                       {QStringLiteral("desktop"), desktopText}};
}

LogMetadata screenLayoutLogMetadata()
{
    return screenLayoutLogMetadata(currentWindowSystemScreens());
}

LogMetadata imageSizeLogMetadata(const QImage& image)
{
    return LogMetadata{{QStringLiteral("imageWidth"), QString::number(image.width())},
                       {QStringLiteral("imageHeight"), QString::number(image.height())}};
}

std::optional<qsizetype> screenWithLargestOverlap(const Rect& rect, const QList<WindowSystemScreen>& screens)
{
    if (screens.isEmpty()) {
        return std::nullopt;
    }
    // Starting from the first screen and requiring a strictly larger area means that ties go to
    // the earlier screen, and that a rect outside all screens still gets index 0. Only an empty
    // list gives no result.
    qsizetype best = 0;
    for (qsizetype i = 1; i < screens.size(); ++i) {
        if (overlapArea(screens[i].frame, rect) > overlapArea(screens[best].frame, rect)) {
            best = i;
        }
    }
    return best;
}

double backingScaleFactor(const Rect& rect, const QList<WindowSystemScreen>& screens,
                          const std::optional<WindowSystemScreen>& mainScreen)
{
    // Because any non-empty list yields an index, the main screen matters only when the list is
    // empty; without one either, the scale is 1.
    if (const auto index = screenWithLargestOverlap(rect, screens)) {
        return screens[*index].backingScaleFactor;
    }
    return mainScreen ? mainScreen->backingScaleFactor : 1.0;
}

double backingScaleFactor(const Rect& rect)
{
    return backingScaleFactor(rect, currentWindowSystemScreens(), currentMainScreen());
}

// Fits the image, with its aspect ratio kept, into the chosen screen's inner area, centred on
// `near` as far as that area allows. When there is no screen, no image size or no room inside the
// margins, `near` comes back unchanged.
Rect placementFrame(QSize imageSize, const Rect& near, const QList<WindowSystemScreen>& screens,
                    const std::optional<WindowSystemScreen>& mainScreen)
{
    std::optional<WindowSystemScreen> screen;
    if (const auto index = screenWithLargestOverlap(near, screens)) {
        screen = screens[*index];
    } else {
        screen = mainScreen;
    }
    if (!screen || imageSize.width() <= 0 || imageSize.height() <= 0) {
        return near;
    }
    const Rect frame = screen->frame.standardized();
    // Leaves 56 free at each side and 72 at the top and bottom: a 1920 by 1080 frame at the origin
    // leaves 1808 by 936 starting at (56, 72).
    const Rect area(frame.minX() + 56, frame.minY() + 72, frame.width() - 112, frame.height() - 144);
    if (area.size.width <= 0 || area.size.height <= 0) {
        return near;
    }
    const double aspect = double(imageSize.width()) / double(imageSize.height());
    // The width starts at that of `near`, but at least 360 unless the area is narrower. In the
    // area above, an 800 by 600 image near a rect 200 wide becomes 360 by 270. A 500 by 2000 image
    // would be 1440 high, so its height is cut to 936 and its width to 234.
    double w = std::min(area.size.width, std::max(360.0, near.width()));
    double h = w / aspect;
    if (h > area.size.height) {
        h = area.size.height;
        w = aspect * h;
    }
    if (w > area.size.width) {
        w = area.size.width;
        h = w / aspect;
    }
    // Centres on `near`, then pushes the frame back inside the area. With width 360 and a `near`
    // centred at x = 100, the left edge would be -80 and is moved to 56. The size was limited
    // first, so both edges can fit.
    const double x = std::min(area.maxX() - w, std::max(near.midX() - w / 2, area.minX()));
    const double y = std::min(area.maxY() - h, std::max(near.midY() - h / 2, area.minY()));
    return Rect(x, y, w, h).integral();
}

Rect placementFrame(const QImage& image, const Rect& near)
{
    return placementFrame(image.size(), near, currentWindowSystemScreens(), currentMainScreen());
}

// Keeps the order and any repeats of the list; an empty list gives an empty string.
QString joinedWindowNumbers(const QList<std::uint32_t>& ids)
{
    QStringList parts;
    for (const std::uint32_t id : ids) {
        parts.append(QString::number(id));
    }
    return parts.join(QLatin1Char(','));
}

} // namespace tavrinox
