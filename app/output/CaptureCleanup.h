#pragma once

// Moving the user's old captures to the trash. Only files whose names follow the capture-file
// naming (current or of earlier releases; see CaptureFileName.h) are ever touched.

#include "app/foundation/DebugLogStore.h"
#include "app/foundation/SecurityScopedBookmarkStore.h"
#include "app/foundation/localization/AppLanguage.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>

#include <array>
#include <functional>

namespace tavrinox {

class Trash;

enum class CaptureCleanupPeriod { sevenDays, oneMonth, sixMonths, oneYear };

inline constexpr std::array<CaptureCleanupPeriod, 4> kAllCaptureCleanupPeriods = {
    CaptureCleanupPeriod::sevenDays, CaptureCleanupPeriod::oneMonth, CaptureCleanupPeriod::sixMonths,
    CaptureCleanupPeriod::oneYear};

// "7", "30", "183", "365": the age in days.
QString identifier(CaptureCleanupPeriod period);
int days(CaptureCleanupPeriod period);
QString title(CaptureCleanupPeriod period, AppLanguage language);
// `now` minus the period's days in local calendar days (daylight-saving changes respected).
QDateTime cutoffDate(CaptureCleanupPeriod period, const QDateTime& now = QDateTime::currentDateTime());

struct CaptureCleanupFailure {
    QString path;
    QString errorDescription;
    friend bool operator==(const CaptureCleanupFailure&, const CaptureCleanupFailure&) = default;
};

struct CaptureCleanupResult {
    bool directoryExists = false;
    qint64 movedCount = 0;
    QList<CaptureCleanupFailure> failures;  // in scan order
    friend bool operator==(const CaptureCleanupResult&, const CaptureCleanupResult&) = default;
};

class CaptureFileMaintenanceService {
public:
    // Moves one file to the trash; throws TrashError. Called off the GUI thread.
    using TrashItem = std::function<void(const QString& absolutePath)>;

    explicit CaptureFileMaintenanceService(TrashItem trashItem) : trashItem_(std::move(trashItem)) {}
    // Uses `trash`, which must outlive the service.
    static CaptureFileMaintenanceService withTrash(Trash& trash);

    // Scans `folder` and its subfolders (hidden entries and symbolic links are skipped, so the
    // scan never leaves the folder) and trashes recognised captures last modified before the
    // cutoff (the creation time when there is no modification time). Blocking.
    CaptureCleanupResult moveOldCapturesNow(const QString& folder, const QDateTime& cutoff) const;

    // The same on the thread pool. Scoped access to the folder is taken first, on the calling
    // (GUI) thread, and held until the scan ends; a refusal throws SecurityScopedBookmarkError.
    QCoro::Task<CaptureCleanupResult> moveOldCaptures(QString folder, QDateTime cutoff,
                                                      const SecurityScopedBookmarkStore& bookmarkStore) const;

private:
    TrashItem trashItem_;
};

// Logs the outcome of a cleanup of `folder` and returns the status line to show.
QString reportCaptureCleanup(const CaptureCleanupResult& result, CaptureCleanupPeriod period, const QString& folder,
                             AppLanguage language, DebugLogStore& log);

} // namespace tavrinox
