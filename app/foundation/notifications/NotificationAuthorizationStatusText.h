#pragma once

#include "app/foundation/localization/AppLanguage.h"
#include "platform/UserNotificationCenter.h"

#include <QString>

namespace tavrinox {

// The notification permission's status line, in the resolved interface language.
QString notificationAuthorizationStatusText(NotificationAuthorizationStatus status, AppLanguage language);

// The status as the log writes it: "notDetermined", "denied", "authorized", "provisional",
// "ephemeral", else "unknown".
QString notificationAuthorizationStatusName(NotificationAuthorizationStatus status);

} // namespace tavrinox
