#pragma once

// Gives the memory of finished captures back once the program is idle again. Buffers that make
// the next capture fast (pooled grab buffers, the backing stores of hidden reused panels, the
// allocator's free pages) are kept while captures follow each other, and released a short while
// after the last capture, picker or pinned panel let go of its pixels. Each release touches only
// what nothing uses; the timer restarts with every new end, so a burst of captures stays warm.
// GUI thread only.

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <vector>

namespace tavrinox {

class IdleMemoryRelease : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDefaultDelay{2000};

    explicit IdleMemoryRelease(std::chrono::milliseconds delay = kDefaultDelay, QObject* parent = nullptr);

    // Runs with every release, in the order added, before the allocator gives back its free pages.
    void addRelease(std::function<void()> release);
    // (Re)starts the wait; the release runs once the program stayed idle for the delay.
    void schedule();
    bool isScheduled() const { return timer_.isActive(); }
    void releaseNow();

private:
    QTimer timer_;
    std::vector<std::function<void()>> releases_;
};

// Returns the allocator's free pages to the system (the middle of the heap too).
void returnFreeHeapMemory();
// Once at start, before any thread: one allocator arena for every thread. glibc gives other
// threads arenas of their own whose free top (where a freed frame lands) a trim never returns;
// with one arena the idle trim reaches every freed buffer.
void useOneAllocatorArena();

} // namespace tavrinox
