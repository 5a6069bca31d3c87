#include "app/foundation/program/OrderlyShutdown.h"

#include "app/foundation/state/AppState.h"

namespace tavrinox {

OrderlyShutdown::OrderlyShutdown(AppState& state, std::chrono::milliseconds bound, QObject* parent)
    : QObject(parent), state_(state), bound_(bound)
{
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, &OrderlyShutdown::timeOut);
    connect(&state_, &AppState::unfinishedWorkChanged, this, &OrderlyShutdown::finishIfSettled);
}

void OrderlyShutdown::request(const QString& reason)
{
    if (quitting_) {
        return;
    }
    DebugLogStore& log = state_.debugLogStore();
    if (waiting_) {
        log.log(DebugLogLevel::warning, QStringLiteral("Quit without waiting for captures"),
                {{QStringLiteral("reason"), reason},
                 {QStringLiteral("outputs"), state_.runningCaptureOutputs().join(QLatin1Char(','))},
                 {QStringLiteral("notifications"), QString::number(state_.notificationsInFlight())}});
        endWithoutWaiting();
        return;
    }
    log.log(DebugLogLevel::info, QStringLiteral("Quit requested"), {{QStringLiteral("reason"), reason}});
    // A capture that waits for the user would only vanish under the user's hands later.
    state_.endCapturesAwaitingTheUser();
    if (!hasUnfinishedWork()) {
        quit();
        return;
    }
    waiting_ = true;
    waited_.start();
    log.log(DebugLogLevel::info, QStringLiteral("Waiting for captures before quitting"),
            {{QStringLiteral("outputs"), state_.runningCaptureOutputs().join(QLatin1Char(','))},
             {QStringLiteral("notifications"), QString::number(state_.notificationsInFlight())},
             {QStringLiteral("boundMs"), QString::number(bound_.count())}});
    deadline_.start(bound_);
}

bool OrderlyShutdown::hasUnfinishedWork() const
{
    return !state_.runningCaptureOutputs().isEmpty() || state_.notificationsInFlight() > 0;
}

void OrderlyShutdown::finishIfSettled()
{
    if (!waiting_ || quitting_ || hasUnfinishedWork()) {
        return;
    }
    state_.debugLogStore().log(DebugLogLevel::info, QStringLiteral("Captures finished before quitting"),
                               {{QStringLiteral("waitedMs"), QString::number(waited_.elapsed())}});
    quit();
}

void OrderlyShutdown::timeOut()
{
    if (quitting_) {
        return;
    }
    state_.debugLogStore().log(DebugLogLevel::warning, QStringLiteral("Quitting before captures finished"),
                               {{QStringLiteral("outputs"), state_.runningCaptureOutputs().join(QLatin1Char(','))},
                                {QStringLiteral("notifications"), QString::number(state_.notificationsInFlight())},
                                {QStringLiteral("waitedMs"), QString::number(waited_.elapsed())}});
    endWithoutWaiting();
}

void OrderlyShutdown::endWithoutWaiting()
{
    DebugLogStore& log = state_.debugLogStore();
    for (const SaveInProgress::Settlement& save : state_.settleCaptureSavesAtQuit()) {
        if (save.keptPath) {
            log.log(DebugLogLevel::info, QStringLiteral("Capture kept before quitting"),
                    {{QStringLiteral("path"), *save.keptPath}});
            continue;
        }
        LogMetadata metadata{{QStringLiteral("file"), save.fileName},
                             {QStringLiteral("folder"), save.folder},
                             {QStringLiteral("step"), rawValue(save.step)}};
        if (!save.error.isEmpty()) {
            metadata.insert(QStringLiteral("error"), save.error);
        }
        log.log(DebugLogLevel::warning, QStringLiteral("Capture not saved before quitting"), metadata);
    }
    if (state_.runningCaptureOutputs().isEmpty()) {
        quit();
        return;
    }
    quitting_ = true;
    waiting_ = false;
    deadline_.stop();
    emit mustExitAtOnce();
}

void OrderlyShutdown::quit()
{
    quitting_ = true;
    waiting_ = false;
    deadline_.stop();
    emit readyToQuit();
}

} // namespace tavrinox
