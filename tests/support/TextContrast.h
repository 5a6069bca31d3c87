#pragma once

// How readable a drawn text is: the contrast between the pixels its glyphs cover and what lies
// behind them, measured on pixels rather than on the colours a widget asks for, so a text that
// takes a stale or inherited colour is caught wherever it is drawn.

#include <QColor>
#include <QHash>
#include <QImage>

#include <functional>

class QWidget;

namespace tavrinox::test {

// Below this a text no longer reads as text. The design's faintest texts, the tertiary captions
// of the light appearance, measure about 2.1; a text left in the other appearance's colour 1.1.
inline constexpr double kMinimumTextContrast = 1.6;

// How many pixels of each colour (opaque RGB) the image has.
QHash<QRgb, int> colourCounts(const QImage& image);

// The contrast ratio of two opaque colours (alpha is ignored).
double colourContrast(const QColor& a, const QColor& b);

// The text's contrast from two images of the same place, drawn with and without the text: the
// largest contrast between a pixel the glyphs changed and the same pixel without them. 1 when
// the text changed no pixel.
double drawnTextContrast(const QImage& withText, const QImage& withoutText);

// A text seen from outside (a screenshot of its place): the largest contrast between any pixel
// of `area` and the colour most of `area` has. Right for text on a plain background.
double apparentTextContrast(const QImage& area);

// Pixels the glyphs changed whose colour is not a blend of the background and `ink`: a second
// colour such as an etched shadow, a glow or a stale colour under the right one.
int pixelsOffInk(const QImage& withText, const QImage& withoutText, const QColor& ink);

// Runs `draw` with every item of a menu or menu bar drawn without its text and symbol: the texts
// take a transparent colour and the symbols a transparent image of their size, so no item moves.
void withoutItemTexts(QWidget* menu, const std::function<void()>& draw);

} // namespace tavrinox::test
