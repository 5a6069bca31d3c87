/*
 * Finds captures older than a chosen period and moves them to the trash. A period becomes a number
 * of days, then a cutoff moment, and the scan walks the folder tree comparing each recognised file
 * with it. The scan does not throw for a file that cannot be moved: it collects the failure beside
 * the count of moved files. The asynchronous form runs the same scan on a worker while it holds
 * access to the folder. The last function turns the collected result into log entries and one
 * status line.
 */
#include "app/output/CaptureCleanup.h"

#include "app/foundation/concurrency/OffThread.h"
#include "app/output/CaptureFileName.h"
#include "app/output/CaptureStatusTexts.h"
#include "platform/Trash.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

namespace tavrinox {

QString identifier(CaptureCleanupPeriod period)
{
    // The day count itself is the identifier, so changing a number in days() also changes this
    // text and the "days" field of the cleanup log.
    return QString::number(days(period));
}

int days(CaptureCleanupPeriod period)
{
    switch (period) {
    case CaptureCleanupPeriod::sevenDays:
        return 7;
    case CaptureCleanupPeriod::oneMonth:
        return 30;
    case CaptureCleanupPeriod::sixMonths:
        return 183;
    case CaptureCleanupPeriod::oneYear:
        return 365;
    }
    return 7;
}

QString title(CaptureCleanupPeriod period, AppLanguage language)
{
    struct Titles {
        const char16_t* english;
        const char16_t* chinese;
        const char16_t* japanese;
        const char16_t* spanish;
        const char16_t* korean;
    };
    // One row for each period in the order of the enum, because the row is picked by the enum's
    // numeric value; reordering either one alone would show wrong titles.
    static constexpr Titles table[] = {
        {u"7 days", u"7 天前", u"7日前", u"7 días", u"7일 전"},
        {u"1 month", u"1 个月前", u"1か月前", u"1 mes", u"1개월 전"},
        {u"6 months", u"半年前", u"半年前", u"6 meses", u"6개월 전"},
        {u"1 year", u"1 年前", u"1年前", u"1 año", u"1년 전"},
    };
    const Titles& t = table[static_cast<int>(period)];
    switch (resolvedLanguage(language)) {
    case AppLanguage::simplifiedChinese:
        return QString::fromUtf16(t.chinese);
    case AppLanguage::japanese:
        return QString::fromUtf16(t.japanese);
    case AppLanguage::spanish:
        return QString::fromUtf16(t.spanish);
    case AppLanguage::korean:
        return QString::fromUtf16(t.korean);
    // English serves every language that has no column in the table.
    default:
        return QString::fromUtf16(t.english);
    }
}

QDateTime cutoffDate(CaptureCleanupPeriod period, const QDateTime& now)
{
    // The month and year periods are fixed day counts, not calendar months: oneMonth counted from
    // the 31st of a month lands on the 1st of that same month.
    const QDateTime cutoff = now.addDays(-days(period));
    return cutoff.isValid() ? cutoff : now;
}

namespace {

bool isRecognisedExtension(const QString& suffix)
{
    static const QStringList extensions = {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                           QStringLiteral("webp"), QStringLiteral("pdf")};
    // The list is lower case and the suffix comes without its dot, so "PNG" and "png" both match.
    return extensions.contains(suffix.toLower());
}

QString describe(const std::exception_ptr& error)
{
    // Rethrowing is the way to get the concrete type back from the pointer. TrashError is tried
    // first so that its own description is used.
    try {
        std::rethrow_exception(error);
    } catch (const TrashError& e) {
        return e.description();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("The file could not be moved to the Trash.");
    }
}

void scanFolder(const QString& folder, const QDateTime& cutoff, const CaptureFileMaintenanceService::TrashItem& trashItem,
                CaptureCleanupResult& result)
{
    // No QDir::Hidden and QDir::NoSymLinks: hidden entries are skipped and links are neither
    // followed (the scan stays inside the folder) nor trashed.
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
    // The list is complete before the loop starts, so moving files away does not disturb the
    // iteration. Its name order is also the order of the failures.
    for (const QFileInfo& entry : entries) {
        if (entry.isDir()) {
            scanFolder(entry.absoluteFilePath(), cutoff, trashItem, result);
            continue;
        }
        const QString fileName = entry.fileName();
        const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
        // A position of -1 means no dot and 0 means the only dot leads the name, which leaves no
        // stem. The last dot counts: "a.b.png" gives the stem "a.b".
        if (dot <= 0 || !isRecognisedExtension(fileName.mid(dot + 1))) {
            continue;
        }
        const QString stem = fileName.left(dot);
        // Both checks match the whole stem, so a capture the user renamed, even by adding a word
        // at the end, is left alone.
        if (!isOwnCaptureFileName(stem) && !isLegacyCaptureFileName(stem)) {
            continue;
        }
        if (!entry.isFile() || entry.isSymLink()) {
            continue;
        }
        QDateTime age = entry.lastModified();
        if (!age.isValid()) {
            age = entry.birthTime();
        }
        // The comparison is strict: a file dated exactly at the cutoff stays, and so does one with
        // no usable time at all.
        if (!age.isValid() || !(age < cutoff)) {
            continue;
        }
        // The try block surrounds a single file, so one failure does not end the scan. The count
        // rises only after trashItem has returned.
        try {
            trashItem(entry.absoluteFilePath());
            ++result.movedCount;
        } catch (...) {
            result.failures.append({entry.absoluteFilePath(), describe(std::current_exception())});
        }
    }
}

} // namespace

CaptureFileMaintenanceService CaptureFileMaintenanceService::withTrash(Trash& trash)
{
    // The closure holds a reference, so copies of the service, such as the one moveOldCaptures
    // gives its worker, all use the same trash.
    return CaptureFileMaintenanceService([&trash](const QString& path) { trash.trashItem(path); });
}

CaptureCleanupResult CaptureFileMaintenanceService::moveOldCapturesNow(const QString& folder,
                                                                       const QDateTime& cutoff) const
{
    CaptureCleanupResult result;
    const QFileInfo info(folder);
    if (!info.exists()) {
        return result;
    }
    // Set before the folder test: a path that names a file reports an existing location with
    // nothing moved, not a missing one.
    result.directoryExists = true;
    if (!info.isDir()) {
        return result;
    }
    scanFolder(info.absoluteFilePath(), cutoff, trashItem_, result);
    return result;
}

QCoro::Task<CaptureCleanupResult> CaptureFileMaintenanceService::moveOldCaptures(
    QString folder, QDateTime cutoff, const SecurityScopedBookmarkStore& bookmarkStore) const
{
    // Taken here on the GUI thread (settings are not thread-safe) and released here after the scan.
    const std::shared_ptr<SecurityScopedResourceAccess> access = bookmarkStore.beginSecurityScopedAccess(folder);
    // The job carries its own copies of the service, folder and cutoff, so it does not read this
    // object from the worker thread.
    QCoro::Task<CaptureCleanupResult> scan =
        runOffThread([service = *this, folder, cutoff] { return service.moveOldCapturesNow(folder, cutoff); });
    CaptureCleanupResult result = co_await scan;
    co_return result;
}

QString reportCaptureCleanup(const CaptureCleanupResult& result, CaptureCleanupPeriod period, const QString& folder,
                             AppLanguage language, DebugLogStore& log)
{
    // Nothing is logged for a missing folder; the status line alone reports it.
    if (!result.directoryExists) {
        return saveFolderMissingStatus(language);
    }
    for (const CaptureCleanupFailure& failure : result.failures) {
        log.log(DebugLogLevel::warning, QStringLiteral("Failed to move old capture to Trash"),
                {{QStringLiteral("path"), failure.path}, {QStringLiteral("error"), failure.errorDescription}});
    }
    log.log(DebugLogLevel::info, QStringLiteral("Old captures cleanup finished"),
            {{QStringLiteral("days"), identifier(period)},
             {QStringLiteral("moved"), QString::number(result.movedCount)},
             {QStringLiteral("failures"), QString::number(result.failures.size())},
             {QStringLiteral("directory"), folder}});
    // The status line counts only moved files; failures appear in the log alone.
    return oldCapturesMovedStatus(result.movedCount, language);
}

} // namespace tavrinox
