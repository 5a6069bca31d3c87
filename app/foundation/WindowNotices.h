#pragma once

// The notices waiting for the main window, oldest first, as a published model: the program adds
// them, the window takes each once to tell it in a sheet. GUI thread.

#include <QList>
#include <QObject>

#include <optional>

#include "app/foundation/WindowNotice.h"

namespace tavrinox {

class WindowNotices : public QObject {
    Q_OBJECT
    Q_PROPERTY(int pendingCount READ pendingCount NOTIFY pendingCountChanged)
public:
    using QObject::QObject;

    int pendingCount() const { return int(pending_.size()); }
    // The oldest notice not told yet, taken off the list: each is told once. None: nothing left.
    std::optional<WindowNotice> take();

public slots:
    void add(const tavrinox::WindowNotice& notice);

signals:
    // A notice waits (take).
    void added();
    void pendingCountChanged();

private:
    QList<WindowNotice> pending_;
};

} // namespace tavrinox
