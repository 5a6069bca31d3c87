/*
 * Keeps the folder that captures are saved to, and opens, creates, changes and cleans up such
 * folders. Each operation reports its outcome through the status line, the log or `fail`. Choosing
 * a folder and cleaning up are coroutines: they suspend while the user or the file scan is busy,
 * and the service may be destroyed meanwhile. They therefore hold a QPointer to it and check that
 * before touching members again. A chosen folder takes effect only after its bookmark has been
 * saved.
 */
#include "app/foundation/models/CaptureFolderService.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include "app/foundation/DebugLogStore.h"
#include "app/foundation/SecurityScopedBookmarkStore.h"
#include "app/foundation/models/CaptureStatusModel.h"
#include "app/foundation/services/AppServices.h"
#include "app/output/CaptureStatusTexts.h"
#include "app/output/ExportPreferences.h"
#include "app/output/FileSystemError.h"
#include "app/output/SaveDirectoryPicker.h"
#include "app/settings/AppSettings.h"
#include "app/settings/InterfaceTexts.h"
#include "core/io/PosixFile.h"

namespace tavrinox {

CaptureFolderService::CaptureFolderService(Sources sources, QString saveDirectory, QObject* parent)
    : CaptureFolders(parent), sources_(sources), saveDirectory_(std::move(saveDirectory))
{
}

void CaptureFolderService::setSaveDirectory(const QString& folder)
{
    // Compared before the assignment, because afterwards the two would always be equal.
    const bool changed = saveDirectory_ != folder;
    saveDirectory_ = folder;
    if (changed) {
        // Directly connected listeners run before the settings are written, so at this point only
        // this object has the new folder.
        emit saveDirectoryChanged();
    }
    // Written even when the folder is unchanged.
    sources_.settings.setSaveDirectoryPath(folder);
}

std::optional<UserFolders> CaptureFolderService::userFolders() const { return sources_.services.userFolders; }

bool CaptureFolderService::hasSaveDirectoryBookmark() const
{
    return sources_.bookmarkStore.resolveBookmarkedURL().has_value();
}

bool CaptureFolderService::openSaveDirectory()
{
    // Declared outside the try block so that access lasts until the opener has returned.
    std::shared_ptr<SecurityScopedResourceAccess> access;
    try {
        access = sources_.bookmarkStore.beginSecurityScopedAccess(saveDirectory_);
    } catch (...) {
        fail(std::current_exception());
        return false;
    }
    FolderOpener* opener = sources_.services.folderOpener.get();
    // A missing opener counts as a failure to open and is reported in the same way.
    const bool opened = opener && opener->openFolder(saveDirectory_);
    access.reset();
    if (!opened) {
        fail(SaveDirectoryRevealError(saveDirectory_));
        return false;
    }
    sources_.status.setLastStatus(openedStatus(saveDirectoryDisplayPath(), sources_.texts.language()));
    sources_.log.log(DebugLogLevel::info, QStringLiteral("Save directory opened"),
                     {{QStringLiteral("path"), saveDirectory_}});
    return true;
}

CaptureFolderOpening CaptureFolderService::openCaptureFolder(const QString& folder)
{
    // Gone (never made, or removed since): nothing to open and no error to show; the page asks
    // whether to make it again or to choose another.
    if (!QFileInfo::exists(folder)) {
        sources_.log.log(DebugLogLevel::warning, QStringLiteral("Capture folder missing"),
                         {{QStringLiteral("path"), folder}});
        return CaptureFolderOpening::missing;
    }
    // cleanPath makes "/a/b/" and "/a/./b" both equal "/a/b". It compares text only and does not
    // follow symbolic links. A match takes the route that begins bookmark access first.
    if (QDir::cleanPath(folder) == QDir::cleanPath(saveDirectory_)) {
        return openSaveDirectory() ? CaptureFolderOpening::opened : CaptureFolderOpening::failed;
    }
    FolderOpener* opener = sources_.services.folderOpener.get();
    if (!opener || !opener->openFolder(folder)) {
        fail(SaveDirectoryRevealError(folder));
        return CaptureFolderOpening::failed;
    }
    // Both paths are cleaned so that a trailing slash or "." does not get in the way of shortening
    // the home part.
    sources_.status.setLastStatus(
        openedStatus(abbreviatedPath(QDir::cleanPath(folder), QDir::cleanPath(homeFolder())), sources_.texts.language()));
    return CaptureFolderOpening::opened;
}

void CaptureFolderService::createCaptureFolder(const QString& folder)
{
    // Zero means the folders were made; any other value is the error code passed on to the
    // message.
    if (const int error = makePrivateFolders(folder); error != 0) {
        fail(FileSystemError::folderNotMade(error, folder));
        return;
    }
    sources_.log.log(DebugLogLevel::info, QStringLiteral("Capture folder created"), {{QStringLiteral("path"), folder}});
    // The result can be dropped because openCaptureFolder reports its own outcome.
    openCaptureFolder(folder);
}

// Dropping the returned task does not cancel it: a QCoro coroutine runs on by itself.
void CaptureFolderService::chooseAnotherCaptureFolder() { chooseAnotherCaptureFolderTask(); }

QCoro::Task<void> CaptureFolderService::chooseAnotherCaptureFolderTask()
{
    QPointer<CaptureFolderService> self(this);
    QCoro::Task<bool> choosing = chooseSaveDirectory(false);
    const bool chosen = co_await choosing;
    // Cancelling the dialog leaves the preset alone. `self` is checked again because the service
    // may have gone during the wait.
    if (chosen && self) {
        sources_.settings.setSavePreset(ExportSavePreset::local);
    }
}

// Gives true only once the new folder is bookmarked and set; a cancelled dialog, a missing picker
// or a failure gives false and keeps the old folder.
QCoro::Task<bool> CaptureFolderService::chooseSaveDirectory(bool createsAppSubfolder)
{
    QPointer<CaptureFolderService> self(this);
    const AppServices& services = sources_.services;
    const SaveDirectoryPicker picker(services.userFolders ? *services.userFolders : UserFolders::current());
    const QString start = picker.chooserStartFolder(saveDirectory_);
    if (!services.folderPicker) {
        co_return false;
    }
    QCoro::Task<std::optional<QString>> choosing = services.folderPicker->chooseFolder(
        picker.makeOpenPanel(start, sources_.texts.strings().text(AppStringKey::chooseFolder)));
    const std::optional<QString> chosen = co_await choosing;
    // `self` comes first: once the service is gone, no member may be used, not even to report an
    // error.
    if (!self || !chosen || chosen->isEmpty()) {
        co_return false;
    }
    FolderBookmarks& bookmarks = services.folderBookmarks ? *services.folderBookmarks : systemFolderBookmarks();
    const bool accessing = bookmarks.startAccessing(*chosen);
    // Ends access only if it was really started. It is called by hand on the two failure paths and
    // at the end, so a new early return below needs the call too.
    const auto endAccess = [&] {
        if (accessing) {
            bookmarks.stopAccessing(*chosen);
        }
    };
    // Without the subfolder option the picked folder itself is the target; with it, the target is
    // whatever prepareCaptureDirectory returns.
    QString target = *chosen;
    try {
        if (createsAppSubfolder) {
            target = picker.prepareCaptureDirectory(*chosen);
        }
    } catch (...) {
        endAccess();
        fail(std::current_exception());
        co_return false;
    }
    try {
        // Comes before setSaveDirectory, so a failed bookmark leaves the current folder and
        // settings untouched.
        sources_.bookmarkStore.saveBookmark(target);
    } catch (...) {
        endAccess();
        // Whatever was thrown is replaced by one error that names the target folder.
        fail(SecurityScopedBookmarkError(SecurityScopedBookmarkError::Code::couldNotCreate, target));
        co_return false;
    }
    setSaveDirectory(target);
    sources_.status.setLastStatus(LocalizedText{"Captures will be saved to the selected folder", "截图将保存到所选文件夹",
                                                "撮影は選択したフォルダに保存されます",
                                                "Las capturas se guardarán en la carpeta seleccionada",
                                                "캡처가 선택한 폴더에 저장됩니다"}
                                      .in(sources_.texts.language()));
    sources_.log.log(DebugLogLevel::info, QStringLiteral("Save directory changed"), {{QStringLiteral("path"), target}});
    endAccess();
    co_return true;
}

void CaptureFolderService::moveOldCapturesToTrash(CaptureCleanupPeriod period)
{
    // Folder and cutoff are fixed at the moment of the request; a later change of save folder does
    // not redirect a running cleanup.
    runCaptureCleanupTask(period, saveDirectory_, cutoffDate(period));
}

// The parameters are taken by value so that the coroutine keeps its own copies while suspended.
QCoro::Task<void> CaptureFolderService::runCaptureCleanupTask(CaptureCleanupPeriod period, QString folder,
                                                              QDateTime cutoff)
{
    QPointer<CaptureFolderService> self(this);
    // Without a trash service the request ends quietly, with no status message.
    if (!sources_.services.trash) {
        co_return;
    }
    const CaptureFileMaintenanceService service = CaptureFileMaintenanceService::withTrash(*sources_.services.trash);
    CaptureCleanupResult result;
    try {
        QCoro::Task<CaptureCleanupResult> scan = service.moveOldCaptures(folder, cutoff, sources_.bookmarkStore);
        // Awaiting inside the try block brings errors from the scan to the handler below.
        result = co_await scan;
    } catch (...) {
        // An error that arrives after the service is gone is dropped, since there is nowhere left
        // to report it.
        if (self) {
            fail(std::current_exception());
        }
        co_return;
    }
    if (!self) {
        co_return;
    }
    // Reports on the folder that was scanned, which may no longer be saveDirectory_.
    sources_.status.setLastStatus(
        reportCaptureCleanup(result, period, folder, sources_.texts.language(), sources_.log));
}

} // namespace tavrinox
