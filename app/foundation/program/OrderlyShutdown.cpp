/*
 * Ends the program once running outputs and notifications have settled, or when a time bound or a
 * second request cuts the wait short. request() either quits at once or starts waiting; change
 * signals then lead to finishIfSettled and the deadline to timeOut. waiting_ and quitting_ hold
 * the stage, and the end is announced by one of two signals, for an orderly or an immediate exit.
 */
#include "app/foundation/program/OrderlyShutdown.h"

#include "app/capture/flow/CaptureFlowController.h"
#include "app/foundation/DebugLogStore.h"
#include "app/output/CaptureOutputPipeline.h"
#include "app/permissions/PermissionStatusController.h"

namespace tavrinox {

OrderlyShutdown::OrderlyShutdown(Sources sources, std::chrono::milliseconds bound, QObject* parent)
    : QObject(parent), sources_(sources), bound_(bound)
{
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, &OrderlyShutdown::timeOut);
    // Both signals lead to the same check, which looks at outputs and notifications together, so
    // it does not matter which settles last.
    connect(&sources_.captures, &CaptureFlowController::unfinishedWorkChanged, this,
            &OrderlyShutdown::finishIfSettled);
    connect(&sources_.notifications, &PermissionStatusController::deliveriesInFlightChanged, this,
            &OrderlyShutdown::finishIfSettled);
}

QStringList OrderlyShutdown::runningOutputs() const { return sources_.captures.runningCaptureOutputs(); }

int OrderlyShutdown::notificationsInFlight() const { return sources_.notifications.deliveriesInFlight(); }

void OrderlyShutdown::request(const QString& reason)
{
    if (quitting_) {
        return;
    }
    DebugLogStore& log = sources_.log;
    // A second request during the wait means not waiting any longer: saves are settled now instead
    // of at the deadline.
    if (waiting_) {
        log.log(DebugLogLevel::warning, QStringLiteral("Quit without waiting for captures"),
                {{QStringLiteral("reason"), reason},
                 {QStringLiteral("outputs"), runningOutputs().join(QLatin1Char(','))},
                 {QStringLiteral("notifications"), QString::number(notificationsInFlight())}});
        endWithoutWaiting();
        return;
    }
    log.log(DebugLogLevel::info, QStringLiteral("Quit requested"), {{QStringLiteral("reason"), reason}});
    // A capture that waits for the user would only vanish under the user's hands later.
    sources_.captures.endCapturesAwaitingTheUser();
    if (!hasUnfinishedWork()) {
        quit();
        return;
    }
    // Set only after the waiting captures were ended, so a change signalled during that call is
    // ignored by finishIfSettled and the check above decides alone.
    waiting_ = true;
    waited_.start();
    log.log(DebugLogLevel::info, QStringLiteral("Waiting for captures before quitting"),
            {{QStringLiteral("outputs"), runningOutputs().join(QLatin1Char(','))},
             {QStringLiteral("notifications"), QString::number(notificationsInFlight())},
             {QStringLiteral("boundMs"), QString::number(bound_.count())}});
    deadline_.start(bound_);
}

bool OrderlyShutdown::hasUnfinishedWork() const
{
    // One kind is enough: no outputs and one notification in flight still counts as unfinished.
    return !runningOutputs().isEmpty() || notificationsInFlight() > 0;
}

void OrderlyShutdown::finishIfSettled()
{
    if (!waiting_ || quitting_ || hasUnfinishedWork()) {
        return;
    }
    sources_.log.log(DebugLogLevel::info, QStringLiteral("Captures finished before quitting"),
                               {{QStringLiteral("waitedMs"), QString::number(waited_.elapsed())}});
    quit();
}

void OrderlyShutdown::timeOut()
{
    if (quitting_) {
        return;
    }
    sources_.log.log(DebugLogLevel::warning, QStringLiteral("Quitting before captures finished"),
                               {{QStringLiteral("outputs"), runningOutputs().join(QLatin1Char(','))},
                                {QStringLiteral("notifications"), QString::number(notificationsInFlight())},
                                {QStringLiteral("waitedMs"), QString::number(waited_.elapsed())}});
    endWithoutWaiting();
}

void OrderlyShutdown::endWithoutWaiting()
{
    DebugLogStore& log = sources_.log;
    // Each save is settled before the program ends, and its outcome is logged as a kept path or as
    // the step it had reached.
    for (const SaveInProgress::Settlement& save : sources_.outputs.settleSavesAtQuit()) {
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
    // Only outputs are asked about here, so a notification still in flight does not lead to the
    // immediate exit.
    if (runningOutputs().isEmpty()) {
        quit();
        return;
    }
    // The state is closed before the signal, as in quit(), because the receiver may end the
    // process inside the emit.
    quitting_ = true;
    waiting_ = false;
    deadline_.stop();
    emit mustExitAtOnce();
}

void OrderlyShutdown::quit()
{
    quitting_ = true;
    waiting_ = false;
    // Stopped so the deadline cannot fire while the event loop winds down.
    deadline_.stop();
    emit readyToQuit();
}

} // namespace tavrinox
