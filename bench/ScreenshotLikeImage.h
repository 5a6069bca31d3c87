/*
 * Paints the picture from back to front, so later layers cover earlier ones. Text, code colours
 * and the photo draw from one generator with a fixed seed, which makes repeated calls in the same
 * build use the same random values; adding or removing a draw changes everything random after it.
 * Only the wallpaper and the menu bar follow the requested size. Windows and photo sit at fixed
 * places meant for 3840 x 2160, so a smaller image cuts them off.
 */
#pragma once

// A 3840x2160-class synthetic desktop shared by the export benchmarks: wallpaper gradient, a menu
// bar, windows with text, a dark code editor, buttons, and a photo-like area (smooth noise with
// grain) of about 17% of the screen. Header-only: every benchmark is its own program.

#include "core/image/Bitmap.h"

#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <iterator>
#include <random>

namespace tavrinox::bench {

inline QImage screenshotLike(int width, int height)
{
    std::mt19937 random(42);
    QImage image = makeBitmap(width, height);
    QPainter p(&image);
    QLinearGradient wallpaper(0, 0, 0, height);
    wallpaper.setColorAt(0, QColor(46, 84, 140));
    wallpaper.setColorAt(1, QColor(148, 96, 150));
    p.fillRect(image.rect(), wallpaper);
    p.fillRect(QRect(0, 0, width, 48), QColor(236, 236, 238));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(22);
    p.setFont(font);
    p.setPen(QColor(30, 30, 30));
    p.drawText(QRect(24, 0, 1200, 48), Qt::AlignVCenter, QStringLiteral("Tavrinox   File   Edit   View   Window   Help"));

    const char* words[] = {"capture", "region", "window", "display", "save", "folder", "pixel", "annotation",
                           "shortcut", "export", "preview", "colour", "the", "a", "of", "and", "with", "screen"};
    auto sentence = [&](int count) {
        QString s;
        for (int i = 0; i < count; ++i) {
            s += QString::fromLatin1(words[random() % std::size(words)]) + QLatin1Char(' ');
        }
        return s;
    };
    const QRect windows[] = {{120, 120, 1500, 1100}, {1700, 160, 1400, 900}, {300, 1300, 1300, 780},
                             {2100, 1150, 1600, 900}};
    for (int w = 0; w < 4; ++w) {
        const QRect r = windows[w];
        const bool dark = w == 1;
        // The shadow is painted first and shifted by 8 pixels, so only a strip along the right and
        // bottom edges stays visible.
        p.fillRect(r.adjusted(8, 8, 8, 8), QColor(0, 0, 0, 60));
        p.fillRect(r, dark ? QColor(30, 32, 38) : QColor(250, 250, 250));
        p.fillRect(QRect(r.x(), r.y(), r.width(), 56), dark ? QColor(45, 48, 56) : QColor(225, 225, 228));
        for (int b = 0; b < 3; ++b) {
            p.setBrush(QColor::fromHsv(b * 40, 180, 230));
            p.setPen(Qt::NoPen);
            p.drawEllipse(QPoint(r.x() + 28 + b * 32, r.y() + 28), 10, 10);
        }
        font.setPixelSize(dark ? 20 : 24);
        p.setFont(font);
        // The window's height sets the number of lines: the first window has y = 120 and bottom()
        // = 1219, so 210 + 36 * line must stay below 1199, which gives 28 lines.
        for (int line = 0; r.y() + 90 + line * 36 < r.bottom() - 20; ++line) {
            p.setPen(dark ? QColor::fromHsv(int(random() % 360), 120, 230) : QColor(40, 40, 40));
            p.drawText(QPoint(r.x() + 30 + (dark ? int(random() % 4) * 40 : 0), r.y() + 110 + line * 36),
                       sentence(4 + int(random() % 9)));
        }
        p.setBrush(QColor(0, 122, 255));
        // Comes after the text and covers any line that reaches this corner. The pen of the last
        // text line is still set and draws the outline.
        p.drawRoundedRect(QRect(r.right() - 240, r.bottom() - 80, 200, 52), 10, 10);
    }

    // Photo-like area: upscaled random grid plus fine grain.
    const QRect photo(2300, 200, 1300, 1100);
    // Integer division gives 54 x 45 cells, and smooth scaling blends each into a soft patch of
    // about 24 pixels.
    QImage coarse(photo.width() / 24, photo.height() / 24, QImage::Format_RGB32);
    for (int y = 0; y < coarse.height(); ++y) {
        for (int x = 0; x < coarse.width(); ++x) {
            coarse.setPixel(x, y, qRgb(int(random() % 200) + 30, int(random() % 180) + 40, int(random() % 160) + 50));
        }
    }
    QImage smooth = coarse.scaled(photo.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    for (int y = 0; y < smooth.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(smooth.scanLine(y));
        for (int x = 0; x < smooth.width(); ++x) {
            // The grain runs from -6 to 6 and is the same for all three channels, so it shifts
            // brightness rather than colour.
            const int n = int(random() % 13) - 6;
            line[x] = qRgb(qBound(0, qRed(line[x]) + n, 255), qBound(0, qGreen(line[x]) + n, 255),
                           qBound(0, qBlue(line[x]) + n, 255));
        }
    }
    // Hides the right part of the dark window and a strip at the top of the fourth.
    p.drawImage(photo.topLeft(), smooth);
    // Ends painting before the image is handed back; the painter's destructor would run only after
    // the return value is made.
    p.end();
    return image;
}

} // namespace tavrinox::bench
