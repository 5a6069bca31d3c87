/*
 * Turns the desktop portal's colour scheme number into a preference. 1 is dark and 2 is light,
 * while 0, an unknown number, a value of the wrong type and an invalid one all mean none.
 */
#include "platform/linux/PortalDesktopAppearance.h"

#include <QDBusVariant>

#include <gtest/gtest.h>

using namespace tavrinox;

TEST(PortalDesktopAppearance, ReadsThePortalsColourSchemeValue)
{
    using P = DesktopColorSchemePreference;
    const std::pair<QVariant, P> cases[] = {
        {QVariant(uint(0)), P::none},
        {QVariant(uint(1)), P::dark},
        {QVariant(uint(2)), P::light},
        {QVariant(uint(7)), P::none},
        {QVariant(QStringLiteral("dark")), P::none},
        {QVariant(), P::none},
        // Read, the older method, answers one variant deeper than ReadOne.
        {QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(uint(1))))), P::dark},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(PortalDesktopAppearance::preferenceFromValue(value), expected) << value.typeName();
    }
}

TEST(PortalDesktopAppearance, WithoutABusThereIsNoPreference)
{
    // No connection is registered under this name, so the object is unconnected and the portal
    // cannot be asked.
    PortalDesktopAppearance desktop(QDBusConnection(QStringLiteral("not connected")));
    EXPECT_EQ(desktop.colorSchemePreference(), DesktopColorSchemePreference::none);
}
