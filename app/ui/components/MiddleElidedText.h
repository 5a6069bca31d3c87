#pragma once

// A path or name that wraps onto at most a few lines and, when even those are too few, is cut in
// the middle ("~/Pictures/Capt…/Tavrinox"), so its start and its last folder stay readable. Its
// height follows its width; the whole text is its tooltip and accessible name.

#include <QWidget>

#include "app/foundation/design/TavrinoxColor.h"

namespace tavrinox {

// `text` in at most `maximumLines` lines of `width`, cut in the middle when it needs more.
QStringList middleElidedLines(const QString& text, const QFont& font, qreal width, int maximumLines);

class MiddleElidedText : public QWidget {
public:
    MiddleElidedText(const QString& text, const QFont& font, DynamicColor color, int maximumLines,
                     QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    // The lines as drawn at the current width.
    QStringList shownLines() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    DynamicColor color_;
    int maximumLines_;
};

} // namespace tavrinox
