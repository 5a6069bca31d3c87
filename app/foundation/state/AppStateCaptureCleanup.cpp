// The cleanup of old captures: the scan runs off the GUI thread, its outcome comes back to the
// status line and the debug log.

#include "app/foundation/state/AppState.h"

#include <QPointer>

#include "app/foundation/SecurityScopedBookmarkStore.h"

namespace tavrinox {

void AppState::moveOldCapturesToTrash(CaptureCleanupPeriod period)
{
    runCaptureCleanupTask(period, saveDirectory_, cutoffDate(period));
}

QCoro::Task<void> AppState::runCaptureCleanupTask(CaptureCleanupPeriod period, QString folder, QDateTime cutoff)
{
    QPointer<AppState> self(this);
    if (!services_.trash) {
        co_return;
    }
    const CaptureFileMaintenanceService service = CaptureFileMaintenanceService::withTrash(*services_.trash);
    CaptureCleanupResult result;
    try {
        QCoro::Task<CaptureCleanupResult> scan = service.moveOldCaptures(folder, cutoff, *saveDirectoryBookmarkStore_);
        result = co_await scan;
    } catch (...) {
        if (self) {
            handleError(std::current_exception());
        }
        co_return;
    }
    if (!self) {
        co_return;
    }
    setLastStatus(reportCaptureCleanup(result, period, folder, strings().language, *debugLogStore_));
}

} // namespace tavrinox
