#pragma once

// What a failed action shows: a status line, optionally a permission to grant and a one-click
// recovery, and optionally an extra log event.

#include <QString>

#include <exception>
#include <optional>

#include "app/foundation/DebugLogStore.h"
#include "app/foundation/localization/AppLanguage.h"
#include "app/foundation/models/AppRecoveryAction.h"
#include "app/permissions/PermissionSnapshot.h"
#include "app/permissions/PrivacyPermission.h"

namespace tavrinox {

struct AppLogEvent {
    DebugLogLevel level = DebugLogLevel::info;
    QString message;
    LogMetadata metadata;

    friend bool operator==(const AppLogEvent&, const AppLogEvent&) = default;
};

struct AppErrorPresentation {
    std::optional<PrivacyPermission> pendingPermission;
    QString status;
    std::optional<AppRecoveryAction> recoveryAction;
    std::optional<AppLogEvent> warningLog;

    friend bool operator==(const AppErrorPresentation&, const AppErrorPresentation&) = default;
};

struct AppErrorPresenter {
    // The first matching rule wins: permission errors, capture errors that read as a refused
    // permission while it is not granted, scrolling failures, the save folder, a failed
    // file-system step of a save (in the interface language, with what to do), anything else.
    AppErrorPresentation presentation(const std::exception_ptr& error, const PermissionSnapshot& snapshot,
                                      AppLanguage language) const;
};

} // namespace tavrinox
