/*
 * Paints only the rows of the document that an area touches. A row's look follows from its index
 * and the width alone, so a line comes out the same through whichever area it is painted.
 */
#include "tests/support/NumberedLines.h"

#include <QColor>
#include <QFont>
#include <QPainter>

#include <algorithm>
#include <cstdint>

namespace tavrinox::test {

void paintNumberedLines(QPainter& painter, const QRect& area, int width, int lineCount)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    font.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(font);
    const int first = std::max(0, area.top() / kNumberedLineHeight);
    const int last = std::min(lineCount - 1, area.bottom() / kNumberedLineHeight);
    for (int line = first; line <= last; ++line) {
        const QRect row(0, line * kNumberedLineHeight, width, kNumberedLineHeight);
        painter.fillRect(row, line % 2 ? QColor(244, 244, 244) : QColor(255, 255, 255));
        // The multiplication wraps; an odd factor keeps the low 24 bits, the marker's colour,
        // distinct for the first 16,777,216 lines.
        const std::uint32_t h = std::uint32_t(line) * 2654435761u;
        painter.fillRect(QRect(4, row.top() + 3, 10, kNumberedLineHeight - 6), QColor::fromRgb(h | 0xFF000000u));
        painter.setPen(Qt::black);
        painter.drawText(row.adjusted(22, 0, 0, 0), Qt::AlignVCenter,
                         QStringLiteral("Line %1  The quick brown fox jumps over the lazy dog %2")
                             .arg(line, 4, 10, QLatin1Char('0'))
                             .arg(line * 7919 % 10007));
    }
}

} // namespace tavrinox::test
