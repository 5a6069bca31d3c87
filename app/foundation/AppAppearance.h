#pragma once

#include <QString>

#include <array>
#include <optional>

namespace tavrinox {

// The windows' appearance setting ("general.appearance.v1"); raw values are persisted.
enum class AppAppearance { system, light, dark };

inline constexpr std::array<AppAppearance, 3> kAllAppAppearances{AppAppearance::system, AppAppearance::light,
                                                                 AppAppearance::dark};

QString rawValue(AppAppearance appearance);
// None for any other text; callers then follow the system.
std::optional<AppAppearance> appAppearanceFromRawValue(const QString& raw);

} // namespace tavrinox
