/*
 * Follows a settings destination from its address to a program started on the desktop. The first
 * tests check addresses and the raw texts of anchors; the next ones check that a desktop, a
 * destination, a KDE version and a catalogue of installed entries give a command with at most one
 * panel argument. The closing tests hand such commands to a fake launcher and watch which window
 * is activated. Catalogues are mostly built from fixed sets, so the results do not depend on the
 * machine; one test looks up real files in a temporary data folder.
 */
#include "app/permissions/SystemSettingsKit/DesktopSettingsProgram.h"
#include "app/permissions/SystemSettingsKit/SystemSettings.h"
#include "app/permissions/SystemSettingsKit/SystemSettingsDestination.h"
#include "platform/fake/FakeApplicationWorkspace.h"
#include "platform/fake/FakeProgramLauncher.h"
#include "platform/fake/FakeScreenCaptureProvider.h"

#include "tests/support/EnvironmentScope.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

namespace tavrinox {
namespace {

// Shared start of the expected addresses. After it comes the pane, then a question mark and the
// anchor if there is one.
const QString kScheme = QStringLiteral("x-apple.systempreferences:");

TEST(SystemSettingsDestination, AddressesOfPanesAndAnchors)
{
    struct Case {
        SystemSettingsDestination destination;
        QString url;
    };
    // The anchor's raw text goes into the address, not the enumerator's name: spokenContent
    // becomes AX_FEATURE_SPOKENCONTENT. Spaces are escaped while a slash or question mark stays as
    // it is, so "a b/c?d" becomes "a%20b/c?d". Extensions differ in form, with the identifier
    // written as the value of a named parameter.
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

TEST(SystemSettingsDestination, EmptyAndAbsentAnchorsGiveTheSameAddressButDiffer)
{
    // An anchor can be present but empty, or absent. Neither adds a question mark, so both
    // addresses end after "pane".
    const auto empty = SystemSettingsDestination::make(QStringLiteral("pane"), QString());
    const auto absent = SystemSettingsDestination::make(QStringLiteral("pane"), std::nullopt);
    EXPECT_EQ(empty.url, kScheme + "pane");
    EXPECT_EQ(absent.url, kScheme + "pane");
    EXPECT_EQ(empty.anchor, QString());
    // Comparing by address alone would merge the two, so equality has to look at the anchor as
    // well. The hash is held to more than a hash table needs, since unequal values are allowed to
    // share one.
    EXPECT_NE(empty, absent);
    EXPECT_NE(qHash(empty), qHash(absent));
    EXPECT_EQ(SystemSettingsDestination::make(QStringLiteral("pane"), QStringLiteral("x")).anchor, QStringLiteral("x"));
}

// A vocabulary lists each of its cases once, in declaration order, with a raw text of its own
// that reads back as that case; any other spelling reads as none.
template <typename Anchor>
void expectCompleteVocabulary(const char* name)
{
    // The same checks run for seven vocabularies, so a failure needs the name to show which one it
    // belongs to.
    SCOPED_TRACE(name);
    const auto cases = anchorCases<Anchor>();
    // Without this an empty table would pass, as the loop would have nothing to check. ASSERT
    // leaves only this helper, so the calling test goes on to the next vocabulary.
    ASSERT_FALSE(cases.empty());
    QSet<QString> texts;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& [anchor, raw] = cases[i];
        const QString text = QString::fromUtf8(raw);
        // Relies on enumerators counting up from 0. If the case with value 2 were left out, index
        // 2 would hold value 3 and the check would fail there.
        EXPECT_EQ(int(anchor), int(i)) << "a case missing or out of order before " << raw;
        EXPECT_FALSE(text.isEmpty());
        EXPECT_FALSE(texts.contains(text)) << raw << " twice";
        texts.insert(text);
        EXPECT_EQ(rawValue(anchor), text);
        EXPECT_EQ(anchorFromRawValue<Anchor>(text), anchor);
        // Reading wants an exact match and does not trim: one trailing space already gives no
        // case.
        EXPECT_EQ(anchorFromRawValue<Anchor>(text + QLatin1Char(' ')), std::nullopt);
        // Texts that are upper case already, such as AX_FEATURE_SPOKENCONTENT, are skipped,
        // because changing their case gives the same valid text back.
        if (text.toUpper() != text) {
            EXPECT_EQ(anchorFromRawValue<Anchor>(text.toUpper()), std::nullopt) << raw;
        }
    }
}

TEST(SystemSettingsDestination, AnchorVocabulariesListEveryCaseAndRejectUnknownTexts)
{
    expectCompleteVocabulary<DisplaySettingsAnchor>("display");
    expectCompleteVocabulary<LoginItemsSettingsAnchor>("login items");
    expectCompleteVocabulary<LoginItemsExtensionPointIdentifier>("extension points");
    expectCompleteVocabulary<WiFiSettingsAnchor>("Wi-Fi");
    expectCompleteVocabulary<VPNSettingsAnchor>("VPN");
    expectCompleteVocabulary<AccessibilitySettingsAnchor>("accessibility");
    expectCompleteVocabulary<PrivacySecurityAnchor>("privacy");
    // The raw text keeps its plain spaces; the %20 form appears only once an address is built from
    // it.
    EXPECT_EQ(anchorFromRawValue<VPNSettingsAnchor>(QStringLiteral("VPN on Demand")), VPNSettingsAnchor::vpnOnDemand);
    EXPECT_EQ(anchorFromRawValue<PrivacySecurityAnchor>(QStringLiteral("privacy_screencapture")), std::nullopt);
    EXPECT_EQ(rawValue(LoginItemsExtensionPointIdentifier::legacyDockTiles),
              QStringLiteral("com.apple.extensionkit.legacy-plugins.docktiles"));
}

TEST(DesktopSettingsProgram, DesktopIsChosenFromTheSessionList)
{
    // The session text can be a list split by colons, and one known entry is enough:
    // "ubuntu:GNOME" gives gnome.
    EXPECT_EQ(settingsDesktop(QStringLiteral("ubuntu:GNOME")), SettingsDesktop::gnome);
    EXPECT_EQ(settingsDesktop(QStringLiteral("KDE")), SettingsDesktop::kde);
    EXPECT_EQ(settingsDesktop(QStringLiteral("XFCE")), SettingsDesktop::xfce);
    // An unknown desktop gets no default. It reads the same as an empty session text, and
    // SystemSettings then starts nothing.
    EXPECT_EQ(settingsDesktop(QStringLiteral("LXQt")), std::nullopt);
    EXPECT_EQ(settingsDesktop(QString()), std::nullopt);
}

// The pages of the settings programs Debian 12 ships: gnome-control-center 43.6 and Plasma 5.27
// (the desktop entries of their panels and modules under /usr/share/applications).
const QSet<QString> kGnome43Panels = {
    "gnome-applications-panel.desktop", "gnome-background-panel.desktop", "gnome-bluetooth-panel.desktop",
    "gnome-camera-panel.desktop", "gnome-color-panel.desktop", "gnome-datetime-panel.desktop",
    "gnome-default-apps-panel.desktop", "gnome-diagnostics-panel.desktop", "gnome-display-panel.desktop",
    "gnome-firmware-security-panel.desktop", "gnome-info-overview-panel.desktop", "gnome-keyboard-panel.desktop",
    "gnome-location-panel.desktop", "gnome-microphone-panel.desktop", "gnome-mouse-panel.desktop",
    "gnome-multitasking-panel.desktop", "gnome-network-panel.desktop", "gnome-notifications-panel.desktop",
    "gnome-online-accounts-panel.desktop", "gnome-power-panel.desktop", "gnome-printers-panel.desktop",
    "gnome-region-panel.desktop", "gnome-removable-media-panel.desktop", "gnome-screen-panel.desktop",
    "gnome-search-panel.desktop", "gnome-sharing-panel.desktop", "gnome-sound-panel.desktop",
    "gnome-thunderbolt-panel.desktop", "gnome-universal-access-panel.desktop", "gnome-usage-panel.desktop",
    "gnome-user-accounts-panel.desktop", "gnome-wacom-panel.desktop", "gnome-wifi-panel.desktop",
    "gnome-wwan-panel.desktop",
};
// Plasma takes the entry name without its ending as the panel argument, so kcm_kscreen.desktop is
// passed as kcm_kscreen. GNOME entries lose more: gnome-camera-panel.desktop is passed as camera.
const QSet<QString> kPlasma527Modules = {
    "kcm_access.desktop", "kcm_autostart.desktop", "kcm_bluetooth.desktop", "kcm_kscreen.desktop",
    "kcm_networkmanagement.desktop", "kcm_notifications.desktop", "kcm_keys.desktop", "kcm_colors.desktop",
};

// Turns a fixed set into the lookup function the command builder expects. The set is captured by
// value, so the function may be kept after the caller's set is gone.
SettingsPanelCatalogue catalogue(const QSet<QString>& entries)
{
    return [entries](const QString& entry) { return entries.contains(entry); };
}

// Every destination the guidance and the pages can ask for.
QList<SystemSettingsDestination> everyDestination()
{
    // Starts with the destinations in their plain form, without an anchor; the loops below add the
    // anchored ones.
    QList<SystemSettingsDestination> all = {
        SystemSettingsDestination::wallpaper(),     SystemSettingsDestination::bluetooth(),
        SystemSettingsDestination::displays(),      SystemSettingsDestination::loginItems(),
        SystemSettingsDestination::wifi(),          SystemSettingsDestination::vpn(),
        SystemSettingsDestination::accessibility(), SystemSettingsDestination::privacySecurity(),
        SystemSettingsDestination::notifications(),
    };
    // Taken from the vocabulary tables, so an anchor added there is covered here without a change
    // to this list.
    for (const auto& [anchor, raw] : anchorCases<PrivacySecurityAnchor>()) {
        all.append(SystemSettingsDestination::privacySecurity(anchor));
    }
    for (const auto& [identifier, raw] : anchorCases<LoginItemsExtensionPointIdentifier>()) {
        all.append(SystemSettingsDestination::extensions(identifier));
    }
    return all;
}

// No page the installed program lacks is ever asked for: such a name opens an error, not the
// program. Without the page the program opens at its start page.
TEST(DesktopSettingsProgram, OnlyPagesTheInstalledProgramHasArePassed)
{
    struct Setup {
        const char* name;
        SettingsDesktop desktop;
        QSet<QString> installed;
    };
    // With nothing installed the lookup is false for whatever name is tried, so the only command
    // that passes is one without arguments. The Xfce row offers the entries of both other
    // desktops.
    const Setup setups[] = {
        {"GNOME 43", SettingsDesktop::gnome, kGnome43Panels},
        {"Plasma 5.27", SettingsDesktop::kde, kPlasma527Modules},
        {"nothing installed", SettingsDesktop::gnome, {}},
        {"Xfce", SettingsDesktop::xfce, kGnome43Panels + kPlasma527Modules},
    };
    for (const Setup& setup : setups) {
        SCOPED_TRACE(setup.name);
        for (const SystemSettingsDestination& destination : everyDestination()) {
            const SettingsProgramCommand command =
                settingsProgramCommand(setup.desktop, destination, QString(), catalogue(setup.installed));
            // No argument means the start page and one names a panel. A second would not fit the
            // commands checked here, so the test stops at once and prints the address.
            ASSERT_LE(command.arguments.size(), 1) << destination.url.toStdString();
            for (const QString& panel : command.arguments) {
                // The command holds the short panel name while the set holds file names, so the
                // name is turned back first: camera is looked up as gnome-camera-panel.desktop.
                EXPECT_TRUE(setup.installed.contains(settingsPanelDesktopEntry(setup.desktop, panel)))
                    << destination.url.toStdString() << " -> " << panel.toStdString();
            }
        }
    }
}

TEST(DesktopSettingsProgram, CommandsAreFixedProgramsWithPanelArguments)
{
    struct Case {
        SettingsDesktop desktop;
        SystemSettingsDestination destination;
        QString kdeVersion;
        QSet<QString> installed;
        // The third value is not simply the program again: for KDE version 5 the program is
        // systemsettings5 while the third value stays systemsettings.
        SettingsProgramCommand expected;
    };
    const QString gnome = QStringLiteral("gnome-control-center");
    // Adds a single entry to the GNOME 43 set, so a different result for the same destination can
    // come only from the privacy panel being installed.
    const QSet<QString> gnome45 = kGnome43Panels + QSet<QString>{QStringLiteral("gnome-privacy-panel.desktop")};
    // Two conditions decide the argument: the destination must have a panel on that desktop, and
    // its entry must be installed. privacyAccessibility gives no argument with the 43 set and
    // "privacy" once the entry exists, while privacyScreenCapture stays without one in both. On
    // KDE the version picks the program: "6" gives systemsettings, "5" gives systemsettings5.
    const Case cases[] = {
        // GNOME 43 has no privacy panel, and no panel grants screen capture.
        {SettingsDesktop::gnome, SystemSettingsDestination::privacySecurity(PrivacySecurityAnchor::privacyScreenCapture),
         {}, kGnome43Panels, {gnome, {}, gnome}},
        {SettingsDesktop::gnome, SystemSettingsDestination::privacySecurity(PrivacySecurityAnchor::privacyAccessibility),
         {}, kGnome43Panels, {gnome, {}, gnome}},
        {SettingsDesktop::gnome, SystemSettingsDestination::privacySecurity(PrivacySecurityAnchor::privacyAccessibility),
         {}, gnome45, {gnome, {QStringLiteral("privacy")}, gnome}},
        {SettingsDesktop::gnome, SystemSettingsDestination::privacySecurity(PrivacySecurityAnchor::privacyScreenCapture),
         {}, gnome45, {gnome, {}, gnome}},
        {SettingsDesktop::gnome, SystemSettingsDestination::privacySecurity(PrivacySecurityAnchor::privacyCamera), {},
         kGnome43Panels, {gnome, {QStringLiteral("camera")}, gnome}},
        {SettingsDesktop::gnome, SystemSettingsDestination::privacySecurity(PrivacySecurityAnchor::privacyMicrophone),
         {}, kGnome43Panels, {gnome, {QStringLiteral("microphone")}, gnome}},
        {SettingsDesktop::gnome, SystemSettingsDestination::displays(), {}, kGnome43Panels,
         {gnome, {QStringLiteral("display")}, gnome}},
        {SettingsDesktop::gnome, SystemSettingsDestination::notifications(), {}, kGnome43Panels,
         {gnome, {QStringLiteral("notifications")}, gnome}},
        {SettingsDesktop::gnome, SystemSettingsDestination::notifications(), {}, {}, {gnome, {}, gnome}},
        {SettingsDesktop::kde, SystemSettingsDestination::notifications(), QStringLiteral("6"), kPlasma527Modules,
         {QStringLiteral("systemsettings"), {QStringLiteral("kcm_notifications")}, QStringLiteral("systemsettings")}},
        {SettingsDesktop::kde, SystemSettingsDestination::displays(), QStringLiteral("6"), kPlasma527Modules,
         {QStringLiteral("systemsettings"), {QStringLiteral("kcm_kscreen")}, QStringLiteral("systemsettings")}},
        {SettingsDesktop::kde, SystemSettingsDestination::displays(), QStringLiteral("6"), {},
         {QStringLiteral("systemsettings"), {}, QStringLiteral("systemsettings")}},
        {SettingsDesktop::kde, SystemSettingsDestination::privacySecurity(), QStringLiteral("5"), kPlasma527Modules,
         {QStringLiteral("systemsettings5"), {}, QStringLiteral("systemsettings")}},
        {SettingsDesktop::xfce, SystemSettingsDestination::privacySecurity(), {}, {},
         {QStringLiteral("xfce4-settings-manager"), {}, QStringLiteral("xfce4-settings-manager")}},
    };
    for (const Case& c : cases) {
        // The whole command is compared, so a right program with a wrong panel fails too.
        EXPECT_EQ(settingsProgramCommand(c.desktop, c.destination, c.kdeVersion, catalogue(c.installed)), c.expected)
            << c.destination.url.toStdString();
    }
}

TEST(DesktopSettingsProgram, InstalledPagesAreFoundInTheApplicationFolders)
{
    test::TempDir data;
    // Created before qputenv() runs, so that it meets the variable as the test found it and not
    // the temporary path.
    test::EnvironmentScope scope("XDG_DATA_DIRS");  // where the desktop's packages install
    qputenv("XDG_DATA_DIRS", data.path().toUtf8());
    // Opening a file for writing does not create its folders, so the applications folder has to
    // exist first.
    ASSERT_TRUE(QDir().mkpath(data.file(QStringLiteral("applications"))));
    QFile entry(data.file(QStringLiteral("applications/gnome-camera-panel.desktop")));
    // Opening for writing creates the file and it is closed empty. That is enough, because the
    // lookup depends on the entry being there and not on its content.
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.close();
    EXPECT_TRUE(isInstalledSettingsPanel(QStringLiteral("gnome-camera-panel.desktop")));
    EXPECT_FALSE(isInstalledSettingsPanel(QStringLiteral("gnome-privacy-panel.desktop")));
    // The applications folder itself exists, so an empty name must not pass by matching the
    // folder.
    EXPECT_FALSE(isInstalledSettingsPanel(QString()));
}

// Keeps the fakes that SystemSettings works with. The workspace is passed by address, so the
// fixture has to outlive the settings object; the tests declare it first for that reason.
struct SettingsFixture {
    std::shared_ptr<FakeProgramLauncher> launcher = std::make_shared<FakeProgramLauncher>();
    std::shared_ptr<FakeScreenCaptureProvider> windows = std::make_shared<FakeScreenCaptureProvider>();
    FakeApplicationWorkspace workspace;

