#pragma once

// The primary and secondary buttons of the design system: 13 px semibold label on one line
// (shrinking to 85 % before it is elided), 16 or 14 px side padding, at least 32 px high,
// radius 8 fill and border, and a 0.98 scale while pressed unless reduce motion is on.

#include <QAbstractButton>

#include <optional>

#include "app/foundation/design/TavrinoxColor.h"

class QPainter;

namespace tavrinox {

class MotionValue;

class TavrinoxButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Kind { primary, secondary };

    struct Look {
        DynamicColor fill;
        DynamicColor border;
        DynamicColor label;
    };
    // The colours of a button in one state.
    static Look look(Kind kind, bool enabled, bool pressed);

    static constexpr qreal kCornerRadius = 8;
    static constexpr int kMinimumHeight = 32;
    static constexpr qreal kPressedScale = 0.98;
    static constexpr qreal kMinimumTextScale = 0.85;
    static int horizontalPadding(Kind kind) { return kind == Kind::primary ? 16 : 14; }

    TavrinoxButton(Kind kind, const QString& text, QWidget* parent = nullptr);

    Kind kind() const { return kind_; }
    // Primary buttons only: the least width, whatever the label.
    void setMinWidth(std::optional<int> width);
    std::optional<int> minWidth() const { return minWidth_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // What the next paint draws (also for tests).
    qreal currentScale() const;
    QColor currentFill() const;
    QColor currentBorder() const;
    QColor currentLabelColor() const;
    // The label's scale (1 down to 0.85) and whether it is elided at the current width.
    qreal labelScale() const;
    bool isLabelElided() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    // The pressed scale, fill and border every variant shares; returns the button's bounds.
    QRectF paintBackground(QPainter& painter) const;
    bool hitButton(const QPoint& pos) const override;
    void changeEvent(QEvent* event) override;

private:
    qreal pressProgress() const;
    int labelWidth() const;

    Kind kind_;
    std::optional<int> minWidth_;
    MotionValue* press_;
};

} // namespace tavrinox
