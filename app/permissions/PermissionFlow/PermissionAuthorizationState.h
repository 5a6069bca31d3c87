#pragma once

// Whether a privacy permission is granted, and what kind of check a pane's provider offers.

#include <QString>

#include <array>
#include <optional>

namespace tavrinox {

// Raw values are the case names. Providers answer the first three; `checking` is shown while a
// request runs.
enum class PermissionAuthorizationState { granted, notGranted, unknown, checking };

inline constexpr std::array<PermissionAuthorizationState, 4> kAllPermissionAuthorizationStates = {
    PermissionAuthorizationState::granted, PermissionAuthorizationState::notGranted,
    PermissionAuthorizationState::unknown, PermissionAuthorizationState::checking};

enum class PermissionStatusCapability { preflightSupported, unsupported };

QString rawValue(PermissionAuthorizationState state);
std::optional<PermissionAuthorizationState> permissionAuthorizationStateFromRawValue(const QString& raw);
QString rawValue(PermissionStatusCapability capability);
std::optional<PermissionStatusCapability> permissionStatusCapabilityFromRawValue(const QString& raw);

} // namespace tavrinox
