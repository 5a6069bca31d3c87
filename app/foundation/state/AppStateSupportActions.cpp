// Support and save-folder actions of AppState: the capture diagnostic, the save folder and the
// most recent capture. The debug report, log and mode are SupportActions'.

#include "app/foundation/state/AppState.h"
#include "app/settings/AppSettings.h"
#include "app/foundation/StoredSettings.h"
#include "core/io/PosixFile.h"

#include <QDir>
#include <QFileInfo>

#include "app/capture/ScreenCaptureKitService.h"
#include "app/capture/ScreenCaptureWorkflowController.h"
#include "app/capture/flow/CaptureFlowController.h"
#include "app/foundation/SecurityScopedBookmarkStore.h"
#include "app/foundation/notifications/NotificationDeliveryController.h"
#include "app/output/CaptureStatusTexts.h"
#include "app/output/ExportPreferences.h"
#include "app/output/FileSystemError.h"
#include "app/output/SaveDirectoryPicker.h"
#include <QPointer>

namespace tavrinox {

void AppState::runCaptureDiagnostic()
{
    setLastStatus(strings().text(AppStringKey::runningDiagnostics));
    log(DebugLogLevel::info, QStringLiteral("Screen capture diagnostic started"));
    runCaptureDiagnosticTask();
}

QCoro::Task<void> AppState::runCaptureDiagnosticTask()
{
    QPointer<AppState> self(this);
    probeScreenCapturePermission(QStringLiteral("diagnostic"));
    std::exception_ptr failure;
    QImage image;
    try {
        ScreenCaptureWorkflowController* workflow = captureFlow().screenCaptureWorkflowController();
        if (!workflow) {
            throw ScreenCaptureKitCaptureError::captureFailed(QStringLiteral("No screen-capture service is available."));
        }
        QCoro::Task<QImage> capture = workflow->captureRegion(Rect(0, 0, 8, 8));
        image = co_await capture;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    if (failure) {
        handleError(failure);
    } else {
        setLastStatus(strings().text(AppStringKey::diagnosticSucceeded) + QLatin1Char(' ')
                      + QString::number(image.width()) + QLatin1Char('x') + QString::number(image.height()));
    }
    // The check is asked for from a menu, mostly away from the dashboard's status line: its
    // result, good or bad, is also told where the user is.
    deliverNotification(strings().text(AppStringKey::runCaptureDiagnostic), lastStatus());
    refreshPermissionSnapshot();
}

bool AppState::openSaveDirectory()
{
    std::shared_ptr<SecurityScopedResourceAccess> access;
    try {
        access = saveDirectoryBookmarkStore_->beginSecurityScopedAccess(saveDirectory_);
    } catch (...) {
        handleError(std::current_exception());
        return false;
    }
    const bool opened = services_.folderOpener && services_.folderOpener->openFolder(saveDirectory_);
    access.reset();
    if (!opened) {
        handleError(SaveDirectoryRevealError(saveDirectory_));
        return false;
    }
    setLastStatus(openedStatus(saveDirectoryDisplayPath(), strings().language));
    log(DebugLogLevel::info, QStringLiteral("Save directory opened"), {{QStringLiteral("path"), saveDirectory_}});
    return true;
}

CaptureFolderOpening AppState::openCaptureFolder(const QString& folder)
{
    // Gone (never made, or removed since): nothing to open and no error to show; the page asks
    // whether to make it again or to choose another.
    if (!QFileInfo::exists(folder)) {
        log(DebugLogLevel::warning, QStringLiteral("Capture folder missing"), {{QStringLiteral("path"), folder}});
        return CaptureFolderOpening::missing;
    }
    if (QDir::cleanPath(folder) == QDir::cleanPath(saveDirectory_)) {
        return openSaveDirectory() ? CaptureFolderOpening::opened : CaptureFolderOpening::failed;
    }
    if (!services_.folderOpener || !services_.folderOpener->openFolder(folder)) {
        handleError(SaveDirectoryRevealError(folder));
        return CaptureFolderOpening::failed;
    }
    const QString home = services_.userFolders ? services_.userFolders->home : QDir::homePath();
    setLastStatus(openedStatus(abbreviatedPath(QDir::cleanPath(folder), QDir::cleanPath(home)), strings().language));
    return CaptureFolderOpening::opened;
}

void AppState::createCaptureFolder(const QString& folder)
{
    if (const int error = makePrivateFolders(folder); error != 0) {
        handleError(FileSystemError::folderNotMade(error, folder));
        return;
    }
    log(DebugLogLevel::info, QStringLiteral("Capture folder created"), {{QStringLiteral("path"), folder}});
    openCaptureFolder(folder);
}

QCoro::Task<void> AppState::chooseAnotherCaptureFolder()
{
    QPointer<AppState> self(this);
    QCoro::Task<bool> choosing = chooseSaveDirectory(false);
    const bool chosen = co_await choosing;
    if (chosen && self) {
        settings_->setSavePreset(ExportSavePreset::local);
    }
}

void AppState::openRecentCapture()
{
    if (!lastResult()) {
        setPendingRecoveryAction(AppRecoveryAction::captureRegion);
        setLastStatus(LocalizedText{"No recent capture yet. Start a region capture first.",
                                    "还没有最近截图。先进行一次区域截图。",
                                    "最近の撮影はまだありません。まず範囲撮影を開始してください。",
                                    "Aún no hay captura reciente. Inicia una captura de región primero.",
                                    "아직 최근 캡처가 없습니다. 먼저 영역 캡처를 시작하세요."}
                          .in(strings().language));
        log(DebugLogLevel::info, QStringLiteral("Recent capture requested with no last result"));
        return;
    }
    setPendingRecoveryAction(std::nullopt);
    if (services_.fileRevealer) {
        services_.fileRevealer->reveal(*lastResult());
    }
    setLastStatus(QFileInfo(*lastResult()).fileName());
    log(DebugLogLevel::info, QStringLiteral("Recent capture revealed"), {{QStringLiteral("path"), *lastResult()}});
}

QCoro::Task<bool> AppState::chooseSaveDirectory(bool createsAppSubfolder)
{
    QPointer<AppState> self(this);
    const SaveDirectoryPicker picker(services_.userFolders ? *services_.userFolders : UserFolders::current());
    const QString start = picker.chooserStartFolder(saveDirectory_);
    if (!services_.folderPicker) {
        co_return false;
    }
    QCoro::Task<std::optional<QString>> choosing =
        services_.folderPicker->chooseFolder(picker.makeOpenPanel(start, strings().text(AppStringKey::chooseFolder)));
    const std::optional<QString> chosen = co_await choosing;
    if (!self || !chosen || chosen->isEmpty()) {
        co_return false;
    }
    FolderBookmarks& bookmarks = services_.folderBookmarks ? *services_.folderBookmarks : systemFolderBookmarks();
    const bool accessing = bookmarks.startAccessing(*chosen);
    const auto endAccess = [&] {
        if (accessing) {
            bookmarks.stopAccessing(*chosen);
        }
    };
    QString target = *chosen;
    try {
        if (createsAppSubfolder) {
            target = picker.prepareCaptureDirectory(*chosen);
        }
    } catch (...) {
        endAccess();
        handleError(std::current_exception());
        co_return false;
    }
    try {
        saveDirectoryBookmarkStore_->saveBookmark(target);
    } catch (...) {
        endAccess();
        handleError(SecurityScopedBookmarkError(SecurityScopedBookmarkError::Code::couldNotCreate, target));
        co_return false;
    }
    setSaveDirectory(target);
    setLastStatus(LocalizedText{"Captures will be saved to the selected folder", "截图将保存到所选文件夹",
                                "撮影は選択したフォルダに保存されます",
                                "Las capturas se guardarán en la carpeta seleccionada",
                                "캡처가 선택한 폴더에 저장됩니다"}
                      .in(strings().language));
    log(DebugLogLevel::info, QStringLiteral("Save directory changed"), {{QStringLiteral("path"), target}});
    endAccess();
    co_return true;
}

} // namespace tavrinox
