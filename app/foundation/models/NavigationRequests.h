#pragma once

// Requests to show a section of the main window's sidebar ("about", "general", "dashboard", ...):
// the help command, the end of the setup. The main window's content follows them.

#include <QObject>
#include <QString>

namespace tavrinox {

class NavigationRequests : public QObject {
    Q_OBJECT
public:
    explicit NavigationRequests(QObject* parent = nullptr) : QObject(parent) {}

public slots:
    void showSection(const QString& section) { emit sectionRequested(section); }

signals:
    void sectionRequested(const QString& section);
};

} // namespace tavrinox
