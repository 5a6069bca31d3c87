// The one-time start-up work of AppState.

#include "app/foundation/state/AppState.h"

#include "app/capture/FrontmostApplicationRestorer.h"
#include "app/output/CaptureOutputPipeline.h"
#include "app/output/ImageExportService.h"
#include "platform/UserDefaults.h"

#include <QDebug>
#include <QPointer>

namespace tavrinox {

namespace {

QString settingsFileProblemStatus(const UserDefaultsLoadProblem& problem, AppLanguage language)
{
    if (problem.kind == UserDefaultsLoadProblem::Kind::damaged) {
        return LocalizedText{"The settings file was damaged, so the default settings apply. It was kept as %1.",
                             "设置文件已损坏，当前使用默认设置。原文件已保留为 %1。",
                             "設定ファイルが破損していたため、既定の設定を使用しています。元のファイルは %1 "
                             "として保存されています。",
                             "El archivo de ajustes estaba dañado: se usan los ajustes predeterminados. Se ha "
                             "conservado como %1.",
                             "설정 파일이 손상되어 기본 설정을 사용합니다. 원래 파일은 %1에 보관되어 있습니다."}
            .in(language)
            .arg(problem.keptAt);
    }
    return LocalizedText{"The settings file %1 could not be read, so the default settings apply and changes are not "
                         "saved. The file was left as it is.",
                         "无法读取设置文件 %1，当前使用默认设置，更改不会被保存。该文件保持原样。",
                         "設定ファイル %1 を読み取れなかったため、既定の設定を使用しており、変更は保存されません。"
                         "ファイルはそのまま残してあります。",
                         "No se pudo leer el archivo de ajustes %1: se usan los ajustes predeterminados y los "
                         "cambios no se guardan. El archivo no se ha modificado.",
                         "설정 파일 %1을(를) 읽을 수 없어 기본 설정을 사용하며 변경 사항은 저장되지 않습니다. "
                         "파일은 그대로 두었습니다."}
        .in(language)
        .arg(problem.path);
}

} // namespace

void AppState::bootstrap()
{
    if (didBootstrap_) {
        return;
    }
    didBootstrap_ = true;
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
    removeStaleStagingFilesTask();
}

QCoro::Task<void> AppState::removeStaleStagingFilesTask()
{
    QPointer<AppState> self(this);
    QCoro::Task<int> sweeping = captureOutputPipeline().removeStaleStagingFiles(saveDirectory_);
    const int removed = co_await sweeping;
    if (self && removed > 0) {
        log(DebugLogLevel::info, QStringLiteral("Stale staging files removed"),
            {{QStringLiteral("count"), QString::number(removed)}});
    }
}

// Said in the main window's status line, not only in the start-up log: the user would otherwise
// just find their settings gone.
void AppState::reportSettingsFileProblem()
{
    if (const std::optional<UserDefaultsLoadProblem> problem = services_.userDefaults->loadProblem()) {
        setLastStatus(settingsFileProblemStatus(*problem, strings_.language));
    }
}

} // namespace tavrinox
