/*
 * Turns a notification permission status into text in two ways: translated for the interface, and
 * as a fixed English name for the log. Both switches list the known values and fall through to a
 * neutral answer for a value outside them.
 */
#include "app/foundation/notifications/NotificationAuthorizationStatusText.h"

#include "app/foundation/localization/AppStrings.h"

namespace tavrinox {

QString notificationAuthorizationStatusText(NotificationAuthorizationStatus status, AppLanguage language)
{
    const AppStrings strings{resolvedLanguage(language)};
    switch (status) {
    case NotificationAuthorizationStatus::notDetermined:
        return LocalizedText{"Not yet requested", "未申请", "未申請", "Sin solicitar", "요청 안 됨"}.in(language);
    case NotificationAuthorizationStatus::denied:
        return strings.text(AppStringKey::notGranted);
    // Provisional and ephemeral permission read the same as full permission here; only the log
    // name below tells the three apart.
    case NotificationAuthorizationStatus::authorized:
    case NotificationAuthorizationStatus::provisional:
    case NotificationAuthorizationStatus::ephemeral:
        return strings.text(AppStringKey::granted);
    }
    return strings.text(AppStringKey::notChecked);
}

// Takes no language, so log entries stay comparable whatever the interface language is.
QString notificationAuthorizationStatusName(NotificationAuthorizationStatus status)
{
    switch (status) {
    case NotificationAuthorizationStatus::notDetermined: return QStringLiteral("notDetermined");
    case NotificationAuthorizationStatus::denied: return QStringLiteral("denied");
    case NotificationAuthorizationStatus::authorized: return QStringLiteral("authorized");
    case NotificationAuthorizationStatus::provisional: return QStringLiteral("provisional");
    case NotificationAuthorizationStatus::ephemeral: return QStringLiteral("ephemeral");
    }
    return QStringLiteral("unknown");
}

} // namespace tavrinox
