/*
 * Keeps track of the last application in front that belongs to another process, and gives it the
 * focus back on request. Activation signals and direct queries both pass through one filter into a
 * single stored record, which serves when the program's own window is in front. Restoring asks for
 * activation once and then polls, because the front application is only known by asking the
 * workspace again.
 */
#include "app/capture/FrontmostApplicationRestorer.h"

#include "app/foundation/concurrency/TaskCancellation.h"

#include <QPointer>

namespace tavrinox {

FrontmostApplicationRestorer::FrontmostApplicationRestorer(ApplicationWorkspace& workspace, QObject* parent)
    : QObject(parent), workspace_(workspace)
{
}

void FrontmostApplicationRestorer::start()
{
    if (started_) {
        return;
    }
    // Set before connecting, so a second call cannot add a second connection that records each
    // activation twice.
    started_ = true;
    // Recorded in a later turn of the GUI event loop, and only while this restorer exists.
    workspaceActivationObserver_ =
        connect(&workspace_, &ApplicationWorkspace::applicationActivated, this,
                [this](const RunningApplication& application) { record(application); }, Qt::QueuedConnection);
    // The connection delivers later activations only, so the application already in front has to
    // be read here.
    if (const auto frontmost = workspace_.frontmostApplication()) {
        record(*frontmost);
    }
}

void FrontmostApplicationRestorer::record(const RunningApplication& application)
{
    // A rejected application leaves the earlier record in place: opening one of the program's own
    // windows does not erase where to return. Delivery is queued, so the application may have
    // ended by now.
    if (application.processIdentifier == workspace_.currentProcessIdentifier() || workspace_.isTerminated(application)) {
        return;
    }
    lastExternalFrontmostApplication_ = application;
}

std::optional<RunningApplication> FrontmostApplicationRestorer::rememberFrontmostApplication()
{
    const auto frontmost = workspace_.frontmostApplication();
    if (frontmost && frontmost->processIdentifier != workspace_.currentProcessIdentifier()
        && !workspace_.isTerminated(*frontmost)) {
        record(*frontmost);
        return frontmost;
    }
    // With the program's own process 500 in front and 320 recorded earlier, 320 is returned as
    // long as it still runs.
    if (lastExternalFrontmostApplication_ && !workspace_.isTerminated(*lastExternalFrontmostApplication_)) {
        return lastExternalFrontmostApplication_;
    }
    return std::nullopt;
}

bool FrontmostApplicationRestorer::isFrontmost(const RunningApplication& application)
{
    const auto frontmost = workspace_.frontmostApplication();
    if (!frontmost) {
        return false;
    }
    // Windows that name no process are matched by the window itself.
    if (application.processIdentifier == 0) {
        return frontmost->windowID == application.windowID;
    }
    return frontmost->processIdentifier == application.processIdentifier;
}

QCoro::Task<bool> FrontmostApplicationRestorer::restore(std::optional<RunningApplication> application, int attempts,
                                                        std::chrono::nanoseconds delay, std::stop_token stopToken)
{
    if (!application || workspace_.isTerminated(*application)) {
        co_return false;
    }
    // The restorer can be destroyed while the coroutine sleeps; this pointer then turns null and
    // no member is touched afterwards.
    QPointer<FrontmostApplicationRestorer> self(this);
    workspace_.activate(*application);
    for (int attempt = 0; attempt < attempts; ++attempt) {
        if (stopToken.stop_requested()) {
            throw TaskCancelledError();
        }
        if (isFrontmost(*application)) {
            co_return true;
        }
        // A named task: g++ 12 destroys by-value arguments inside a co_await expression twice.
        QCoro::Task<> sleeping = cancellableSleep(delay, stopToken);
        co_await sleeping;
        if (!self) {
            co_return false;
        }
    }
    // One more check after the last sleep: 3 attempts look at 0, 1, 2 and 3 delays, and 0 attempts
    // look once, right after activating.
    co_return isFrontmost(*application);
}

} // namespace tavrinox