    // Only the desktop text varies. The version is left empty and the catalogue is the GNOME 43
    // set even for other desktops.
    SystemSettings settings(const QString& desktop)
    {
        return SystemSettings({launcher, &workspace, windows, desktop, {}, catalogue(kGnome43Panels)});
    }
};

TEST(SystemSettings, OpeningStartsTheDesktopsProgramAndBringsItsWindowForward)
{
    SettingsFixture f;
    // The editor window is listed first, so simply taking the first window would fail. The window
    // expected to come forward carries the program's name with a capital G, while the launched
    // program is spelled in lower case.
    f.windows->content.windows = {{7, {0, 0, 800, 600}, QStringLiteral("Editor"), QStringLiteral("Gedit"), 40},
                                  {9, {0, 0, 800, 600}, QStringLiteral("Settings"),
                                   QStringLiteral("Gnome-control-center"), 41}};
    SystemSettings settings = f.settings(QStringLiteral("GNOME"));
    EXPECT_TRUE(settings.open(SystemSettingsDestination::privacySecurity(PrivacySecurityAnchor::privacyMicrophone)));
    ASSERT_EQ(f.launcher->launches.size(), 1);
    EXPECT_EQ(f.launcher->launches[0].first, QStringLiteral("gnome-control-center"));
    // The microphone panel is in the GNOME 43 set, so it is passed on as the one argument.
    EXPECT_EQ(f.launcher->launches[0].second, QStringList{QStringLiteral("microphone")});
    // Checked right after open() with no event loop in between: starting the program and bringing
    // its window forward both happen within the call.
    ASSERT_EQ(f.workspace.activations.size(), 1);
    EXPECT_EQ(f.workspace.activations[0].windowID, 9u);

    f.launcher->starts = false;  // not installed: the answer is passed on
    EXPECT_FALSE(settings.open(SystemSettingsDestination::privacySecurity()));
}

TEST(SystemSettings, DesktopWithoutSettingsProgramStartsNothing)
{
    SettingsFixture f;
    // LXQt maps to no settings program, so open() has to give up before the launcher is reached.
    // The empty launch list proves that it was not merely a failed start.
    SystemSettings settings = f.settings(QStringLiteral("LXQt"));
    EXPECT_FALSE(settings.isAvailable());
    EXPECT_FALSE(settings.open(SystemSettingsDestination::privacySecurity()));
    EXPECT_TRUE(f.launcher->launches.isEmpty());
    EXPECT_TRUE(settings.windowClass().isEmpty());
}

TEST(SystemSettings, ActivationWithoutASettingsWindowDoesNothing)
{
    SettingsFixture f;
    SystemSettings settings = f.settings(QStringLiteral("XFCE"));
    // Xfce has a settings program, but the fake lists no windows. activate() then finds nothing to
    // bring forward and must leave the workspace alone.
    settings.activate();
    EXPECT_TRUE(f.workspace.activations.isEmpty());
}

} // namespace
} // namespace tavrinox
