#pragma once

// A ready-made button for one privacy pane: it shows whether the permission is granted,
// refreshes that when it appears and whenever the application becomes active again, and when
// pressed either asks the desktop for the permission (panes with a prompt of their own) or
// starts the guidance for the pane. What "granted" means and where the guidance goes are given
// by the caller, so the button works over any status source and any guidance.

#include <QAbstractButton>
#include <QPoint>
#include <QRect>
#include <QStringList>

#include <QPainter>

#include <functional>
#include <optional>

#include "app/foundation/localization/AppLanguage.h"
#include "app/permissions/PermissionFlowButtonState.h"

namespace tavrinox {

class PermissionFlowButton : public QAbstractButton {
    Q_OBJECT
public:
    using Authorization = PermissionFlowButtonState::Authorization;

    // A pane whose permission the desktop grants through its own prompt.
    struct SystemPrompt {
        // The current answer; none while the user was never asked.
        std::function<std::optional<Authorization>()> read;
        // Asks the user; the answer may arrive on any thread.
        std::function<void(std::function<void(Authorization)> answer)> request;
    };

    struct Hooks {
        // The pane's status; none when no status source knows the pane (shown as "Open").
        std::function<std::optional<Authorization>()> status;
        // Opens the pane's guidance; the source frame (global coordinates) is where a floating
        // panel flies in from, none to open the pane alone.
        std::function<void(const QString& pane, const QStringList& suggestedApplications,
                           std::optional<QRect> sourceFrame)>
            openGuidance;
        std::function<AppLanguage()> language;
        // The pointer in global coordinates; QCursor::pos() when not given.
        std::function<QPoint()> mouseLocation;
        std::optional<SystemPrompt> systemPrompt;
        // Draws the whole label in place of the symbol and title.
        std::function<void(QPainter&, const QRect&, const PermissionFlowButtonState&)> customLabel;
    };

    PermissionFlowButton(QString pane, QStringList suggestedApplications, Hooks hooks,
                         std::optional<QString> title = std::nullopt, QWidget* parent = nullptr);

    const PermissionFlowButtonState& buttonState() const { return state_; }
    const QString& pane() const { return pane_; }
    // The title as drawn now.
    QString currentTitle() const;
    QColor currentSymbolColor() const;

    // Reads the pane's status again.
    void refresh();

    QSize sizeHint() const override;

signals:
    void buttonStateChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void press();
    void setButtonState(const PermissionFlowButtonState& state);
    void showAnswerAndOpen(Authorization authorization);

    QString pane_;
    QStringList suggestedApplications_;
    Hooks hooks_;
    std::optional<QString> title_;
    PermissionFlowButtonState state_ = PermissionFlowButtonState::standard(Authorization::checking);
};

} // namespace tavrinox
