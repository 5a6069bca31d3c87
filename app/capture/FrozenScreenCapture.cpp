#include "app/capture/FrozenScreenCapture.h"

#include <algorithm>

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

Rect captureFrameForScreen(const Rect& appKitFrame, const Rect& desktopFrame)
{
    const Rect s = appKitFrame.standardized();
    return Rect(s.minX(), desktopFrame.maxY() - s.maxY(), s.width(), s.height()).integral();
}

QImage FrozenScreenCapture::croppedImage(const Rect& selection, const Rect& desktopFrame) const
{
    if (snapshots.isEmpty()) {
        throw FrozenScreenCaptureError(FrozenScreenCaptureError::Code::emptySnapshots);
    }
    const Rect s = selection.standardized();
    const Rect flipped = Rect(s.minX(), desktopFrame.maxY() - s.maxY(), s.width(), s.height()).integral();

    // Only the snapshot with the largest share is copied from; a cut of a whole snapshot shares
    // its pixels (a full-display capture needs no second frame).
    const QImage* bestSource = nullptr;
    Rect bestCrop;
    double bestWeight = 0;
    for (const FrozenScreenSnapshot& snapshot : snapshots) {
        const Rect c = snapshot.captureFrame.standardized();
        const Rect inter = flipped.intersection(c);
        if (inter.isNull() || !(inter.size.width > 0) || !(inter.size.height > 0)) {
            continue;
        }
        const double imageWidth = snapshot.image.width();
        const double imageHeight = snapshot.image.height();
        const double sx = imageWidth / std::max<double>(1, c.width());
        const double sy = imageHeight / std::max<double>(1, c.height());
        const Rect pixels = Rect((inter.minX() - c.minX()) * sx, (inter.minY() - c.minY()) * sy, inter.width() * sx,
                                 inter.height() * sy)
                                .integral()
                                .intersection(Rect(0, 0, imageWidth, imageHeight));
        if (pixels.isEmpty()) {
            continue;
        }
        const Rect crop = pixels.integral();
        if (snapshot.image.isNull()) {
            continue;
        }
        const double weight = crop.width() * crop.height();
        if (!bestSource || weight > bestWeight) {
            bestSource = &snapshot.image;
            bestCrop = crop;
            bestWeight = weight;
        }
    }
    if (!bestSource) {
        throw FrozenScreenCaptureError(FrozenScreenCaptureError::Code::cannotCropSelection);
    }
    const QRect crop(int(bestCrop.minX()), int(bestCrop.minY()), int(bestCrop.width()), int(bestCrop.height()));
    const QImage best = crop == bestSource->rect() ? *bestSource : bestSource->copy(crop);
    if (best.isNull()) {
        throw FrozenScreenCaptureError(FrozenScreenCaptureError::Code::cannotCropSelection);
    }
    return best;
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
