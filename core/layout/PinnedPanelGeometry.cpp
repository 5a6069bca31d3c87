/*
 * Computes sizes and frames for a panel showing an image inside an even band. Sizing runs through
 * fittedPinnedPanelSize and aspectRatio, which fitted combines for both a new panel and a changed
 * image; a panel made from a capture skips that and takes its size from the captured rectangle.
 * Functions that place a panel relative to an existing rectangle end in clampedFrame, while
 * initialFrame centres without clamping. The functions keep no state between calls, so callers
 * supply the screen area, the drag start and the previous size each time.
 */
#include "core/layout/PinnedPanelGeometry.h"

#include "core/layout/PinnedImageWindowLayout.h"

#include <algorithm>
#include <cmath>

namespace tavrinox {

Size fittedPinnedPanelSize(Size imageSize, Size maximum, Size minimum)
{
    const double w = imageSize.width;
    const double h = imageSize.height;
    // Written as a negated comparison so that NaN is caught along with zero and negative sides,
    // before either is used as a divisor.
    if (!(w > 0) || !(h > 0)) {
        return minimum;
    }
    // One factor for both sides keeps the proportions, and the 1.0 stops enlargement: 2000 x 1000
    // within 760 x 540 gives min(0.38, 0.54) = 0.38, so 760 x 380. Raising a side to the minimum
    // afterwards can break the proportions: 1000 x 20 becomes 760 x 80.
    const double s = std::min(1.0, std::min(maximum.width / w, maximum.height / h));
    return Size{std::max(minimum.width, w * s), std::max(minimum.height, h * s)};
}

namespace PinnedPanelGeometry {

namespace {

Rect centred(Point centre, Size size)
{
    return Rect{centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height};
}

} // namespace

Size aspectRatio(Size imageSize)
{
    if (!(imageSize.width > 0) || !(imageSize.height > 0)) {
        return Size{0, 0};
    }
    // The limits apply to the image area, so the band comes off first: with 18 off each side, lo
    // is 102 x 62 and hi is 742 x 522. Ratios therefore run from 102/522 (about 0.2) to 742/62
    // (about 12), and a 1 x 100000 image yields 102 x 522.
    const Size band = aspectBase();
    const Size lo{PinnedPanelMetrics::minimumContentSize.width - band.width,
                  PinnedPanelMetrics::minimumContentSize.height - band.height};
    const Size hi{PinnedPanelMetrics::maximumContentSize.width - band.width,
                  PinnedPanelMetrics::maximumContentSize.height - band.height};
    const double ratio = imageSize.width / imageSize.height;
    const double narrowest = lo.width / hi.height;
    const double widest = hi.width / lo.height;
    if (ratio < narrowest) {
        return Size{lo.width, hi.height};
    }
    if (ratio > widest) {
        return Size{hi.width, lo.height};
    }
    return imageSize;
}

namespace {

// The fitted size, narrowed on one side so that the image fills the panel within its band: the
// ratio the window manager keeps holds from the start.
Size fitted(Size imageSize)
{
    const Size minimum = PinnedPanelMetrics::minimumContentSize;
    const Size panel = fittedPinnedPanelSize(imageSize, PinnedPanelMetrics::maximumContentSize, minimum);
    const Size ratio = aspectRatio(imageSize);
    const Size band = aspectBase();
    const double w = panel.width - band.width;
    const double h = panel.height - band.height;
    // Without a usable ratio or any room inside the band there is nothing to narrow, and the
    // divisions below would be meaningless.
    if (!(ratio.width > 0) || !(ratio.height > 0) || !(w > 0) || !(h > 0)) {
        return panel;
    }
    // For a 2000 x 1000 image the 760 x 380 panel leaves 742 x 362 inside the band; the smaller
    // factor, 0.362, gives 724 x 362, so the panel narrows to 742 x 380.
    const double s = std::min(w / ratio.width, h / ratio.height);
    return Size{std::max(minimum.width, ratio.width * s + band.width),
                std::max(minimum.height, ratio.height * s + band.height)};
}

} // namespace

Rect initialFrame(Size imageSize, std::optional<Rect> mainScreenArea)
{
    const Rect area = mainScreenArea.value_or(PinnedPanelMetrics::fallbackScreenArea);
    return centred(Point{area.midX(), area.midY()}, fitted(imageSize));
}

Rect frameAtCapture(const Rect& capture, const Rect& area)
{
    const Rect c = capture.standardized();
    const Size maximum = PinnedPanelMetrics::maximumContentSize;
    // A capture without area keeps factor 1, which avoids dividing by zero.
    const double s =
        c.width() > 0 && c.height() > 0 ? std::min({1.0, maximum.width / c.width(), maximum.height / c.height()}) : 1;
    const Rect image = centred(Point{c.midX(), c.midY()}, Size{c.width() * s, c.height() * s});
    const double inset = PinnedPanelMetrics::imageInset;
    // Negative insets grow the rectangle. The band is added after scaling, so the frame may exceed
    // the maximum content size by 18: a 1520 x 540 capture gives a 760 x 270 image in a 778 x 288
    // frame.
    return PinnedImageWindowLayout::clampedFrame(image.insetBy(-inset, -inset), area,
                                                 PinnedPanelMetrics::minimumVisibleLength);
}

Rect keepVisibleArea(const std::vector<Rect>& screenAreas, std::optional<Rect> fallback, const Rect& last)
{
    if (const std::optional<Rect> all = PinnedImageWindowLayout::unionOf(screenAreas)) {
        return *all;
    }
    return fallback.value_or(last);
}

Rect refittedFrame(const Rect& current, Size imageSize, const Rect& area)
{
    const Rect frame = centred(Point{current.midX(), current.midY()}, fitted(imageSize));
    return PinnedImageWindowLayout::clampedFrame(frame, area, PinnedPanelMetrics::minimumVisibleLength);
}

Rect draggedFrame(const Rect& startFrame, Point startPointer, Point currentPointer, const Rect& area)
{
    // Clamping applies to the result only and never feeds back into the start values, so a pointer
    // that returns from beyond the limit brings the panel back to the matching position.
    const Rect moved = startFrame.offsetBy(currentPointer.x - startPointer.x, currentPointer.y - startPointer.y);
    return PinnedImageWindowLayout::clampedFrame(moved, area, PinnedPanelMetrics::minimumVisibleLength);
}

Rect imageFrame(Size viewSize, Size imageSize)
{
    const double inset = PinnedPanelMetrics::imageInset;
    const Rect area{inset, inset, viewSize.width - 2 * inset, viewSize.height - 2 * inset};
    if (!(imageSize.width > 0) || !(imageSize.height > 0) || !(area.size.width > 0) || !(area.size.height > 0)) {
        return Rect{0, 0, viewSize.width, viewSize.height};
    }
    // No cap at 1 here, so a small image is enlarged to fill its view, unlike in
    // fittedPinnedPanelSize.
    const double s = std::min(area.size.width / imageSize.width, area.size.height / imageSize.height);
    const double w = imageSize.width * s;
    const double h = imageSize.height * s;
    return Rect{area.origin.x + (area.size.width - w) / 2, area.origin.y + (area.size.height - h) / 2, w, h};
}

bool isOverImage(Point pointer, const Rect& imageFrame)
{
    const Rect grown = imageFrame.insetBy(-PinnedPanelMetrics::hoverOutset, -PinnedPanelMetrics::hoverOutset);
    return pointer.x >= grown.minX() && pointer.x <= grown.maxX() && pointer.y >= grown.minY()
        && pointer.y <= grown.maxY();
}

Rect controlStrip(Size viewSize)
{
    (void)viewSize;  // anchored at the top-left corner whatever the size
    return Rect{0, 0, PinnedPanelMetrics::controlHitSize.width, PinnedPanelMetrics::controlHitSize.height};
}

Size aspectBase()
{
    const double band = 2 * PinnedPanelMetrics::imageInset;
    return Size{band, band};
}

Size aspectConstrainedSize(Size proposed, Size previous, Size aspect, Size minimum, Size base)
{
    if (!(aspect.width > 0) || !(aspect.height > 0)) {
        return proposed;
    }
    const double ratio = aspect.width / aspect.height;
    // Changes are relative to the previous side, so a wide panel's width does not win merely by
    // being larger. With no previous size at all the width leads, as it does on a tie.
    const double widthChange = previous.width > 0 ? std::fabs(proposed.width - previous.width) / previous.width : 1;
    const double heightChange =
        previous.height > 0 ? std::fabs(proposed.height - previous.height) / previous.height : 0;
    // At least 1 on each side keeps the divisions below away from zero when the proposal is
    // smaller than the band.
    double w = std::max(1.0, proposed.width - base.width);
    double h = std::max(1.0, proposed.height - base.height);
    if (widthChange >= heightChange) {
        h = w / ratio;
    } else {
        w = h * ratio;
    }
    // Both sides grow by the same factor, so the minimum is met without losing the ratio: 40 x 20
    // inside an 18 band with minimum 120 x 80 needs max(2.55, 3.1) = 3.1, giving 124 x 62 and a
    // 142 x 80 panel.
    const double raise =
        std::max({1.0, (minimum.width - base.width) / w, (minimum.height - base.height) / h});
    return Size{w * raise + base.width, h * raise + base.height};
}

} // namespace PinnedPanelGeometry

} // namespace tavrinox
