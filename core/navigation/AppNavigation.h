#pragma once

// The vocabulary of the main window's sidebar: its pages, the groups they belong to and the
// order of both. Titles and symbols belong to the window; the selected page is persisted by
// its raw value.

#include <QHashFunctions>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>
#include <vector>

namespace tavrinox {

// Raw values are persisted; never rename a case.
enum class AppNavigationGroup { overview, settings, system, about };

enum class AppNavigationSection { dashboard, general, capture, shortcuts, export_, color, permissions, debug, about };

// Every group, in sidebar order.
inline constexpr std::array<AppNavigationGroup, 4> kAllAppNavigationGroups = {
    AppNavigationGroup::overview,
    AppNavigationGroup::settings,
    AppNavigationGroup::system,
    AppNavigationGroup::about,
};

// Every section, in declaration order.
inline constexpr std::array<AppNavigationSection, 9> kAllAppNavigationSections = {
    AppNavigationSection::dashboard, AppNavigationSection::general,     AppNavigationSection::capture,
    AppNavigationSection::shortcuts, AppNavigationSection::export_,     AppNavigationSection::color,
    AppNavigationSection::permissions, AppNavigationSection::debug,     AppNavigationSection::about,
};

// The order in which the sidebar lists the sections.
inline constexpr std::array<AppNavigationSection, 9> kAppNavigationSidebarOrder = kAllAppNavigationSections;

// The case name ("overview", "settings", ...); also the group's identity.
QString rawValue(AppNavigationGroup group);
QString id(AppNavigationGroup group);
// None for anything but an exact, case-sensitive raw value.
std::optional<AppNavigationGroup> appNavigationGroupFromRawValue(QStringView raw);

// The case name ("dashboard", "export", ...); also the section's identity.
QString rawValue(AppNavigationSection section);
QString id(AppNavigationSection section);
// None for anything but an exact, case-sensitive raw value.
std::optional<AppNavigationSection> appNavigationSectionFromRawValue(QStringView raw);

AppNavigationGroup group(AppNavigationSection section);
// The sections of `group`, in sidebar order.
std::vector<AppNavigationSection> sections(AppNavigationGroup group);

inline size_t qHash(AppNavigationGroup group, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(group), seed);
}

inline size_t qHash(AppNavigationSection section, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(section), seed);
}

} // namespace tavrinox
