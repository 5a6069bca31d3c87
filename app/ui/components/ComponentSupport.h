#pragma once

// Small pieces the page components share: a label drawn in a colour role, the rounded clip of an
// enclosing card, and word-wrapped text measurement.

#include <QLabel>

#include <optional>

#include "app/foundation/design/TavrinoxColor.h"

class QPainter;

namespace tavrinox {

// A label whose text colour is a colour role, resolved each time it is drawn.
class TokenLabel : public QLabel {
public:
    TokenLabel(const QString& text, const QFont& font, DynamicColor color, QWidget* parent = nullptr);

    void setColorRole(DynamicColor color);
    const DynamicColor& colorRole() const { return color_; }
    // Upper-cases the shown text and spaces its letters (section and card captions).
    void setCaptionStyle(qreal letterSpacing);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void syncColor();

    DynamicColor color_;
};

// Clips the painter of `widget` to the rounded shape of the card it sits in, so fills that reach
// the card's edge keep its corners. Does nothing outside a card.
void clipToEnclosingCard(QPainter& painter, const QWidget* widget);

// Height of `text` wrapped to `width` in `font`, at most `maximumLines` lines when given.
int wrappedTextHeight(const QString& text, const QFont& font, int width, std::optional<int> maximumLines = {});

// `text` broken into lines of at most `width`; with `maximumLines`, the last kept line is elided
// when more text follows.
QStringList wrapLines(const QString& text, const QFont& font, qreal width, std::optional<int> maximumLines = {});

// The property by which a card is found from inside (see clipToEnclosingCard).
inline constexpr char kCardPropertyName[] = "tavrinoxDesignedCard";

} // namespace tavrinox
