#pragma once

// The editor panels' buttons, so that every control over the frozen screen shares one look:
// square icon buttons (tool grid, editing strip, close buttons), small text buttons (the
// pick-from-screen button, the recognition panel's actions) and the full-height strip buttons
// of the action bar. The look of each is a pure function of its state, so tests can check it.

#include <QAbstractButton>

#include "app/foundation/design/TavrinoxColor.h"

namespace tavrinox {

class MotionValue;

struct AnnotationIconButtonLook {
    DynamicColor foreground;
    DynamicColor background;
    std::optional<DynamicColor> outline;  // none: no outline (the accent look)
    double scale = 1;
};

struct AnnotationTextButtonLook {
    DynamicColor foreground;
    DynamicColor background;
    DynamicColor outline;
    double scale = 1;
};

struct AnnotationStripButtonLook {
    double opacity = 1;
    std::optional<DynamicColor> background;  // none: clear
};

AnnotationIconButtonLook annotationIconButtonLook(bool enabled, bool pressed, bool selected, bool primary,
                                                  bool destructive, bool reduceMotion);
AnnotationTextButtonLook annotationTextButtonLook(bool enabled, bool pressed, bool reduceMotion);
// The action bar's buttons in the material look.
AnnotationStripButtonLook annotationStripButtonLook(bool enabled, bool pressed);
// The action bar's buttons in the hover-fill look.
AnnotationStripButtonLook annotationActionHitAreaLook(bool enabled, bool hovering);

// A 32 x 32 icon button drawing a named symbol.
class AnnotationIconButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kSide = 32;
    static constexpr qreal kCornerRadius = 8;

    AnnotationIconButton(const QString& symbol, const QString& title, QWidget* parent = nullptr);

    void setSelected(bool selected);
    void setPrimary(bool primary);
    void setDestructive(bool destructive);
    bool isSelected() const { return selected_; }
    bool isPrimary() const { return primary_; }
    bool isDestructive() const { return destructive_; }
    const QString& symbol() const { return symbol_; }
    // The look the next paint draws.
    AnnotationIconButtonLook currentLook() const;

    QSize sizeHint() const override { return {kSide, kSide}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString symbol_;
    bool selected_ = false;
    bool primary_ = false;
    bool destructive_ = false;
    MotionValue* press_;
};

// A 34-point-high text button with an optional leading symbol; the label shrinks to 80 % before
// it is elided.
class AnnotationTextButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kHeight = 34;
    static constexpr int kHorizontalInset = 10;
    static constexpr qreal kCornerRadius = 8;

    AnnotationTextButton(const QString& symbol, const QString& text, QWidget* parent = nullptr);

    AnnotationTextButtonLook currentLook() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    qreal contentWidth() const;

    QString symbol_;
    MotionValue* press_;
};

} // namespace tavrinox
