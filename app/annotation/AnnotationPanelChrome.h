#pragma once

// The look the editor's floating panels share: a rounded translucent fill with a thin border,
// an outer design-system border and a soft shadow (no blur: the editor runs without a
// compositor), and the small dark help bubble shown while a control is hovered.

#include <QPointer>
#include <QWidget>

namespace tavrinox {

namespace AnnotationPanelChrome {
inline constexpr qreal kCornerRadius = 20;
inline constexpr qreal kOuterBorderRadius = 8;
inline constexpr qreal kShadowRadius = 18;
inline constexpr qreal kShadowOffsetY = 10;

// Fill, inner border and outer border of a panel filling `bounds` (the shadow is the card's
// graphics effect).
void paint(QPainter& painter, const QRectF& bounds, const QWidget* widget);
// The background of every editor panel in `widget`'s window: the design's slightly see-through
// fill where a compositing manager runs, opaque otherwise, so the capture's text never shows
// through a panel.
QColor panelFill(const QWidget* widget);
// Set on the editor window for all the panels it holds.
void setTranslucentPanels(QWidget* window, bool translucent);
// Gives `panel` the chrome's soft shadow as its graphics effect.
void addShadow(QWidget* panel);
} // namespace AnnotationPanelChrome

// A panel background: children are laid out inside it; it paints the chrome behind them and
// throws its shadow below itself.
class AnnotationPanelCard : public QWidget {
    Q_OBJECT
public:
    explicit AnnotationPanelCard(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
};

// The help bubble: one line of 11-point semibold white text on a 74 % black rounded
// background. It ignores the pointer and is hidden from accessibility tools.
class AnnotationHintBubble : public QWidget {
    Q_OBJECT
public:
    explicit AnnotationHintBubble(QWidget* parent = nullptr);

    void setText(const QString& text);
    const QString& text() const { return text_; }
    QSize sizeHint() const override;
    // Widest the bubble may grow; a longer text is elided, never wrapped.
    void setMaximumTextWidth(int width);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    int maximumTextWidth_ = 600;
};

// Shows a hint bubble 36 points above the top of `anchor`, centred on it, while a help text is
// set. The bubble lives in the anchor's parent, so it may stand outside the anchor's bounds.
class AnnotationHintBubblePresenter : public QObject {
    Q_OBJECT
public:
    static constexpr int kOffsetAbove = 36;

    explicit AnnotationHintBubblePresenter(QWidget* anchor);
    ~AnnotationHintBubblePresenter() override;

    void show(const std::optional<QString>& text);
    AnnotationHintBubble* bubble() const { return bubble_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reposition();

    QPointer<QWidget> anchor_;
    QPointer<AnnotationHintBubble> bubble_;
};

} // namespace tavrinox
