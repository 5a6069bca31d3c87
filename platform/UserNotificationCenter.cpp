/*
 * Sorts authorization statuses into those that permit posting and the rest.
 */
#include "platform/UserNotificationCenter.h"

namespace tavrinox {

bool allowsPosting(NotificationAuthorizationStatus status)
{
    switch (status) {
    case NotificationAuthorizationStatus::authorized:
    case NotificationAuthorizationStatus::provisional:
    case NotificationAuthorizationStatus::ephemeral:
        return true;
    // Also catches raw values outside the enum, which therefore refuse.
    default:
        return false;
    }
}

} // namespace tavrinox
