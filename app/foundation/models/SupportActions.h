#pragma once

// The support actions of the Diagnostics and About pages: each call is a request signal that the
// program's composition joins to the action.

#include <QObject>

namespace tavrinox {

class SupportActions : public QObject {
    Q_OBJECT
public:
    explicit SupportActions(QObject* parent = nullptr) : QObject(parent) {}

public slots:
    // Stores the switch and says so on the status line; off also clears the log.
    void setDebugMode(bool enabled) { emit debugModeChangeRequested(enabled); }
    void revealDebugLog() { emit debugLogRevealRequested(); }
    void copyDebugReport() { emit debugReportCopyRequested(); }

signals:
    void debugModeChangeRequested(bool enabled);
    void debugLogRevealRequested();
    void debugReportCopyRequested();
};

} // namespace tavrinox
