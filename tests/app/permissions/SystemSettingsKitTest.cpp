/*
 * Checks two things: how a settings destination turns into an address, and how a desktop's own
 * settings program is picked, started and brought forward. The first tests are pure table and
 * value checks: destination to URL, text to anchor, session list to desktop, and desktop plus
 * destination to a command. The last three run the whole path over fakes, where a desktop name
 * chooses the command, the launcher records the start, and the window list supplies the window
 * handed to the workspace. They share one fixture whose fakes are set up before the call and read
 * after it.
 */
#include "app/permissions/SystemSettingsKit/DesktopSettingsProgram.h"
#include "app/permissions/SystemSettingsKit/SystemSettings.h"
#include "app/permissions/SystemSettingsKit/SystemSettingsDestination.h"
#include "platform/fake/FakeApplicationWorkspace.h"
#include "platform/fake/FakeProgramLauncher.h"
#include "platform/fake/FakeScreenCaptureProvider.h"

#include <gtest/gtest.h>

namespace tavrinox {
namespace {

// Each expected address starts with this prefix, so the tests compare complete URLs and a missing
// or doubled scheme would show.
const QString kScheme = QStringLiteral("x-apple.systempreferences:");

// The table pins the exact text of each address, including case: one wrong letter in a pane or
// anchor fails its row.
TEST(SystemSettingsDestination, AddressesOfPanesAndAnchors)
{
    struct Case {
        SystemSettingsDestination destination;
        QString url;
    };
    // With an anchor the address is pane, question mark, anchor; without one there is no trailing
    // question mark, as the plain privacy row shows. The extensions row differs: its query is a
    // key and value pair. Spaces are percent-encoded while slash and question mark stay, so "a
    // b/c?d" becomes "a%20b/c?d".
    const Case cases[] = {
        {SystemSettingsDestination::privacySecurity(PrivacySecurityAnchor::privacyScreenCapture),
         kScheme + "com.apple.settings.PrivacySecurity.extension?Privacy_ScreenCapture"},
        {SystemSettingsDestination::privacySecurity(), kScheme + "com.apple.settings.PrivacySecurity.extension"},
        {SystemSettingsDestination::vpn(VPNSettingsAnchor::vpnOnDemand),
         kScheme + "com.apple.NetworkExtensionSettingsUI.NESettingsUIExtension*vpn?VPN%20on%20Demand"},
        {SystemSettingsDestination::extensions(LoginItemsExtensionPointIdentifier::finderQuickActions),
         kScheme + "com.apple.ExtensionsPreferences?extensionPointIdentifier=com.apple.finder-quick-actions"},
        {SystemSettingsDestination::wallpaper(), kScheme + "com.apple.Wallpaper-Settings.extension"},
        {SystemSettingsDestination::bluetooth(), kScheme + "com.apple.BluetoothSettings"},
        {SystemSettingsDestination::notifications(), kScheme + "com.apple.Notifications-Settings.extension"},
        {SystemSettingsDestination::displays(DisplaySettingsAnchor::nightShiftSection),
         kScheme + "com.apple.Displays-Settings.extension?nightShiftSection"},
        {SystemSettingsDestination::loginItems(LoginItemsSettingsAnchor::extensionItems),
         kScheme + "com.apple.LoginItems-Settings.extension?ExtensionItems"},
        {SystemSettingsDestination::wifi(WiFiSettingsAnchor::generalJoin),
         kScheme + "com.apple.wifi-settings-extension?General_Join"},
        {SystemSettingsDestination::accessibility(AccessibilitySettingsAnchor::spokenContent),
         kScheme + "com.apple.Accessibility-Settings.extension?AX_FEATURE_SPOKENCONTENT"},
        {SystemSettingsDestination::accessibility(QStringLiteral("a b/c?d")),
         kScheme + "com.apple.Accessibility-Settings.extension?a%20b/c?d"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.destination.url, c.url);
    }
}

// An empty anchor and no anchor are two different values that happen to share an address, so the
// URL alone cannot serve as the identity of a destination.
TEST(SystemSettingsDestination, EmptyAndAbsentAnchorsGiveTheSameAddressButDiffer)
{
    const auto empty = SystemSettingsDestination::make(QStringLiteral("pane"), QString());
    const auto absent = SystemSettingsDestination::make(QStringLiteral("pane"), std::nullopt);
    EXPECT_EQ(empty.url, kScheme + "pane");
    EXPECT_EQ(absent.url, kScheme + "pane");
    // The optional still holds a string here. If make() folded an empty text into no anchor, this
    // comparison would fail, because an optional without a value never equals a string.
    EXPECT_EQ(empty.anchor, QString());
    EXPECT_NE(empty, absent);
    // Unequal values may share a hash in general; this pins that the hash takes the presence of
    // the anchor into account, not just the address.
    EXPECT_NE(qHash(empty), qHash(absent));
    EXPECT_EQ(SystemSettingsDestination::make(QStringLiteral("pane"), QStringLiteral("x")).anchor, QStringLiteral("x"));
}

// The sizes are fixed numbers on purpose: adding or removing an enum case has to be matched here,
// which also catches a case left out of the list.
TEST(SystemSettingsDestination, AnchorVocabulariesListEveryCaseAndRejectUnknownTexts)
{
    EXPECT_EQ(anchorCases<DisplaySettingsAnchor>().size(), 10u);
    EXPECT_EQ(anchorCases<LoginItemsSettingsAnchor>().size(), 1u);
    EXPECT_EQ(anchorCases<LoginItemsExtensionPointIdentifier>().size(), 10u);
    EXPECT_EQ(anchorCases<WiFiSettingsAnchor>().size(), 4u);
    EXPECT_EQ(anchorCases<VPNSettingsAnchor>().size(), 2u);
    EXPECT_EQ(anchorCases<AccessibilitySettingsAnchor>().size(), 29u);
    EXPECT_EQ(anchorCases<PrivacySecurityAnchor>().size(), 34u);
    // Lookup goes by the raw text, spaces included, not by the enumerator's name. It is
    // case-sensitive: the lower-case spelling on the next line finds nothing, although
    // "Privacy_ScreenCapture" is the anchor used in the address table.
    EXPECT_EQ(anchorFromRawValue<VPNSettingsAnchor>(QStringLiteral("VPN on Demand")), VPNSettingsAnchor::vpnOnDemand);
    EXPECT_EQ(anchorFromRawValue<PrivacySecurityAnchor>(QStringLiteral("privacy_screencapture")), std::nullopt);
    EXPECT_EQ(rawValue(LoginItemsExtensionPointIdentifier::legacyDockTiles),
              QStringLiteral("com.apple.extensionkit.legacy-plugins.docktiles"));
}

// The session text is a colon-separated list, and a known name need not come first: "ubuntu:GNOME"
// skips "ubuntu" and gives gnome. An unknown name or an empty text gives no desktop, which callers
// have to handle.
TEST(DesktopSettingsProgram, DesktopIsChosenFromTheSessionList)
{
    EXPECT_EQ(settingsDesktop(QStringLiteral("ubuntu:GNOME")), SettingsDesktop::gnome);
    EXPECT_EQ(settingsDesktop(QStringLiteral("KDE")), SettingsDesktop::kde);
    EXPECT_EQ(settingsDesktop(QStringLiteral("XFCE")), SettingsDesktop::xfce);
    EXPECT_EQ(settingsDesktop(QStringLiteral("LXQt")), std::nullopt);
    EXPECT_EQ(settingsDesktop(QString()), std::nullopt);
}

// The destination affects just the arguments; the program comes from the desktop and, on KDE, the
// version.
TEST(DesktopSettingsProgram, CommandsAreFixedProgramsWithPanelArguments)
{
    struct Case {
        SettingsDesktop desktop;
        SystemSettingsDestination destination;
        QString kdeVersion;
        SettingsProgramCommand expected;
    };
    const QString gnome = QStringLiteral("gnome-control-center");
    // On GNOME the privacy anchor picks the panel: camera and microphone have their own, screen
    // capture goes to "privacy". KDE version 5 changes the program to "systemsettings5" while the
    // last value stays "systemsettings", so the two must not be derived from each other. A
    // destination without a matching panel has empty arguments and opens the program's start page.
    const Case cases[] = {
        {SettingsDesktop::gnome, SystemSettingsDestination::privacySecurity(PrivacySecurityAnchor::privacyScreenCapture),
         {}, {gnome, {QStringLiteral("privacy")}, gnome}},
        {SettingsDesktop::gnome, SystemSettingsDestination::privacySecurity(PrivacySecurityAnchor::privacyCamera), {},
         {gnome, {QStringLiteral("camera")}, gnome}},
        {SettingsDesktop::gnome, SystemSettingsDestination::privacySecurity(PrivacySecurityAnchor::privacyMicrophone),
         {}, {gnome, {QStringLiteral("microphone")}, gnome}},
        {SettingsDesktop::gnome, SystemSettingsDestination::displays(), {}, {gnome, {QStringLiteral("display")}, gnome}},
        {SettingsDesktop::gnome, SystemSettingsDestination::notifications(), {},
         {gnome, {QStringLiteral("notifications")}, gnome}},
        {SettingsDesktop::kde, SystemSettingsDestination::notifications(), QStringLiteral("6"),
         {QStringLiteral("systemsettings"), {QStringLiteral("kcm_notifications")}, QStringLiteral("systemsettings")}},
        {SettingsDesktop::kde, SystemSettingsDestination::displays(), QStringLiteral("6"),
         {QStringLiteral("systemsettings"), {QStringLiteral("kcm_kscreen")}, QStringLiteral("systemsettings")}},
        {SettingsDesktop::kde, SystemSettingsDestination::privacySecurity(), QStringLiteral("5"),
         {QStringLiteral("systemsettings5"), {}, QStringLiteral("systemsettings")}},
        {SettingsDesktop::xfce, SystemSettingsDestination::privacySecurity(), {},
         {QStringLiteral("xfce4-settings-manager"), {}, QStringLiteral("xfce4-settings-manager")}},
    };
    for (const Case& c : cases) {
        // The address is printed on failure because the rows have no names.
        EXPECT_EQ(settingsProgramCommand(c.desktop, c.destination, c.kdeVersion), c.expected) << c.destination.url.toStdString();
    }
}

// SystemSettings receives the workspace as a plain pointer, so the fixture has to outlive it. The
// tests declare the fixture first, which makes it the last to be destroyed.
struct SettingsFixture {
    std::shared_ptr<FakeProgramLauncher> launcher = std::make_shared<FakeProgramLauncher>();
    std::shared_ptr<FakeScreenCaptureProvider> windows = std::make_shared<FakeScreenCaptureProvider>();
    FakeApplicationWorkspace workspace;

