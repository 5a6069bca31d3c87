#pragma once

// One key drawn as a key cap: 14 px semibold monospaced text on the inset background in a
// radius 9 outline. A legend of one or two characters makes a 34 × 34 square cap; a longer one
// gets 12 px side padding and at least 58 px. A legend too wide for the cap shrinks to 72 %
// before it is elided.

#include <QWidget>

namespace tavrinox {

class KeycapPill : public QWidget {
public:
    static constexpr int kHeight = 34;
    static constexpr int kSquareWidth = 34;
    static constexpr int kWideMinimumWidth = 58;
    static constexpr int kWidePadding = 12;
    static constexpr qreal kMinimumTextScale = 0.72;

    explicit KeycapPill(const QString& title, QWidget* parent = nullptr);

    const QString& title() const { return title_; }
    void setTitle(const QString& title);
    // User-perceived characters of the legend (grapheme clusters).
    static int characterCount(const QString& title);
    bool isWide() const { return characterCount(title_) >= 3; }
    // The legend's scale at the current width (1 down to 0.72) and whether it is still elided.
    qreal textScale() const;
    bool isTextElided() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal availableTextWidth() const;

    QString title_;
};

} // namespace tavrinox
