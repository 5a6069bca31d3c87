/*
 * Times named intervals on one clock and passes each finished one to the Qt logging category and
 * to an attached debug log store. beginInterval() hands the caller a state holding the start time,
 * and endInterval() needs that state back, so the signposter keeps no list of open intervals. The
 * pointer to the attached store is shared under a mutex, while the store is written to on its own
 * thread.
 */
#include "app/foundation/PerformanceSignposts.h"

#include "app/foundation/DebugLogStore.h"

#include <QMetaObject>
#include <QMutex>
#include <QPointer>
#include <QThread>

#include <atomic>

namespace tavrinox {

Q_LOGGING_CATEGORY(lcPerformance, "tavrinox.performance", QtInfoMsg)

namespace {

std::atomic<bool> built{false};
std::atomic<std::uint64_t> nextID{1};

QMutex storeMutex;
QPointer<DebugLogStore> attachedStore;

void recordInLog(const QString& name, SignpostID id, std::int64_t nanoseconds)
{
    QPointer<DebugLogStore> store;
    {
        QMutexLocker lock(&storeMutex);
        // Only the copy of the pointer is made under the lock, so it is not held while the entry
        // is written.
        store = attachedStore;
    }
    if (!store) {
        return;
    }
    const LogMetadata metadata{
        {QStringLiteral("interval"), name},
        {QStringLiteral("signpostID"), QString::number(id.value)},
        {QStringLiteral("durationMs"), QString::number(double(nanoseconds) / 1e6, 'f', 3)},
    };
    auto write = [store, metadata] {
        // A queued call may run after the store is gone; the QPointer is then null and the
        // interval is dropped.
        if (store) {
            store->log(DebugLogLevel::info, QStringLiteral("Performance interval"), metadata);
        }
    };
    if (QThread::currentThread() == store->thread()) {
        write();
    } else {
        QMetaObject::invokeMethod(store, write, Qt::QueuedConnection);
    }
}

} // namespace

PerformanceSignposter::PerformanceSignposter()
{
    clock_.start();
    built.store(true);
}

PerformanceSignposter& performanceSignposter()
{
    static PerformanceSignposter signposter;  // thread-safe one-time initialisation
    return signposter;
}

bool isPerformanceSignposterBuilt() { return built.load(); }

void PerformanceSignposter::attachDebugLogStore(DebugLogStore* store)
{
    QMutexLocker lock(&storeMutex);
    attachedStore = store;
}

// Counting starts at 1, which keeps new identifiers apart from the default 0.
SignpostID PerformanceSignposter::makeSignpostID() { return SignpostID{nextID.fetch_add(1)}; }

SignpostIntervalState PerformanceSignposter::beginInterval(const QString& name, SignpostID id)
{
    qCDebug(lcPerformance).noquote() << "begin" << name << id.value;
    return SignpostIntervalState{name, id, clock_.nsecsElapsed()};
}

std::int64_t PerformanceSignposter::endInterval(const QString& name, const SignpostIntervalState& state)
{
    const std::int64_t duration = clock_.nsecsElapsed() - state.startNanoseconds;
    qCDebug(lcPerformance).noquote() << "end" << name << state.id.value << double(duration) / 1e6 << "ms";
    recordInLog(name, state.id, duration);
    return duration;
}

} // namespace tavrinox
