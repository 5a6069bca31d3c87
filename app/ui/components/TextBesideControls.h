#pragma once

// A row of an optional leading badge, a text column and trailing controls. The controls stay
// beside the texts while the texts keep at least `minimumTextWidth` and grow there by no more than
// `maximumExtraHeight` over their height on unbroken lines; otherwise they move under the texts,
// aligned with them. So a wide button or a long language never squeezes the texts into a narrow
// column of many lines. The controls always get their own size. Its height follows its width;
// it also keeps the height it needs at its current width as its minimum height, since a layout
// that aligns its items (a card's) sizes them from their size hints alone.

#include <QMargins>
#include <QWidget>

namespace tavrinox {

class TextBesideControls : public QWidget {
    Q_OBJECT
public:
    struct Metrics {
        QMargins margins;
        int spacing = 14;          // between the badge, the texts and the controls
        int verticalSpacing = 10;  // between the texts and the controls under them
        int minimumTextWidth = 160;
        int maximumExtraHeight = -1;  // -1: no limit
        int minimumHeight = 0;
    };

    // `leading` may be null; the row takes ownership of all three.
    TextBesideControls(QWidget* leading, QWidget* texts, QWidget* trailing, Metrics metrics,
                       QWidget* parent = nullptr);

    // Whether the controls sit under the texts at the current width.
    bool controlsBelow() const { return controlsBelow(width()); }
    bool controlsBelow(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // Where the controls went, each time they are placed (true: under the texts).
    void placed(bool controlsBelow);

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Places the parts for `width` (when `apply`) and returns the height the row takes.
    int arrange(int width, bool apply) const;
    // Lays the parts out at `width` and reports where the controls went.
    void place(int width);
    int besideTextWidth(int width) const;
    void keepNeededHeight(int width);

    QWidget* leading_;
    QWidget* texts_;
    QWidget* trailing_;
    Metrics metrics_;
};

} // namespace tavrinox
