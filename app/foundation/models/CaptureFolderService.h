#pragma once

// The save folder and the folder actions of the pages, the tray and the setup: the folder in
// use, opening, making and choosing capture folders, and moving old captures to the trash. Each
// says on the status line what it did; a failure goes to `failed`, for the program's one error
// handler. GUI thread.

#include <QDateTime>

#include <exception>

#include "app/foundation/models/CaptureFolders.h"
#include "app/output/CaptureCleanup.h"

namespace tavrinox {

class AppSettings;
struct AppServices;
class CaptureStatusModel;
class DebugLogStore;
class InterfaceTexts;
class SecurityScopedBookmarkStore;

class CaptureFolderService : public CaptureFolders {
    Q_OBJECT
public:
    // What the folder actions use; every reference must outlive the service. Of the services it
    // uses the folder opener, picker, bookmarks and trash, and the user's folders; a missing one
    // means that action does nothing.
    struct Sources {
        AppSettings& settings;
        InterfaceTexts& texts;
        CaptureStatusModel& status;
        DebugLogStore& log;
        SecurityScopedBookmarkStore& bookmarkStore;
        const AppServices& services;
    };

    // `saveDirectory`: the folder resolved at start.
    CaptureFolderService(Sources sources, QString saveDirectory, QObject* parent = nullptr);

    QString saveDirectory() const override { return saveDirectory_; }
    // Stores the folder under "saveDirectoryPath".
    void setSaveDirectory(const QString& folder);
    std::optional<UserFolders> userFolders() const override;
    bool hasSaveDirectoryBookmark() const override;

    // False when it could not be opened (the failure has gone to `failed`).
    bool openSaveDirectory();
    // The save folder through openSaveDirectory, another folder (Desktop, Downloads) directly. A
    // folder that does not exist is only logged.
    CaptureFolderOpening openCaptureFolder(const QString& folder) override;
    // Makes the missing `folder` (its missing parents too, private to the user) and opens it.
    void createCaptureFolder(const QString& folder) override;
    void chooseAnotherCaptureFolder() override;
    QCoro::Task<bool> chooseSaveDirectory(bool createsAppSubfolder) override;
    // Starts moving the save folder's own captures older than the period to the trash and
    // returns at once; the scan runs off the GUI thread and its outcome goes to the status line.
    void moveOldCapturesToTrash(CaptureCleanupPeriod period);

signals:
    void failed(const std::exception_ptr& error);

private:
    QCoro::Task<void> chooseAnotherCaptureFolderTask();
    QCoro::Task<void> runCaptureCleanupTask(CaptureCleanupPeriod period, QString folder, QDateTime cutoff);
    void fail(const std::exception_ptr& error) { emit failed(error); }
    template <typename Error>
    void fail(const Error& error)
    {
        fail(std::make_exception_ptr(error));
    }

    Sources sources_;
    QString saveDirectory_;
};

} // namespace tavrinox
