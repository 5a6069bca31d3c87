#pragma once

// What a user reads on the screen: the root window as xwd reads it, put through Tesseract, word
// by word with where each word is, so a test can look for a text and click it like a user. The
// primary button's white label on its accent fill is not read reliably: it is found by its fill.

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <dlfcn.h>

#include <memory>
#include <optional>

#include "tests/x11/X11CaptureSupport.h"

namespace tavrinox::test {

struct ScreenWord {
    QString text;
    QRect box;  // root coordinates
};

// Interface text is small: it is read at three times its size.
inline QList<ScreenWord> wordsIn(const QImage& image, const QPoint& origin)
{
    constexpr int kScale = 3;
    QImage rgb(image.size() * kScale, QImage::Format_RGB888);
    rgb.fill(Qt::white);
    {
        QPainter painter(&rgb);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(QPoint(0, 0), rgb.size()), image);
    }
    // Tesseract's OpenMP teams spin on a busy machine; one thread reads far faster.
    using SetMaxActiveLevels = void (*)(int);
    if (const auto setLevels = reinterpret_cast<SetMaxActiveLevels>(::dlsym(RTLD_DEFAULT, "omp_set_max_active_levels"))) {
        setLevels(0);
    }
    tesseract::TessBaseAPI api;
    if (api.Init(nullptr, "eng") != 0) {
        return {};
    }
    api.SetImage(rgb.constBits(), rgb.width(), rgb.height(), 3, int(rgb.bytesPerLine()));
    api.SetSourceResolution(96 * kScale);
    QList<ScreenWord> words;
    if (api.Recognize(nullptr) == 0) {
        std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
        if (it) {
            do {
                std::unique_ptr<char[]> text(it->GetUTF8Text(tesseract::RIL_WORD));
                int left = 0, top = 0, right = 0, bottom = 0;
                if (text && it->BoundingBox(tesseract::RIL_WORD, &left, &top, &right, &bottom)) {
                    words.append({QString::fromUtf8(text.get()).trimmed(),
                                  QRect(QPoint(left / kScale, top / kScale), QPoint(right / kScale, bottom / kScale))
                                      .translated(origin)});
                }
            } while (it->Next(tesseract::RIL_WORD));
        }
    }
    api.End();
    return words;
}

// The words shown in an area of the screen, in reading order.
inline QList<ScreenWord> screenWords(const QRect& area)
{
    const QImage root = readRootPixels();
    return root.isNull() ? QList<ScreenWord>() : wordsIn(root.copy(area), area.topLeft());
}

// The words a window shows by its own contents, in root coordinates of `area`.
inline QList<ScreenWord> windowWords(const QString& window, const QRect& area)
{
    const QImage image = readWithXwd({QStringLiteral("-id"), window});
    return image.isNull() ? QList<ScreenWord>() : wordsIn(image, area.topLeft());
}

inline QString joined(const QList<ScreenWord>& words)
{
    QStringList texts;
    for (const ScreenWord& word : words) {
        texts.append(word.text);
    }
    return texts.join(QLatin1Char(' '));
}

// The centre of the first place where the phrase's words follow one another; punctuation
// around a word is not compared.
inline std::optional<QPoint> phraseCentre(const QList<ScreenWord>& words, const QString& phrase)
{
    static const QRegularExpression edges(QStringLiteral("^\\W+|\\W+$"));
    const QStringList wanted = phrase.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i + wanted.size() <= words.size(); ++i) {
        QRect box;
        bool all = true;
        for (qsizetype k = 0; k < wanted.size() && all; ++k) {
            all = QString(words[i + k].text).remove(edges) == wanted[k];
            box = box.united(words[i + k].box);
        }
        if (all) {
            return box.center();
        }
    }
    return std::nullopt;
}

// The centre of the tallest area filled with `fill` (a primary button, not a one-pixel border
// of that colour), in root coordinates: consecutive rows with a run of at least
// `minimumWidth` pixels of that colour.
inline std::optional<QPoint> filledAreaCentre(const QRect& area, const QColor& fill, int minimumWidth = 80)
{
    const QImage root = readRootPixels();
    if (root.isNull()) {
        return std::nullopt;
    }
    const QImage image = root.copy(area).convertToFormat(QImage::Format_RGB32);
    const QRgb wanted = fill.rgb() & 0xFFFFFF;
    QRect best;
    QRect current;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        QRect rowRun;
        int start = -1;
        for (int x = 0; x <= image.width(); ++x) {
            const bool match = x < image.width() && (row[x] & 0xFFFFFF) == wanted;
            if (match && start < 0) {
                start = x;
            } else if (!match && start >= 0) {
                if (x - start >= minimumWidth) {
                    rowRun = rowRun.united(QRect(start, y, x - start, 1));
                }
                start = -1;
            }
        }
        current = rowRun.isEmpty() ? QRect() : current.united(rowRun);
        if (current.height() > best.height()) {
            best = current;
        }
    }
    return best.isEmpty() ? std::nullopt : std::optional<QPoint>(best.center() + area.topLeft());
}

// A window's area on the screen, as xdotool reports it.
inline QRect windowArea(const QString& window)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window});
    if (!xdotool.waitForFinished(5000)) {
        return {};
    }
    int x = 0, y = 0, width = 0, height = 0;
    for (const QString& line : QString::fromUtf8(xdotool.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QString value = line.section(QLatin1Char('='), 1);
        if (line.startsWith(QLatin1String("X="))) x = value.toInt();
        if (line.startsWith(QLatin1String("Y="))) y = value.toInt();
        if (line.startsWith(QLatin1String("WIDTH="))) width = value.toInt();
        if (line.startsWith(QLatin1String("HEIGHT="))) height = value.toInt();
    }
    return QRect(x, y, width, height);
}

// A click, then the pointer out of the way, so no hover look stays on what was clicked.
inline bool clickAt(const QPoint& point)
{
    return QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(point.x()),
                                                          QString::number(point.y()), QStringLiteral("click"),
                                                          QStringLiteral("1")}) == 0 &&
           QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("0"),
                                                          QStringLiteral("0")}) == 0;
}

} // namespace tavrinox::test
