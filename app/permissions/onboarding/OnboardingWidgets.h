#pragma once

// The small drawn pieces of the setup window: a symbol, the centred icon-and-text row of the
// step bodies, the keyboard picture of the shortcut step, a step dot of the footer rail and the
// plain text buttons ("Back", "Not now").

#include <QAbstractButton>
#include <QList>
#include <QWidget>

#include "app/foundation/design/TavrinoxColor.h"
#include "app/permissions/onboarding/OnboardingShortcutText.h"

namespace tavrinox {

class MotionValue;
class TokenLabel;

// One symbol of the symbol table at a point size, centred in the widget.
class SymbolView : public QWidget {
public:
    SymbolView(const QString& systemImage, qreal pointSize, QFont::Weight weight, DynamicColor color,
               QWidget* parent = nullptr);

    const QString& systemImage() const { return systemImage_; }
    QColor currentColor() const { return color_.resolve(this); }
    void setSymbol(const QString& systemImage, DynamicColor color);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString systemImage_;
    qreal pointSize_;
    QFont::Weight weight_;
    DynamicColor color_;
};

// Symbol and text side by side, centred, 13 px medium in the primary text colour; the text
// wraps. Read by screen readers as the text alone.
class OnboardingInfoRow : public QWidget {
public:
    OnboardingInfoRow(const QString& text, const QString& systemImage, QWidget* parent = nullptr);
    TokenLabel* textLabel() const { return text_; }

private:
    TokenLabel* text_;
};

// The key caps of the shortcut, drawn side by side; all sink and rise together with the shared
// key-press value (0 at rest, 1 pressed).
class KeyboardVisual : public QWidget {
public:
    static constexpr int kCapHeight = 58;
    static constexpr int kSpacing = 6;
    static constexpr qreal kPressedScale = 0.94;
    // Room left and right of a label, so a name never fills its cap edge to edge.
    static constexpr int kLabelPadding = 14;

    // The label's font on the caps.
    static QFont labelFont();
    // The key's design width, widened for its label and padding.
    static qreal capWidth(const ShortcutVisualKey& key);

    KeyboardVisual(QList<ShortcutVisualKey> keys, MotionValue& press, QWidget* parent = nullptr);

    const QList<ShortcutVisualKey>& keys() const { return keys_; }
    void setKeys(QList<ShortcutVisualKey> keys);
    // The caps' scale as drawn now.
    qreal currentScale() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<ShortcutVisualKey> keys_;
    MotionValue& press_;
};

// A dot of the step rail in a 22 × 22 clickable square: 7 px accent for the current step, 6 px
// secondary text colour otherwise; a disabled (locked) dot is drawn at 0.65 opacity.
class StepDot : public QAbstractButton {
public:
    static constexpr int kSide = 22;

    explicit StepDot(QWidget* parent = nullptr);

    void setCurrent(bool current);
    bool isCurrent() const { return current_; }
    qreal currentOpacity() const { return isEnabled() ? 1.0 : 0.65; }
    QSize sizeHint() const override { return {kSide, kSide}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool current_ = false;
};

// Text only, in the secondary colour; `hidden` keeps its place but draws nothing.
class PlainTextButton : public QAbstractButton {
public:
    PlainTextButton(const QString& text, QSize minimum, QWidget* parent = nullptr);

    void setInvisible(bool invisible);
    bool isInvisible() const { return invisible_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize minimum_;
    bool invisible_ = false;
};

// The rounded card the step body sits on (card background, radius 8, border-coloured outline).
class StepPanel : public QWidget {
public:
    explicit StepPanel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tavrinox
