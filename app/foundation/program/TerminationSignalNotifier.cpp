/*
 * Turns SIGTERM into a Qt signal by way of a pipe. The process-wide signalPipe holds the write end
 * for the handler, and -1 means that no instance has claimed it. The socket notifier then runs
 * drain() in the event loop.
 */
#include "app/foundation/program/TerminationSignalNotifier.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace tavrinox {

namespace {

static_assert(std::atomic<int>::is_always_lock_free, "read inside a signal handler");
std::atomic<int> signalPipe{-1};

extern "C" void onTerminationSignal(int)
{
    // The interrupted code may be about to read errno, which write() can change.
    const int savedErrno = errno;
    const int fd = signalPipe.load(std::memory_order_relaxed);
    if (fd >= 0) {
        const char byte = 1;
        // A full pipe drops the byte: enough requests are already waiting.
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = savedErrno;
}

} // namespace

TerminationSignalNotifier::TerminationSignalNotifier(QObject* parent) : QObject(parent)
{
    int fds[2];
    // Non-blocking mode keeps the handler from hanging on a full pipe and lets the loop in drain()
    // end once the pipe is empty.
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    readEnd_.reset(fds[0]);
    writeEnd_.reset(fds[1]);
    int expected = -1;
    if (!signalPipe.compare_exchange_strong(expected, writeEnd_.get())) {
        return;  // another instance owns the signal
    }
    notifier_ = std::make_unique<QSocketNotifier>(readEnd_.get(), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &TerminationSignalNotifier::drain);

    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    if (::sigaction(SIGTERM, &action, &previous_) != 0) {
        signalPipe.store(-1);
        notifier_.reset();
        return;
    }
    installed_ = true;
}

TerminationSignalNotifier::~TerminationSignalNotifier()
{
    if (!installed_) {
        return;
    }
    ::sigaction(SIGTERM, &previous_, nullptr);
    // Cleared before the members close the pipe; a later instance can claim it only once it is -1
    // again.
    signalPipe.store(-1);
    notifier_.reset();
}

void TerminationSignalNotifier::drain()
{
    char bytes[16];
    ssize_t count = 0;
    int received = 0;
    while ((count = ::read(readEnd_.get(), bytes, sizeof bytes)) > 0) {
        received += int(count);
    }
    // Twenty waiting bytes are read as 16 and 4, then emitted as twenty requests.
    for (int i = 0; i < received; ++i) {
        emit terminationRequested();
    }
}

} // namespace tavrinox