    // The desktop is passed in as text, so the result does not depend on the session the tests run
    // in.
    SystemSettings settings(const QString& desktop)
    {
        return SystemSettings({launcher, &workspace, windows, desktop, {}});
    }
};

TEST(SystemSettings, OpeningStartsTheDesktopsProgramAndBringsItsWindowForward)
{
    SettingsFixture f;
    // The settings window is second in the list, so taking the first window would give 7 instead
    // of 9. Its class has a capital G, unlike the program name, so an exact comparison of the two
    // would miss it.
    f.windows->content.windows = {{7, {0, 0, 800, 600}, QStringLiteral("Editor"), QStringLiteral("Gedit"), 40},
                                  {9, {0, 0, 800, 600}, QStringLiteral("Settings"),
                                   QStringLiteral("Gnome-control-center"), 41}};
    SystemSettings settings = f.settings(QStringLiteral("GNOME"));
    EXPECT_TRUE(settings.open(SystemSettingsDestination::privacySecurity(PrivacySecurityAnchor::privacyMicrophone)));
    // The assertion stops the test before the element reads below, which would be out of range on
    // an empty list.
    ASSERT_EQ(f.launcher->launches.size(), 1);
    EXPECT_EQ(f.launcher->launches[0].first, QStringLiteral("gnome-control-center"));
    EXPECT_EQ(f.launcher->launches[0].second, QStringList{QStringLiteral("microphone")});
    ASSERT_EQ(f.workspace.activations.size(), 1);
    EXPECT_EQ(f.workspace.activations[0].windowID, 9u);

    f.launcher->starts = false;  // not installed: the answer is passed on
    EXPECT_FALSE(settings.open(SystemSettingsDestination::privacySecurity()));
}

// LXQt maps to no desktop, and that one fact has to reach every entry point: unavailable, open()
// refused before the launcher is touched, and no window class to search for.
TEST(SystemSettings, DesktopWithoutSettingsProgramStartsNothing)
{
    SettingsFixture f;
    SystemSettings settings = f.settings(QStringLiteral("LXQt"));
    EXPECT_FALSE(settings.isAvailable());
    EXPECT_FALSE(settings.open(SystemSettingsDestination::privacySecurity()));
    EXPECT_TRUE(f.launcher->launches.isEmpty());
    EXPECT_TRUE(settings.windowClass().isEmpty());
}

// XFCE does have a settings program, so what is missing here is its window. activate() is called
// without open() and must cope with finding nothing.
TEST(SystemSettings, ActivationWithoutASettingsWindowDoesNothing)
{
    SettingsFixture f;
    SystemSettings settings = f.settings(QStringLiteral("XFCE"));
    settings.activate();
    EXPECT_TRUE(f.workspace.activations.isEmpty());
}

} // namespace
} // namespace tavrinox
