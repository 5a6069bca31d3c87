#pragma once

// Word-wrapped text of at most a given number of lines. When even those are too few it is cut at
// its end (a status: the start says what happened) or in the middle (a path or name:
// "~/Pictures/Capt…/Tavrinox", so its start and its last folder stay readable; the whole text is
// then its tooltip). Its height follows its width.

#include <QWidget>

#include "app/foundation/design/TavrinoxColor.h"

namespace tavrinox {

enum class TextCut { atTheEnd, inTheMiddle };

// `text` in at most `maximumLines` lines of `width`, cut in the middle when it needs more.
QStringList middleElidedLines(const QString& text, const QFont& font, qreal width, int maximumLines);

class LineLimitedText : public QWidget {
public:
    LineLimitedText(const QString& text, const QFont& font, DynamicColor color, int maximumLines,
                    TextCut cut = TextCut::atTheEnd, QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    void setText(const QString& text);
    // The lines as drawn at the current width.
    QStringList shownLines() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList linesAt(qreal width) const;

    QString text_;
    DynamicColor color_;
    int maximumLines_;
    TextCut cut_;
};

} // namespace tavrinox
