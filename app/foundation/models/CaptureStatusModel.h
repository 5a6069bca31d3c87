#pragma once

// What the program tells of its last action: the status line, and the one-click recovery offered
// next to it while something failed. Written by the program; the dashboard, the Diagnostics page
// and the tray follow it through the change signals.

#include <QObject>
#include <QString>

#include <optional>

#include "app/foundation/models/AppRecoveryAction.h"

namespace tavrinox {

class CaptureStatusModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString lastStatus READ lastStatus WRITE setLastStatus NOTIFY lastStatusChanged)
    Q_PROPERTY(std::optional<tavrinox::AppRecoveryAction> pendingRecoveryAction READ pendingRecoveryAction WRITE
                   setPendingRecoveryAction NOTIFY pendingRecoveryActionChanged)
public:
    explicit CaptureStatusModel(QObject* parent = nullptr) : QObject(parent) {}

    const QString& lastStatus() const { return lastStatus_; }
    void setLastStatus(const QString& status);
    std::optional<AppRecoveryAction> pendingRecoveryAction() const { return pendingRecoveryAction_; }
    void setPendingRecoveryAction(std::optional<AppRecoveryAction> action);

signals:
    void lastStatusChanged();
    void pendingRecoveryActionChanged();

private:
    QString lastStatus_;
    std::optional<AppRecoveryAction> pendingRecoveryAction_;
};

} // namespace tavrinox
