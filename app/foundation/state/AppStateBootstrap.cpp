// The one-time start-up work of AppState.

#include "app/foundation/state/AppState.h"
#include "app/foundation/WindowNotices.h"

#include "app/capture/FrontmostApplicationRestorer.h"
#include "app/output/CaptureOutputPipeline.h"
#include "app/output/ImageExportService.h"
#include "platform/UserDefaults.h"

#include <QDebug>
#include <QPointer>

namespace tavrinox {


// Runs the start-up work of AppState and tells the user about trouble with stored settings or the
// autostart entry. bootstrap() goes through its steps once and ends by starting a coroutine that
// sweeps stale staging files without holding up start-up. The two report methods read problems
// kept by the services and turn them into window notices. Those notices collect in windowNotices_,
// where addWindowNotice() puts them and takeWindowNotice() fetches them.
void AppState::bootstrap()
{
    if (didBootstrap_) {
        return;
    }
    // Set before the work starts, so a call that arrives while the steps below still run returns
    // at once.
    didBootstrap_ = true;
    // The permissions logged here are read before refreshPermissionSnapshot() runs further down.
    log(DebugLogLevel::info, QStringLiteral("App bootstrap"), permissionSnapshot().logMetadata());

    // Old preview files go on the thread pool; a folder that cannot be read changes nothing.
    exportService_->pruneExpiredPreviews();
    if (frontmostApplicationRestorer_) {
        frontmostApplicationRestorer_->start();
    }
    refreshLaunchAtLoginState();
    refreshShortcutReports();
    registerHotkeys();
    refreshPermissionSnapshot();
    refreshNotificationAuthorizationStatus();
    updateOnboardingPermissionStep();
    // The returned task is dropped on purpose of not waiting: a QCoro task starts at once and runs
    // on without its handle.
    removeStaleStagingFilesTask();
}

QCoro::Task<void> AppState::removeStaleStagingFilesTask()
{
    // AppState can be destroyed while the sweep is awaited; the QPointer then turns null and the
    // code after co_await must not touch members.
    QPointer<AppState> self(this);
    QCoro::Task<int> sweeping = captureOutputPipeline().removeStaleStagingFiles(saveDirectory());
    const int removed = co_await sweeping;
    if (self && removed > 0) {
        log(DebugLogLevel::info, QStringLiteral("Stale staging files removed"),
            {{QStringLiteral("count"), QString::number(removed)}});
    }
}

// Said in the main window's status line, not only in the start-up log: the user would otherwise
// just find their settings gone.
void AppState::reportStartupProblems()
{
    if (const std::optional<UserDefaultsLoadProblem> problem = services_.userDefaults->loadProblem()) {
        const WindowNotice notice = problem->kind == UserDefaultsLoadProblem::Kind::damaged
                                        ? WindowNotice{WindowNotice::Kind::settingsKeptAside, problem->keptAt}
                                        : WindowNotice{WindowNotice::Kind::settingsUnreadable, problem->path};
        setLastStatus(windowNoticeMessage(notice, strings().language));
        addWindowNotice(notice);
    }
    // Without a login item service there is nothing to ask, so the check is skipped. This problem
    // goes to the log and a notice, not to the status line.
    if (const std::optional<QString> entry = services_.loginItem ? services_.loginItem->entryInTheWay() : std::nullopt) {
        log(DebugLogLevel::warning, QStringLiteral("Autostart entry is not a file"), {{QStringLiteral("path"), *entry}});
        addWindowNotice(WindowNotice{WindowNotice::Kind::autostartEntryInTheWay, *entry});
    }
}

void AppState::reportSettingsWriteProblem()
{
    // The flag is set only once a problem exists, so earlier calls that find none do not use up
    // the single notice.
    const std::optional<UserDefaultsWriteProblem> problem = services_.userDefaults->writeProblem();
    if (!problem || toldOfSettingsWriteProblem_) {
        return;
    }
    // Once a session: every later change fails the same way until the program ends.
    toldOfSettingsWriteProblem_ = true;
    log(DebugLogLevel::warning, QStringLiteral("Settings not written"),
        {{QStringLiteral("path"), problem->path}, {QStringLiteral("reason"), problem->reason}});
    // A file over the limit reports limitBytes and leaves the reason empty; any other kind carries
    // the reason instead.
    addWindowNotice(problem->kind == UserDefaultsWriteProblem::Kind::tooLarge
                        ? WindowNotice{WindowNotice::Kind::settingsTooLarge, problem->path, {}, problem->limitBytes}
                        : WindowNotice{WindowNotice::Kind::settingsNotWritten, problem->path, problem->reason});
}

void AppState::addWindowNotice(const WindowNotice& notice) { windowNotices_->add(notice); }
std::optional<WindowNotice> AppState::takeWindowNotice() { return windowNotices_->take(); }

} // namespace tavrinox
