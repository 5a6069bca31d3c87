#pragma once

// A ready-made button for one privacy pane: it shows whether the permission is granted,
// refreshes that when it appears and whenever the application becomes active again, and when
// pressed either asks the desktop for the permission (panes with a prompt of their own) or asks
// for the pane's guidance through its signal. What "granted" means is given by the caller's
// status source, and whoever listens opens the guidance, so the button works over any of them.

#include <QAbstractButton>
#include <QPoint>
#include <QRect>
#include <QStringList>

#include <QPainter>

#include <functional>
#include <memory>
#include <optional>

#include "app/foundation/localization/AppLanguage.h"
#include "app/permissions/PermissionFlowButtonState.h"

namespace tavrinox {

class AppSettings;

class PermissionFlowButton : public QAbstractButton {
    Q_OBJECT
public:
    using Authorization = PermissionFlowButtonState::Authorization;

    // What the button reads of its pane, on its own thread; only requestPrompt asks the user.
    class StatusSource {
    public:
        virtual ~StatusSource() = default;
        // The pane's status; none when no status source knows the pane (shown as "Open").
        virtual std::optional<Authorization> status() const = 0;
        // True for a pane whose permission the desktop grants through its own prompt.
        virtual bool hasSystemPrompt() const { return false; }
        // The prompt's current answer; none while the user was never asked.
        virtual std::optional<Authorization> promptAnswer() const { return std::nullopt; }
        // Asks the user; `answer` is called once, possibly on another thread.
        virtual void requestPrompt(std::function<void(Authorization)> answer) const { (void)answer; }
    };

    // `source` none: no status source knows the pane. Titles follow the interface language of
    // `settings`, which must outlive the button.
    PermissionFlowButton(QString pane, QStringList suggestedApplications, std::shared_ptr<const StatusSource> source,
                         const AppSettings& settings, std::optional<QString> title = std::nullopt,
                         QWidget* parent = nullptr);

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
    // Open the pane's guidance; `sourceFrame` (global coordinates) is where a floating panel
    // flies in from, none to open the pane alone.
    void guidanceRequested(const QString& pane, const QStringList& suggestedApplications,
                           const std::optional<QRect>& sourceFrame);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // The pointer in global coordinates.
    virtual QPoint pointerPosition() const;
    // The label inside `rect`: the state's symbol and the title.
    virtual void paintLabel(QPainter& painter, const QRect& rect);

private:
    void press();
    void setButtonState(const PermissionFlowButtonState& state);
    void showAnswerAndOpen(Authorization authorization);

    QString pane_;
    QStringList suggestedApplications_;
    std::shared_ptr<const StatusSource> source_;
    const AppSettings& settings_;
    std::optional<QString> title_;
    PermissionFlowButtonState state_ = PermissionFlowButtonState::standard(Authorization::checking);
};

} // namespace tavrinox
