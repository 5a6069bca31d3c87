#pragma once

// Files in the shapes that once stopped the program when it read them: a FIFO that no writer ever
// opens (the open waits for ever) and a link to a device without end.

#include <QFile>
#include <QString>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrinox::test {

inline bool makeFifo(const QString& path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }

inline bool linkToDevZero(const QString& path) { return QFile::link(QStringLiteral("/dev/zero"), path); }

// Runs `read` on a thread of its own and waits for it until the deadline. A read still blocked
// then in the open of the FIFO at `fifo` is let go (a writer opens and closes it), so a failing
// test ends too; the answer is whether the read finished by itself.
template <typename Read>
bool finishesWithoutBlocking(const QString& fifo, Read read,
                             std::chrono::milliseconds deadline = std::chrono::seconds(10))
{
    std::future<void> reading = std::async(std::launch::async, std::move(read));
    if (reading.wait_for(deadline) == std::future_status::ready) {
        reading.get();
        return true;
    }
    // A reader waiting in open() counts as one, so this open succeeds and wakes it; the close
    // then gives it an empty file.
    const int writer = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (writer >= 0) {
        ::close(writer);
    }
    reading.wait();
    return false;
}

} // namespace tavrinox::test
