/*
 * Turns rectangles in points into pixels of the frozen display images and cuts them out. A
 * selection is flipped into capture coordinates and taken from one snapshot, while a capture
 * rectangle may be assembled from several. Both paths get their density from the same helper, so a
 * fractional scale is treated alike in each. The snapshots are only read, and a cut that finds no
 * usable pixels throws.
 */
#include "app/capture/FrozenScreenCapture.h"

#include "app/capture/DevicePixels.h"
#include "core/capture/WindowVisibility.h"

#include <QColorSpace>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tavrinox {

FrozenScreenCaptureError::FrozenScreenCaptureError(Code code) : TypedError(code, describe(code)) {}

QString FrozenScreenCaptureError::describe(Code code)
{
    switch (code) {
    case Code::emptySnapshots:
        return QStringLiteral("Tavrinox could not freeze the current screen.");
    case Code::cannotCropSelection:
        return QStringLiteral("Tavrinox could not crop the selected frozen screen area.");
    }
    return {};
}

Rect desktopUnionFrame(const QList<WindowSystemScreen>& screens)
{
    Rect result = Rect::null();
    for (const WindowSystemScreen& s : screens) {
        result = result.united(s.frame);
    }
    return result;
}

std::pair<double, double> frozenPixelsPerPoint(QSize image, Size frame, double backingScaleFactor)
{
    // At least one point each way, so an empty frame cannot cause a division by zero below.
    const double w = std::max<double>(1, frame.width);
    const double h = std::max<double>(1, frame.height);
    // An image 2560 wide at scale 1.5 has a frame rounded to 1707 points; 1707 * 1.5 = 2560.5 is
    // close enough, so 1.5 is used instead of the ratio 1.4997, which would drift across the
    // screen. An unknown scale of 0 fails this test and falls through to the ratio.
    if (isFrameAtScale(image, QSizeF(w, h), backingScaleFactor)) {
        return {backingScaleFactor, backingScaleFactor};
    }
    return {image.width() / w, image.height() / h};
}

QRect frozenPixelRect(const Rect& points, std::pair<double, double> pixelsPerPoint, QSize image)
{
    const auto [sx, sy] = pixelsPerPoint;
    // Rounding outward comes before the cut to the image: x 10.5 and width 20 at 1.5 span 15.75 to
    // 45.75, which becomes pixels 15 to 46, and the intersection then drops what lies past the
    // edge.
    const Rect pixels = Rect(points.minX() * sx, points.minY() * sy, points.width() * sx, points.height() * sy)
                            .integral()
                            .intersection(Rect(0, 0, image.width(), image.height()));
    if (pixels.isNull() || pixels.isEmpty()) {
        return {};
    }
    const Rect whole = pixels.integral();
    return QRect(int(whole.minX()), int(whole.minY()), int(whole.width()), int(whole.height()));
}

std::pair<double, double> FrozenScreenSnapshot::pixelsPerPoint() const
{
    return frozenPixelsPerPoint(image.size(), captureFrame.standardized().size, backingScaleFactor);
}

QImage FrozenScreenCapture::croppedImage(const Rect& selection, const Rect& desktopFrame) const
{
    if (snapshots.isEmpty()) {
        throw FrozenScreenCaptureError(FrozenScreenCaptureError::Code::emptySnapshots);
    }
    // Selections count y upward and snapshots downward. The flip depends on the desktop frame, so
    // a frame other than the union of all screens would move the cut vertically.
    const Rect flipped = flippedInDesktop(selection, desktopFrame);

    // Only the snapshot with the largest share is copied from; a cut of a whole snapshot shares
    // its pixels (a full-display capture needs no second frame).
    const QImage* bestSource = nullptr;
    QRect bestCrop;
    double bestWeight = 0;
    for (const FrozenScreenSnapshot& snapshot : snapshots) {
        const Rect c = snapshot.captureFrame.standardized();
        const Rect inter = flipped.intersection(c);
        if (inter.isNull() || !(inter.size.width > 0) || !(inter.size.height > 0)) {
            continue;
        }
        // The offset makes the overlap relative to the snapshot's own top-left corner, where its
        // image begins.
        const QRect pixels = frozenPixelRect(inter.offsetBy(-c.minX(), -c.minY()), snapshot.pixelsPerPoint(),
                                             snapshot.image.size());
        if (pixels.isEmpty() || snapshot.image.isNull()) {
            continue;
        }
        // The share is measured in pixels, not points: 100 by 100 points at scale 2 weigh 40000
        // and beat 150 by 100 points at scale 1, which weigh 15000. On a tie the earlier snapshot
        // stays.
        const double weight = double(pixels.width()) * double(pixels.height());
        if (!bestSource || weight > bestWeight) {
            bestSource = &snapshot.image;
            bestCrop = pixels;
            bestWeight = weight;
        }
    }
    if (!bestSource) {
        throw FrozenScreenCaptureError(FrozenScreenCaptureError::Code::cannotCropSelection);
    }
    const QImage best = bestCrop == bestSource->rect() ? *bestSource : bestSource->copy(bestCrop);
    if (best.isNull()) {
        throw FrozenScreenCaptureError(FrozenScreenCaptureError::Code::cannotCropSelection);
    }
    return best;
}

