#include "app/foundation/memory/IdleMemoryRelease.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tavrinox {

IdleMemoryRelease::IdleMemoryRelease(std::chrono::milliseconds delay, QObject* parent) : QObject(parent)
{
    timer_.setSingleShot(true);
    timer_.setInterval(delay);
    connect(&timer_, &QTimer::timeout, this, &IdleMemoryRelease::releaseNow);
}

void IdleMemoryRelease::addRelease(std::function<void()> release) { releases_.push_back(std::move(release)); }

void IdleMemoryRelease::schedule() { timer_.start(); }

void IdleMemoryRelease::releaseNow()
{
    timer_.stop();
    for (const auto& release : releases_) {
        release();
    }
    returnFreeHeapMemory();
}

void returnFreeHeapMemory()
{
#if defined(__GLIBC__)
    // glibc keeps freed image buffers in its arenas (the dynamic mmap threshold grows to 32 MiB,
    // so a 4K frame is a heap block); trimming hands every whole free page back.
    malloc_trim(0);
#endif
}

void useOneAllocatorArena()
{
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 1);
#endif
}

} // namespace tavrinox
