/*
 * Lays out the loupe card from the outside in: the label width decides the card's width, the card
 * is placed next to the pointer within the bounds, and the parts are then derived from the card or
 * its text area. Nothing is stored between calls, so the same arguments give the same layout.
 */
#include "core/color/LoupeCardGeometry.h"

#include <algorithm>
#include <cmath>

namespace tavrinox::LoupeCardGeometry {

namespace {

constexpr Float kMargin = 24;
constexpr Float kPointerGap = 28;
constexpr Float kCardHeight = 120;
constexpr Float kInset = 12;

Float marginFor(Float extent)
{
    // Leaves at least one point between the two margins: an extent of 21 gives 10, an extent of
    // 100 the full 24.
    const Float m = (extent - 1) / 2;
    return m > 0 ? std::min(m, kMargin) : 0;
}

} // namespace

Float labelWidth(Float hexWidth, Float detailWidth, Float positionWidth, Float badgeWidth)
{
    // Two rows compete for the width. The 44 equals the largest swatch, 32, plus the gap of 12
    // that labelX adds. Widths of 100, 120, 80 and 30 give max(164, 80 + 10 + 44) = 164.
    return std::max(std::ceil(std::max(hexWidth, detailWidth)) + 44,
                    std::ceil(positionWidth) + 10 + std::max<Float>(36, std::ceil(badgeWidth) + 14));
}

Rect cardFrame(Point pointer, const Rect& bounds, Float labelWidth)
{
    const Float label = std::ceil(labelWidth);
    // The 134 is the space beside the text: inset 12, magnifier 96, gap 14, inset 12. The limits
    // are 192 + 134 = 326 and 280 + 134 = 414, so the width grows without a jump.
    const Float cardWidth = label <= 192 ? 326 : (label > 280 ? 414 : label + 134);
    const Float mx = marginFor(bounds.width());
    const Float my = marginFor(bounds.height());
    const Float w = std::min(cardWidth, std::max<Float>(1, bounds.width() - 2 * mx));
    const Float h = std::min(kCardHeight, std::max<Float>(1, bounds.height() - 2 * my));
    Float x = pointer.x + kPointerGap;
    // With bounds from 0 to 1000, a card 326 wide and the pointer at 700, the right edge would be
    // 1054, beyond 976, so the card moves left to 346.
    if (bounds.maxX() - mx < pointer.x + kPointerGap + w) {
        x = pointer.x - w - kPointerGap;
    }
    Float y = pointer.y - h / 2;
    // Has to follow the flip: a card that does not fit on the left either is pulled back inside,
    // even if it then covers the pointer.
    x = std::min(bounds.maxX() - mx - w, std::max(x, bounds.minX() + mx));
    y = std::min(bounds.maxY() - my - h, std::max(y, bounds.minY() + my));
    return Rect(x, y, w, h).integral();
}

Rect magnifierRect(const Rect& card)
{
    const Float s = std::min<Float>(96, std::max<Float>(1, std::min(card.width() - 24, card.height() - 24)));
    return Rect(card.minX() + kInset, card.midY() - s / 2, s, s);
}

Rect textRect(const Rect& card)
{
    const Rect m = magnifierRect(card);
    // On a very narrow card the text starts at the right inset and its width becomes 0.
    const Float x = std::min(card.maxX() - kInset, m.maxX() + 14);
    return Rect(x, card.minY() + kInset, std::max<Float>(0, card.maxX() - kInset - x),
                std::max<Float>(0, card.height() - 24));
}

Rect swatchRect(const Rect& t)
{
    const Float q = std::min(t.height(), std::min<Float>(t.width(), 32));
    // Leaves 8 points above the swatch; in an area too short for that, the swatch sits on the
    // bottom edge.
    return Rect(t.minX(), t.maxY() - std::min(t.height(), q + 8), std::max<Float>(0, q), std::max<Float>(0, q));
}

Rect badgeRect(const Rect& t, Float badgeTextWidth)
{
    // The 45% cap outranks the minimum of 36: a text area 60 wide gets a badge of 27.
    const Float width = std::min(std::max<Float>(1, 0.45 * t.width()), std::max<Float>(36, std::ceil(badgeTextWidth) + 14));
    const Float height = std::min<Float>(20, std::max<Float>(0, t.height()));
    return Rect(t.maxX() - width, t.minY() + 4, width, height);
}

Float labelX(const Rect& t) { return std::min(t.maxX(), swatchRect(t).maxX() + 12); }

} // namespace tavrinox::LoupeCardGeometry
