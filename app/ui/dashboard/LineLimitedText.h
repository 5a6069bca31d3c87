#pragma once

// Word-wrapped text of at most a given number of lines; the last line is elided when more
// text follows. Its height follows its width.

#include <QWidget>

#include "app/foundation/design/TavrinoxColor.h"

namespace tavrinox {

class LineLimitedText : public QWidget {
public:
    LineLimitedText(const QString& text, const QFont& font, DynamicColor color, int maximumLines,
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
