#pragma once

#include "core/image/Bitmap.h"

#include <QImage>
#include <QString>

#include <cstdint>

namespace tavrinox::test {

// Deterministic page-like content: blocks of varied colour, distinct from row to row.
inline QImage scrollingContent(int width, int height, std::uint32_t seed = 1)
{
    QImage image = makeBitmap(width, height);
    for (int y = 0; y < height; ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            std::uint32_t h = std::uint32_t(x / 16) * 73856093u ^ std::uint32_t(y / 10) * 19349663u ^ seed * 83492791u;
            h ^= h >> 13;
            h *= 0x5bd1e995u;
            h ^= h >> 15;
            line[4 * x + 0] = uchar(h);
            line[4 * x + 1] = uchar(h >> 8);
            line[4 * x + 2] = uchar(h >> 16);
            line[4 * x + 3] = 255;
        }
    }
    return image;
}

// Lines of a log that differ only in their numbers, 16 rows each, black 3x5 digits (doubled) on
// white: a fixed "date" and the line's own number. Lines before `firstNumbered` all read 0000.
inline QImage logContent(int width, int lines, int firstNumbered = 0)
{
    static const char* const digits[10][5] = {
        {"111", "101", "101", "101", "111"}, {"010", "110", "010", "010", "111"}, {"111", "001", "111", "100", "111"},
        {"111", "001", "111", "001", "111"}, {"101", "101", "111", "001", "001"}, {"111", "100", "111", "001", "111"},
        {"111", "100", "111", "101", "111"}, {"111", "001", "001", "001", "001"}, {"111", "101", "111", "101", "111"},
        {"111", "101", "111", "001", "111"},
    };
    QImage image = makeBitmap(width, lines * 16);
    image.fill(Qt::white);
    for (int line = 0; line < lines; ++line) {
        const int number = line < firstNumbered ? 0 : line;
        const QString text = QStringLiteral("20240601 %1").arg(number, 4, 10, QLatin1Char('0'));
        for (int c = 0; c < text.size(); ++c) {
            if (!text[c].isDigit()) {
                continue;
            }
            const int d = text[c].digitValue();
            for (int row = 0; row < 5; ++row) {
                for (int col = 0; col < 3; ++col) {
                    if (digits[d][row][col] == '1') {
                        for (int dy = 0; dy < 2; ++dy) {
                            for (int dx = 0; dx < 2; ++dx) {
                                image.setPixelColor(8 + c * 8 + col * 2 + dx, line * 16 + 3 + row * 2 + dy, Qt::black);
                            }
                        }
                    }
                }
            }
        }
    }
    return image;
}

// The rows [top, top + height) of a content image.
inline QImage scrolledFrame(const QImage& content, int top, int height)
{
    return content.copy(0, top, content.width(), height);
}

} // namespace tavrinox::test
