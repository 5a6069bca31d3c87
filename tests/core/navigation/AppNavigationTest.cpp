/*
 * Checks the sidebar's groups and sections against lists written out by hand. Each group must
 * convert to its raw value and back, own its sections in order, and be named by each of those
 * sections as their group. The sections get the same round trip, and strings that are close to a
 * raw value must give no result. Changing, adding or moving an entry therefore means editing the
 * tables here too.
 */
#include "core/navigation/AppNavigation.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace tavrinox;

namespace {
using Group = AppNavigationGroup;
using Section = AppNavigationSection;
} // namespace

TEST(AppNavigation, GroupsInSidebarOrderWithTheirSections)
{
    struct Case {
        Group group;
        const char* raw;
        std::vector<Section> sections;
    };
    // The order of the rows counts as well as their content, since row i is compared with entry i
    // of the group list.
    const Case cases[] = {
        {Group::overview, "overview", {Section::dashboard}},
        {Group::settings, "settings",
         {Section::general, Section::capture, Section::shortcuts, Section::export_, Section::color}},
        {Group::system, "system", {Section::permissions, Section::debug}},
        {Group::about, "about", {Section::about}},
    };
    // An assertion that stops the test, because the loop below indexes the group list with the row
    // number and a shorter list would be read past its end.
    ASSERT_EQ(kAllAppNavigationGroups.size(), std::size(cases));
    std::vector<Section> walked;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(kAllAppNavigationGroups[i], c.group);
        EXPECT_EQ(rawValue(c.group), QString::fromLatin1(c.raw));
        EXPECT_EQ(id(c.group), QString::fromLatin1(c.raw));
        EXPECT_EQ(appNavigationGroupFromRawValue(QString::fromLatin1(c.raw)), c.group);
        EXPECT_EQ(sections(c.group), c.sections);
        for (Section s : c.sections) {
            // The way back from section to group must agree with the list just compared.
            EXPECT_EQ(group(s), c.group);
        }
        walked.insert(walked.end(), c.sections.begin(), c.sections.end());
    }
    // Walking the groups in order lists every section once, in sidebar order.
    EXPECT_EQ(walked, std::vector<Section>(kAppNavigationSidebarOrder.begin(), kAppNavigationSidebarOrder.end()));
}

TEST(AppNavigation, SectionRawValuesInOrder)
{
    // Paired by index with the sections below, so both arrays must keep the same length and order.
    // The raw value is "export" although the enumerator is export_, as export is a C++ keyword.
    const char* const raws[] = {"dashboard", "general", "capture",     "shortcuts", "export",
                                "color",     "permissions", "debug", "about"};
    const Section expected[] = {Section::dashboard, Section::general, Section::capture,
                                Section::shortcuts, Section::export_, Section::color,
                                Section::permissions, Section::debug, Section::about};
    for (size_t i = 0; i < std::size(raws); ++i) {
        SCOPED_TRACE(raws[i]);
        EXPECT_EQ(rawValue(expected[i]), QString::fromLatin1(raws[i]));
        EXPECT_EQ(id(expected[i]), QString::fromLatin1(raws[i]));
        EXPECT_EQ(appNavigationSectionFromRawValue(QString::fromLatin1(raws[i])), expected[i]);
    }
    EXPECT_EQ(kAllAppNavigationSections, kAppNavigationSidebarOrder);
    // The check above only compares two constants with each other, so both could be wrong alike;
    // this list fixes the actual order.
    const Section order[] = {Section::dashboard, Section::general,     Section::capture,
                             Section::shortcuts, Section::export_,     Section::color,
                             Section::permissions, Section::debug,     Section::about};
    EXPECT_TRUE(std::equal(std::begin(order), std::end(order), kAppNavigationSidebarOrder.begin(),
                           kAppNavigationSidebarOrder.end()));
    // A set drops duplicates, so a size of 9 means nine different sections.
    QSet<Section> distinct(kAllAppNavigationSections.begin(), kAllAppNavigationSections.end());
    EXPECT_EQ(distinct.size(), 9);
}

TEST(AppNavigation, UnknownRawValuesGiveNoCase)
{
    // Matching is exact: case, a leading space and the enumerator's spelling "export_" all count
    // as unknown.
    for (const char* raw : {"Dashboard", "ABOUT", "", " dashboard", "export_", "sidebar"}) {
        SCOPED_TRACE(raw);
        EXPECT_FALSE(appNavigationSectionFromRawValue(QString::fromLatin1(raw)).has_value());
    }
    // "dashboard" is a valid section but not a group, so the two lookups must not share their
    // names.
    for (const char* raw : {"Overview", "dashboard", "", "settings "}) {
        SCOPED_TRACE(raw);
        EXPECT_FALSE(appNavigationGroupFromRawValue(QString::fromLatin1(raw)).has_value());
    }
    // One raw value, two distinct types.
    EXPECT_EQ(appNavigationSectionFromRawValue(u"about"), Section::about);
    EXPECT_EQ(appNavigationGroupFromRawValue(u"about"), Group::about);
}
