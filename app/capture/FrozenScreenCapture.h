#pragma once

// The frozen images of all displays taken before a selection, and the cut of a selection out
// of them.

#include "core/error/TypedError.h"
#include "core/geometry/Geometry.h"
#include "platform/ScreenCaptureProvider.h"

#include <QByteArray>
#include <QImage>
#include <QList>

#include <cstdint>
#include <exception>
#include <optional>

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
};

struct FrozenScreenCapture {
    // In the order in which the captures finished.
    QList<FrozenScreenSnapshot> snapshots;

    // The selection (window-system coordinates) cut from the snapshot that holds the largest
    // part of it, at that snapshot's pixel density. desktopFrame is desktopUnionFrame of all
    // screens. Throws FrozenScreenCaptureError.
    QImage croppedImage(const Rect& selection, const Rect& desktopFrame) const;

    // The first snapshot of that display; none for an absent number.
    std::optional<FrozenScreenSnapshot> snapshot(std::optional<std::uint32_t> displayID) const;
};

// The union of the screens' frames; the null rectangle for no screens.
Rect desktopUnionFrame(const QList<WindowSystemScreen>& screens);

// A frame in window-system coordinates flipped into capture coordinates against the desktop
// and made integral.
Rect captureFrameForScreen(const Rect& appKitFrame, const Rect& desktopFrame);

} // namespace tavrinox
