#pragma once

// The frozen images of all displays taken before a selection, and the cut of a selection out
// of them.

#include "core/error/TypedError.h"
#include "core/geometry/DesktopCoordinates.h"
#include "core/geometry/Geometry.h"
#include "platform/ScreenCaptureProvider.h"

#include <QByteArray>
#include <QImage>
#include <QList>

#include <cstdint>
#include <exception>
#include <optional>
#include <utility>

namespace tavrinox {

class FrozenScreenCaptureError : public TypedError {
public:
    enum class Code { emptySnapshots, cannotCropSelection };

    explicit FrozenScreenCaptureError(Code code);
    Code code() const { return kind<Code>(); }

private:
    static QString describe(Code code);
};

struct FrozenScreenSnapshot {
    std::uint32_t displayID = 0;
    Rect appKitFrame;   // window-system coordinates
    Rect captureFrame;  // capture coordinates, integral; the image covers it
    QImage image;
    // The screen's pixels per point when it was frozen; 0 when unknown. A frame made of whole
    // points may hold a fraction of a pixel more or less than the image at a fractional scale,
    // so the cut uses this scale rather than the ratio of the two sizes.
    double backingScaleFactor = 0;

    // Image pixels per point of the frame, horizontally and vertically.
    std::pair<double, double> pixelsPerPoint() const;
};

struct FrozenScreenCapture {
    // In the order in which the captures finished.
    QList<FrozenScreenSnapshot> snapshots;
    // The on-screen windows the snapshots show, front to back, read with them (windows left out
    // of the freeze are not listed); none when the list could not be read.
    std::optional<QList<CaptureWindow>> windows;

    // The selection (window-system coordinates) cut from the snapshot that holds the largest
    // part of it, at that snapshot's pixel density. desktopFrame is desktopUnionFrame of all
    // screens. Throws FrozenScreenCaptureError.
    QImage croppedImage(const Rect& selection, const Rect& desktopFrame) const;

    // The rectangle (capture coordinates) put together from every snapshot it touches (inside
    // one snapshot: the pixels it covers), at the pixel density of the one holding most of it;
    // parts on no display are transparent. Throws FrozenScreenCaptureError when it touches no
    // snapshot.
    QImage imageOfRect(const Rect& captureRect) const;

    // Whether the snapshots show all of that window: it is listed, lies wholly inside one
    // snapshot and no listed window in front of it overlaps it.
    bool showsWindowInFull(std::uint32_t windowID) const;

    // The first snapshot of that display; none for an absent number.
    std::optional<FrozenScreenSnapshot> snapshot(std::optional<std::uint32_t> displayID) const;
};

// Image pixels per point of a frozen frame of `frame` points held in `image`: the screen's own
// scale when the image is the frame at that scale (up to the rounding of a fractional one),
// else the ratio of the two sizes.
std::pair<double, double> frozenPixelsPerPoint(QSize image, Size frame, double backingScaleFactor);
// The pixels of a frozen image under `points` (measured from its frame's top-left corner):
// scaled, rounded outward to whole pixels and cut to the image. What a region capture of those
// points holds, and what the editor draws its annotations over.
QRect frozenPixelRect(const Rect& points, std::pair<double, double> pixelsPerPoint, QSize image);

// The union of the screens' frames; the null rectangle for no screens.
Rect desktopUnionFrame(const QList<WindowSystemScreen>& screens);

} // namespace tavrinox
