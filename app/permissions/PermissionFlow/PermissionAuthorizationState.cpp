/*
 * Turns the two permission enums into their raw strings and back. Reading back is exact, including
 * letter case, and unknown text gives no value, so the caller decides what that means.
 */
#include "app/permissions/PermissionFlow/PermissionAuthorizationState.h"

namespace tavrinox {

QString rawValue(PermissionAuthorizationState state)
{
    switch (state) {
    case PermissionAuthorizationState::granted: return QStringLiteral("granted");
    case PermissionAuthorizationState::notGranted: return QStringLiteral("notGranted");
    case PermissionAuthorizationState::unknown: return QStringLiteral("unknown");
    case PermissionAuthorizationState::checking: return QStringLiteral("checking");
    }
    // Reached only by a value outside the enum, such as one made by a cast.
    return QStringLiteral("unknown");
}

std::optional<PermissionAuthorizationState> permissionAuthorizationStateFromRawValue(const QString& raw)
{
    // Searches with the forward conversion, so both directions share one set of strings. A new
    // state must also join the array, or its string reads back as nothing.
    for (PermissionAuthorizationState state : kAllPermissionAuthorizationStates) {
        if (rawValue(state) == raw) {
            return state;
        }
    }
    return std::nullopt;
}

QString rawValue(PermissionStatusCapability capability)
{
    // Every other value counts as unsupported, so a third capability needs its own branch here.
    return capability == PermissionStatusCapability::preflightSupported ? QStringLiteral("preflightSupported")
                                                                        : QStringLiteral("unsupported");
}

std::optional<PermissionStatusCapability> permissionStatusCapabilityFromRawValue(const QString& raw)
{
    if (raw == QLatin1String("preflightSupported")) {
        return PermissionStatusCapability::preflightSupported;
    }
    if (raw == QLatin1String("unsupported")) {
        return PermissionStatusCapability::unsupported;
    }
    return std::nullopt;
}

} // namespace tavrinox
