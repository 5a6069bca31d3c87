#pragma once

// SIGTERM (logout, shutdown, `kill`) as a Qt signal on the GUI thread, so the program can end in
// order instead of at once. The handler only writes a byte into a pipe, which is safe inside a
// signal handler; a socket notifier reads it in the event loop. One instance per process; the
// previous handler comes back when it is destroyed.

#include "core/io/UniqueFd.h"

#include <QObject>

#include <csignal>
#include <memory>

class QSocketNotifier;

namespace tavrinox {

class TerminationSignalNotifier : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignalNotifier(QObject* parent = nullptr);
    ~TerminationSignalNotifier() override;

    // False when the pipe or the handler could not be set up (SIGTERM then ends the program at once).
    bool isInstalled() const { return installed_; }

signals:
    // Once per signal received.
    void terminationRequested();

private:
    void drain();

    UniqueFd readEnd_;
    UniqueFd writeEnd_;
    std::unique_ptr<QSocketNotifier> notifier_;
    struct sigaction previous_ {};
    bool installed_ = false;
};

} // namespace tavrinox
