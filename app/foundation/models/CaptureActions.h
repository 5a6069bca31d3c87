#pragma once

// The program actions a page starts from its own window: each call is a request signal that the
// program's composition joins to the action. A page holds this object, never the program.

#include <QObject>

#include "app/foundation/models/AppRecoveryAction.h"
#include "app/output/CaptureCleanup.h"

namespace tavrinox {

class CaptureActions : public QObject {
    Q_OBJECT
public:
    explicit CaptureActions(QObject* parent = nullptr) : QObject(parent) {}

public slots:
    void requestColorPicker() { emit colorPickerRequested(); }
    void openRecentCapture() { emit recentCaptureRequested(); }
    void performRecoveryAction(tavrinox::AppRecoveryAction action) { emit recoveryActionRequested(action); }
    // The outcome goes to the status line.
    void moveOldCapturesToTrash(tavrinox::CaptureCleanupPeriod period) { emit oldCapturesCleanupRequested(period); }
    // Stores the screenshot style with the presentation card switched.
    void setPresentationCardEnabled(bool enabled) { emit presentationCardChangeRequested(enabled); }

signals:
    void colorPickerRequested();
    void recentCaptureRequested();
    void recoveryActionRequested(tavrinox::AppRecoveryAction action);
    void oldCapturesCleanupRequested(tavrinox::CaptureCleanupPeriod period);
    void presentationCardChangeRequested(bool enabled);
};

} // namespace tavrinox
