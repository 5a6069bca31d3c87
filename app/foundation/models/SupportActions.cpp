/*
 * Carries out the support actions over settings, log, permissions and status line, which it
 * borrows and does not own. Copying and revealing do their work before they write their log entry;
 * switching debug mode stores the setting before anything else.
 */
#include "app/foundation/models/SupportActions.h"

#include "app/foundation/DebugLogStore.h"
#include "app/foundation/localization/AppStrings.h"
#include "app/foundation/models/CaptureStatusModel.h"
#include "app/permissions/PermissionStatusController.h"
#include "app/settings/AppSettings.h"
#include "platform/FileRevealer.h"
#include "platform/Pasteboard.h"

namespace tavrinox {

// The pasteboard and the revealer may be null and are tested at each use; the references have no
// such test.
SupportActions::SupportActions(AppSettings& settings, DebugLogStore& log, PermissionStatusController& permissions,
                               CaptureStatusModel& status, Pasteboard* pasteboard, FileRevealer* revealer,
                               QObject* parent)
    : QObject(parent),
      settings_(settings),
      log_(log),
      permissions_(permissions),
      status_(status),
      pasteboard_(pasteboard),
      revealer_(revealer)
{
}

void SupportActions::copyDebugReport()
{
    // Built before the log call below, so the report does not contain its own "Debug report
    // copied" entry. It uses the permission snapshot already held, without refreshing it.
    const QString report = reportBuilder_.makeReport(permissions_.permissionSnapshot(), log_);
    if (pasteboard_) {
        pasteboard_->clearContents();
        pasteboard_->setString(report);
    }
    status_.setLastStatus(AppStrings{settings_.language()}.text(AppStringKey::debugReportCopied));
    // Characters as the user counts them: a surrogate pair is one.
    log_.log(DebugLogLevel::info, QStringLiteral("Debug report copied"),
             {{QStringLiteral("characters"), QString::number(report.toUcs4().size())}});
}

void SupportActions::revealDebugLog()
{
    const QString path = log_.fileURL();
    if (revealer_) {
        revealer_->reveal(path);
    }
    log_.log(DebugLogLevel::info, QStringLiteral("Debug log revealed"), {{QStringLiteral("path"), path}});
}

void SupportActions::setDebugMode(bool enabled)
{
    // Stored first, so the logging, refreshing or clearing below runs with the new mode already
    // set.
    settings_.setDebugModeEnabled(enabled);
    const AppLanguage language = settings_.language();
    if (enabled) {
        log_.log(DebugLogLevel::info, QStringLiteral("Debug mode enabled"));
        // Comes after the log entry, so whatever the refresh logs stands below "Debug mode
        // enabled".
        permissions_.refreshPermissionSnapshot();
        status_.setLastStatus(LocalizedText{"Debug mode enabled", "调试模式已开启", "デバッグモードを有効にしました",
                                            "Modo de depuración activado", "디버그 모드 켜짐"}
                                  .in(language));
    } else {
        // No entry is written after clearing, since it would be the first line of a log meant to
        // be left empty; only the status line tells of the change.
        log_.clear();
        status_.setLastStatus(LocalizedText{"Debug mode disabled", "调试模式已关闭", "デバッグモードを無効にしました",
                                            "Modo de depuración desactivado", "디버그 모드 꺼짐"}
                                  .in(language));
    }
}

} // namespace tavrinox