QImage FrozenScreenCapture::imageOfRect(const Rect& captureRect) const
{
    const Rect r = captureRect.standardized();
    const FrozenScreenSnapshot* best = nullptr;
    double bestArea = 0;
    for (const FrozenScreenSnapshot& snapshot : snapshots) {
        const Rect inter = r.intersection(snapshot.captureFrame.standardized());
        // Here the share is in points, so density does not sway the choice. Starting from zero
        // with a strict comparison leaves out displays that merely touch the rectangle's edge.
        const double area = inter.isNull() ? 0 : inter.width() * inter.height();
        if (area > bestArea && !snapshot.image.isNull()) {
            best = &snapshot;
            bestArea = area;
        }
    }
    if (!best) {
        throw FrozenScreenCaptureError(FrozenScreenCaptureError::Code::cannotCropSelection);
    }
    const auto [sx, sy] = best->pixelsPerPoint();
    const Rect bestFrame = best->captureFrame.standardized();
    if (bestFrame.contains(r)) {
        // One display holds all of it: the pixels it covers, uncopied by any painter. A window at a
        // fractional scale sits on whole pixels but not on whole points.
        constexpr double tolerance = 1e-6;
        // An edge meant for pixel 10 may come out as 9.9999999 or 10.0000001 after multiplying;
        // without the tolerance the cut would gain a row or column of neighbouring pixels.
        const auto low = [](double v) { return int(std::floor(v + tolerance)); };
        const auto high = [](double v) { return int(std::ceil(v - tolerance)); };
        const int left = low((r.minX() - bestFrame.minX()) * sx), top = low((r.minY() - bestFrame.minY()) * sy);
        const int right = high((r.maxX() - bestFrame.minX()) * sx), bottom = high((r.maxY() - bestFrame.minY()) * sy);
        // QRect corners are inclusive, hence the minus one: left 10 and right 20 give columns 10
        // to 19.
        return best->image.copy(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
    }
    QImage result(int(std::ceil(r.width() * sx)), int(std::ceil(r.height() * sy)),
                  QImage::Format_ARGB32_Premultiplied);
    if (result.isNull()) {
        throw FrozenScreenCaptureError(FrozenScreenCaptureError::Code::cannotCropSelection);
    }
    result.setColorSpace(best->image.colorSpace());
    // A new QImage holds uninitialised memory, and areas on no display are never painted.
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const FrozenScreenSnapshot& snapshot : snapshots) {
        const Rect c = snapshot.captureFrame.standardized();
        const Rect inter = r.intersection(c);
        if (inter.isNull() || !(inter.width() > 0) || !(inter.height() > 0) || snapshot.image.isNull()) {
            continue;
        }
        const auto [ssx, ssy] = snapshot.pixelsPerPoint();
        // The source is in this snapshot's density, the target in that of the chosen one: 50
        // points from a display at 1 are read as 50 pixels and drawn 100 wide when the chosen
        // display has 2.
        const QRectF source((inter.minX() - c.minX()) * ssx, (inter.minY() - c.minY()) * ssy, inter.width() * ssx,
                            inter.height() * ssy);
        const QRectF target((inter.minX() - r.minX()) * sx, (inter.minY() - r.minY()) * sy, inter.width() * sx,
                            inter.height() * sy);
        painter.drawImage(target, snapshot.image, source);
    }
    return result;
}

bool FrozenScreenCapture::showsWindowInFull(std::uint32_t windowID) const
{
    if (!windows) {
        return false;
    }
    QList<Rect> inFront;
    for (const CaptureWindow& window : *windows) {
        // The list runs front to back, so when the window is found, inFront holds exactly the
        // windows above it.
        if (window.windowID == windowID) {
            QList<Rect> displays;
            for (const FrozenScreenSnapshot& snapshot : snapshots) {
                displays.append(snapshot.captureFrame);
            }
            return WindowVisibility::showsInFull(window.frame, inFront, displays);
        }
        inFront.append(window.frame);
    }
    // A window that is not listed, such as one left out of the freeze, counts as not shown.
    return false;
}

std::optional<FrozenScreenSnapshot> FrozenScreenCapture::snapshot(std::optional<std::uint32_t> displayID) const
{
    if (!displayID) {
        return std::nullopt;
    }
    for (const FrozenScreenSnapshot& s : snapshots) {
        if (s.displayID == *displayID) {
            return s;
        }
    }
    return std::nullopt;
}

} // namespace tavrinox
