#pragma once

// The setting rows of the pages: an info row, a row with a switch and a row with a pull-down
// menu. All start with the icon badge, then a title over a wrapping detail, then the trailing part.

#include <QAbstractButton>
#include <QWidget>

#include <functional>

#include "app/foundation/design/TavrinoxColor.h"
#include "app/ui/components/Binding.h"

class QMenu;

namespace tavrinox {

class DesignedIcon;
class MotionValue;
class TokenLabel;

class DesignedRowBase : public QWidget {
public:
    DesignedIcon* icon() const { return icon_; }
    TokenLabel* titleLabel() const { return title_; }

protected:
    DesignedRowBase(const QString& title, const QString& systemImage, int textSpacing, int minimumHeight,
                    QWidget* detail, QWidget* trailing, QWidget* parent);

private:
    DesignedIcon* icon_;
    TokenLabel* title_;
};

class DesignedInfoRow : public DesignedRowBase {
public:
    DesignedInfoRow(const QString& title, const QString& detail, const QString& systemImage, QWidget* parent = nullptr);
    TokenLabel* detailLabel() const { return detail_; }

private:
    DesignedInfoRow(const QString& title, TokenLabel* detail, const QString& systemImage, QWidget* parent);
    TokenLabel* detail_;
};

// Word-wrapped text that cross-fades from its old wording to a new one.
class CrossFadeText : public QWidget {
public:
    CrossFadeText(const QString& text, const QFont& font, DynamicColor color, QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    // Fades in the new text with the standard motion (at once under reduce motion).
    void setText(const QString& text);
    bool isFading() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QString previous_;
    DynamicColor color_;
    MotionValue* fade_;
};

// The switch of a toggle row: a pill with a sliding knob, tinted with the accent fill when on.
class TavrinoxSwitch : public QAbstractButton {
public:
    explicit TavrinoxSwitch(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {34, 20}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void checkStateSet() override;
    void nextCheckState() override;

private:
    MotionValue* knob_;
};

class DesignedToggleRow : public DesignedRowBase {
public:
    DesignedToggleRow(const QString& title, const QString& detail, const QString& systemImage, Binding<bool> isOn,
                      QWidget* parent = nullptr);

    TavrinoxSwitch* toggle() const { return switch_; }
    CrossFadeText* detailText() const { return detail_; }
    bool isHovered() const { return isHovered_; }
    // The hover fill's current strength, 0 to 1.
    qreal hoverProgress() const;
    // Re-reads the binding; a new detail given with a changed value cross-fades in.
    void refresh(const QString& detail);
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    DesignedToggleRow(const QString& title, CrossFadeText* detail, const QString& systemImage, Binding<bool> isOn,
                      TavrinoxSwitch* toggle, QWidget* parent);
    void setHovered(bool hovered);

    CrossFadeText* detail_;
    Binding<bool> isOn_;
    TavrinoxSwitch* switch_;
    bool isHovered_ = false;
    MotionValue* hover_;
};

// The pull-down of a menu row: the value, right-aligned in at least 96 px, and a small indicator.
class MenuValueButton : public QAbstractButton {
public:
    MenuValueButton(const QString& value, std::function<void(QMenu&)> menuContent, QWidget* parent = nullptr);
    static constexpr int kMinimumValueWidth = 96;
    static constexpr int kIndicatorWidth = 14;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    // Fills a fresh menu with the page's items (shown on click).
    void fillMenu(QMenu& menu) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void(QMenu&)> menuContent_;
};

class DesignedMenuRow : public DesignedRowBase {
public:
    DesignedMenuRow(const QString& title, const QString& detail, const QString& value, const QString& systemImage,
                    DynamicColor detailColor, std::function<void(QMenu&)> menuContent, QWidget* parent = nullptr);

    MenuValueButton* menuButton() const { return button_; }
    TokenLabel* detailLabel() const { return detail_; }

private:
    DesignedMenuRow(const QString& title, TokenLabel* detail, MenuValueButton* button, const QString& systemImage,
                    QWidget* parent);
    TokenLabel* detail_;
    MenuValueButton* button_;
};

} // namespace tavrinox
