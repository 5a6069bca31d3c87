#pragma once

// A long document of numbered lines, each its own (its number and a marker of its own colour),
// drawn without antialiasing so that a window and a reference rendering agree to the pixel: what
// the scrolling tests scroll and join, where a line repeated or missing must show.

#include <QRect>

class QPainter;

namespace tavrinox::test {

inline constexpr int kNumberedLineHeight = 20;

// Paints the lines of a document `width` wide and `lineCount` lines long that meet `area`.
void paintNumberedLines(QPainter& painter, const QRect& area, int width, int lineCount);

} // namespace tavrinox::test
