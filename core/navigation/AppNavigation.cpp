/*
 * Maps navigation groups and sections to stable strings and back, and assigns each section to a
 * group. The switch statements are the single source for both mappings: parsing compares the input
 * with rawValue for each listed case, and sections filters the sidebar order through group. A new
 * case therefore needs its switch entries as well as a place in the header's arrays, or it cannot
 * be parsed or listed.
 */
#include "core/navigation/AppNavigation.h"

namespace tavrinox {

QString rawValue(AppNavigationGroup group)
{
    switch (group) {
    case AppNavigationGroup::overview:
        return QStringLiteral("overview");
    case AppNavigationGroup::settings:
        return QStringLiteral("settings");
    case AppNavigationGroup::system:
        return QStringLiteral("system");
    case AppNavigationGroup::about:
        return QStringLiteral("about");
    }
    // Reached only by a value outside the enumeration, for instance from a cast integer; the
    // result is then a null string.
    return {};
}

QString id(AppNavigationGroup group) { return rawValue(group); }

std::optional<AppNavigationGroup> appNavigationGroupFromRawValue(QStringView raw)
{
    for (AppNavigationGroup group : kAllAppNavigationGroups) {
        if (raw == rawValue(group)) {
            return group;
        }
    }
    return std::nullopt;
}

QString rawValue(AppNavigationSection section)
{
    switch (section) {
    case AppNavigationSection::dashboard:
        return QStringLiteral("dashboard");
    case AppNavigationSection::general:
        return QStringLiteral("general");
    case AppNavigationSection::capture:
        return QStringLiteral("capture");
    case AppNavigationSection::shortcuts:
        return QStringLiteral("shortcuts");
    // The enumerator carries an underscore because export is a C++ keyword; the string does not,
    // and parsing accepts only the string.
    case AppNavigationSection::export_:
        return QStringLiteral("export");
    case AppNavigationSection::color:
        return QStringLiteral("color");
    case AppNavigationSection::permissions:
        return QStringLiteral("permissions");
    case AppNavigationSection::debug:
        return QStringLiteral("debug");
    case AppNavigationSection::about:
        // A group has this same string, so a raw value identifies a page only together with its
        // type.
        return QStringLiteral("about");
    }
    return {};
}

QString id(AppNavigationSection section) { return rawValue(section); }

std::optional<AppNavigationSection> appNavigationSectionFromRawValue(QStringView raw)
{
    for (AppNavigationSection section : kAllAppNavigationSections) {
        if (raw == rawValue(section)) {
            return section;
        }
    }
    return std::nullopt;
}

AppNavigationGroup group(AppNavigationSection section)
{
    switch (section) {
    case AppNavigationSection::dashboard:
        return AppNavigationGroup::overview;
    case AppNavigationSection::general:
    case AppNavigationSection::capture:
    case AppNavigationSection::shortcuts:
    case AppNavigationSection::export_:
    case AppNavigationSection::color:
        return AppNavigationGroup::settings;
    case AppNavigationSection::permissions:
    case AppNavigationSection::debug:
        return AppNavigationGroup::system;
    case AppNavigationSection::about:
        return AppNavigationGroup::about;
    }
    // A value outside the enumeration lands in the overview group, so callers always get a valid
    // one.
    return AppNavigationGroup::overview;
}

std::vector<AppNavigationSection> sections(AppNavigationGroup group)
{
    std::vector<AppNavigationSection> result;
    for (AppNavigationSection section : kAppNavigationSidebarOrder) {
        // The parameter hides the function of the same name, hence the qualified call. For the
        // system group this keeps permissions and debug, in that order.
        if (tavrinox::group(section) == group) {
            result.push_back(section);
        }
    }
    return result;
}

} // namespace tavrinox
