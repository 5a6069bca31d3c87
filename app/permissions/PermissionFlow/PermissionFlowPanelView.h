#pragma once

// The content of the floating drop panel: an animated arrow pointing up at the settings list,
// the instruction to drag this program there, a button that brings the pane back when the
// settings program is not in front, a close button, a notice when the settings cannot help
// here, and the card of the program. No Linux settings program keeps a list that programs are
// dragged into, so for a pane the panel says what grants the permission instead, without the
// arrow and the card. Follows the controller's published values.

#include <QWidget>

#include <optional>

class QLabel;
class QToolButton;
class QVariantAnimation;

namespace tavrinox {

class AppDragCard;
class PermissionFlowController;

// The arrow: wiggles (±12°, 0.22 s) while idle and pulses (0.88 to 1.18, 0.68 s) while the
// user drags; still under reduce motion.
class HeaderDirectionIcon : public QWidget {
    Q_OBJECT
public:
    explicit HeaderDirectionIcon(QWidget* parent = nullptr);
    void setDragging(bool dragging);
    bool isDragging() const { return dragging_; }
    // The current pose, for tests: degrees, vertical offset, scale.
    double rotation() const;
    double verticalOffset() const;
    double scale() const;

    QSize sizeHint() const override { return {22, 22}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void restartAnimation();

    bool dragging_ = false;
    QVariantAnimation* animation_ = nullptr;
};

// The title with its two names in bold: "**" pairs become bold; unbalanced pairs leave the
// text plain, asterisks included. Returns rich text when it parsed.
std::optional<QString> inlineBoldMarkup(const QString& text);

class PermissionFlowPanelView : public QWidget {
    Q_OBJECT
public:
    explicit PermissionFlowPanelView(PermissionFlowController& controller, QWidget* parent = nullptr);

    // The instruction as formatted (before bold markup): for a pane, what grants it on this
    // platform; without one, the instruction to drag the program into the list.
    QString titleText() const;
    // A pane is shown: its grant note replaces the arrow, the instruction and the card.
    bool showsGrantNote() const;
    QLabel* titleLabel() const { return title_; }
    QLabel* noticeLabel() const { return notice_; }
    QToolButton* settingsButton() const { return gear_; }
    QToolButton* closeButton() const { return close_; }
    AppDragCard* card() const { return card_; }
    HeaderDirectionIcon* directionIcon() const { return icon_; }

    // The card's drag begins (true) or ends (false).
    void handleDragStateChange(bool dragging);
    void setLocaleIdentifier(const std::optional<QString>& identifier);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void refreshSymbols();
    std::optional<QString> locale() const;

    PermissionFlowController* controller_;
    std::optional<QString> localeIdentifier_;
    HeaderDirectionIcon* icon_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* notice_ = nullptr;
    QToolButton* gear_ = nullptr;
    QToolButton* close_ = nullptr;
    AppDragCard* card_ = nullptr;
};

} // namespace tavrinox
