#pragma once

// The one look of every question and alert the program asks: a sheet drawn with the design's
// tokens (page background, a symbol, a title and message that wrap rather than cut, an optional
// detail such as an error's description) with its buttons along the bottom edge. Over a window it
// is modal to that window and centred on it, following it when it moves; without one it is a window of its own in the middle
// of the screen. Escape answers like the cancel button; Enter presses the default button. Any
// answer closes it, and `clickedButton()` tells which (none after Escape or a close).

#include <QDialog>
#include <QList>

#include "app/foundation/design/TavrinoxColor.h"

class QAbstractButton;
class QHBoxLayout;
class QVBoxLayout;

namespace tavrinox {

class TokenLabel;

class DesignedAlertSheet : public QDialog {
    Q_OBJECT
public:
    // At least this wide, wider (up to kMaximumWidth) where the buttons' labels need it.
    static constexpr int kWidth = 420;
    static constexpr int kMaximumWidth = 560;

    // cancel: a secondary button that rejects; alternative: a secondary button that answers;
    // action: the primary button; destructive: a secondary button whose label is drawn in the
    // danger colour.
    enum class Role { cancel, alternative, action, destructive };

    DesignedAlertSheet(const QString& title, const QString& message, QWidget* parent = nullptr);

    // Shown below the message in a smaller, selectable text; empty hides it.
    void setDetail(const QString& detail);
    // The symbol beside the title (default "exclamationmark.triangle" in the warning colour).
    void setSymbol(const QString& systemImage, DynamicColor color);

    // Buttons line up at the trailing edge in the order they are added.
    QAbstractButton* addButton(const QString& title, Role role, const QString& objectName = {});
    void setDefaultButton(QAbstractButton* button);

    QString title() const;
    QString message() const;
    QString detail() const;
    QList<QAbstractButton*> buttons() const { return buttons_; }
    QAbstractButton* clickedButton() const { return clicked_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitSize();
    void centreOnOwner();

    class SymbolView;
    SymbolView* symbol_;
    TokenLabel* title_;
    TokenLabel* message_;
    TokenLabel* detail_;
    QHBoxLayout* buttonRow_;
    QList<QAbstractButton*> buttons_;
    QAbstractButton* default_ = nullptr;
    QAbstractButton* clicked_ = nullptr;
};

} // namespace tavrinox
