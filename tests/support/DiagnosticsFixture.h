#pragma once

// What the support actions and the Diagnostics page work on, over fakes and without the
// program's state: the settings, the debug log, the permission status, the status line, the
// capture folders and the support actions on them, joined as the program joins them.

#include <QStringList>

#include <memory>

#include "app/foundation/DebugLogStore.h"
#include "app/foundation/localization/AppStrings.h"
#include "app/foundation/models/CaptureFolders.h"
#include "app/foundation/models/CaptureStatusModel.h"
#include "app/foundation/models/SupportActions.h"
#include "app/foundation/notifications/NotificationDeliveryController.h"
#include "app/permissions/PermissionStatusController.h"
#include "app/permissions/SystemPermissionService.h"
#include "app/settings/AppSettings.h"
#include "tests/support/FakeAppServices.h"
#include "tests/support/TempDir.h"

namespace tavrinox::test {

// A save folder that never changes; the folder actions only record their calls.
class FixedCaptureFolders : public CaptureFolders {
public:
    FixedCaptureFolders(QString saveDirectory, UserFolders folders)
        : saveDirectory_(std::move(saveDirectory)), folders_(std::move(folders))
    {
    }

    QString saveDirectory() const override { return saveDirectory_; }
    std::optional<UserFolders> userFolders() const override { return folders_; }
    CaptureFolderOpening openCaptureFolder(const QString& folder) override
    {
        opened.append(folder);
        return CaptureFolderOpening::opened;
    }
    void createCaptureFolder(const QString& folder) override { created.append(folder); }
    void chooseAnotherCaptureFolder() override {}
    bool hasSaveDirectoryBookmark() const override { return true; }
    QCoro::Task<bool> chooseSaveDirectory(bool) override { co_return false; }

    QStringList opened;
    QStringList created;

private:
    QString saveDirectory_;
    UserFolders folders_;
};

struct DiagnosticsFixture {
    TempDir dir;
    FakeAppServices fakes;
    AppServices services;
    AppSettings settings;
    DebugLogStore log;
    CaptureStatusModel status;
    NotificationDeliveryController notifications;
    SystemPermissionService permissionService;
    PermissionStatusController permissions;
    FixedCaptureFolders folders;
    SupportActions actions;

    // Debug mode is on unless `initial` says otherwise.
    explicit DiagnosticsFixture(UserDefaults::Values initial = {})
        : fakes(dir.path(), std::move(initial)),
          services(fakes.take()),
          settings(*services.userDefaults),
          log(*services.userDefaults, services.logFolder),
          notifications(services.notificationCenter, services.fileRevealer),
          permissionService(services.screenCaptureAccess, services.screenCaptureProvider),
          permissions(permissionService, notifications, log, settings, services.mouseLocation),
          folders(services.userFolders->pictures.value_or(dir.path()) + QStringLiteral("/Tavrinox"),
                  *services.userFolders),
          actions(settings, log, permissions, status, services.pasteboard.get(), services.fileRevealer.get())
    {
        log.setSystemLogSink(services.systemLogSink);
        QObject::connect(&permissions, &PermissionStatusController::statusReported, &status,
                         &CaptureStatusModel::setLastStatus);
    }

    QStringList messages() const
    {
        QStringList result;
        for (const DebugLogEntry& entry : log.entries()) {
            result.append(entry.message);
        }
        return result;
    }
};

} // namespace tavrinox::test
