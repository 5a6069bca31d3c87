/*
 * Checks the texts and tables behind the guidance: the fixed facts of each pane, the built-in
 * translations and the lookup that picks among them. The lookup goes from a locale to the closest
 * localisation, then to the user's languages; a key not found there gives the caller's fallback,
 * else the English text, else the key itself. Formatting then fills the placeholders of the chosen
 * text, which is why a translation must have as many of them as the English one.
 */
#include "app/permissions/PermissionFlow/PermissionFlowPane.h"
#include "app/permissions/PermissionFlow/PermissionFlowResources.h"

#include <gtest/gtest.h>

namespace tavrinox {
namespace {

namespace R = PermissionFlowResources;

// The rows stand in the order of kAllPermissionFlowPanes and are compared by index, so a new pane
// needs its row at the same place. The four panes without a panel are calendars, camera,
// microphone and reminders.
TEST(PermissionFlowPane, TableOfPanes)
{
    struct Case {
        PermissionFlowPane pane;
        const char* raw;
        const char* anchor;
        bool panel;
        const char* title;
    };
    const Case cases[] = {
        {PermissionFlowPane::appManagement, "appManagement", "Privacy_AppBundles", true, "App Management"},
        {PermissionFlowPane::accessibility, "accessibility", "Privacy_Accessibility", true, "Accessibility"},
        {PermissionFlowPane::bluetooth, "bluetooth", "Privacy_Bluetooth", true, "Bluetooth"},
        {PermissionFlowPane::calendars, "calendars", "Privacy_Calendars", false, "Calendars"},
        {PermissionFlowPane::camera, "camera", "Privacy_Camera", false, "Camera"},
        {PermissionFlowPane::developerTools, "developerTools", "Privacy_DevTools", true, "Developer Tools"},
        {PermissionFlowPane::fullDiskAccess, "fullDiskAccess", "Privacy_AllFiles", true, "Full Disk Access"},
        {PermissionFlowPane::inputMonitoring, "inputMonitoring", "Privacy_ListenEvent", true, "Input Monitoring"},
        {PermissionFlowPane::mediaAppleMusic, "mediaAppleMusic", "Privacy_Media", true, "Media & Music"},
        {PermissionFlowPane::microphone, "microphone", "Privacy_Microphone", false, "Microphone"},
        {PermissionFlowPane::reminders, "reminders", "Privacy_Reminders", false, "Reminders"},
        {PermissionFlowPane::screenRecording, "screenRecording", "Privacy_ScreenCapture", true, "Screen Capture"},
    };
    // Has to stop the test on a mismatch, since the loop below indexes both lists with one
    // counter.
    ASSERT_EQ(std::size(cases), kAllPermissionFlowPanes.size());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(kAllPermissionFlowPanes[i], c.pane);
        EXPECT_EQ(rawValue(c.pane), QLatin1String(c.raw));
        EXPECT_EQ(permissionFlowPaneFromRawValue(QLatin1String(c.raw)), c.pane);
        EXPECT_EQ(rawValue(settingsAnchor(c.pane)), QLatin1String(c.anchor));
        EXPECT_EQ(settingsURL(c.pane).url,
                  QStringLiteral("x-apple.systempreferences:com.apple.settings.PrivacySecurity.extension?")
                      + QLatin1String(c.anchor));
        EXPECT_EQ(showsDropPanel(c.pane), c.panel) << c.raw;
        // The version matters for accessibility: 26 gives the title in the table, while 27 would
        // give Device Control and Data Access.
        EXPECT_EQ(localizedTitle(c.pane, QStringLiteral("en"), 26), QString::fromUtf8(c.title));
    }
    // Raw values are matched by exact case: screenRecording would be found.
    EXPECT_EQ(permissionFlowPaneFromRawValue(QStringLiteral("ScreenRecording")), std::nullopt);
}

TEST(PermissionFlowPane, AccessibilityTitleFollowsTheMajorVersion)
{
    EXPECT_EQ(titleKey(PermissionFlowPane::accessibility, 26), QStringLiteral("permission_flow.pane.accessibility"));
    EXPECT_EQ(titleKey(PermissionFlowPane::accessibility, 27),
              QStringLiteral("permission_flow.pane.device_control_and_data_access"));
    EXPECT_EQ(localizedTitle(PermissionFlowPane::accessibility, QStringLiteral("en"), 27),
              QStringLiteral("Device Control and Data Access"));
    EXPECT_EQ(titleKey(PermissionFlowPane::camera, 27), titleKey(PermissionFlowPane::camera, 26));
}

TEST(PermissionFlowResources, EveryKeyHasEveryLanguageWithMatchingPlaceholders)
{
    const PermissionFlowTextTable& table = R::builtInTable();
    const QStringList localizations{"en", "es", "zh-Hans", "ja", "ko"};
    ASSERT_EQ(table.size(), localizations.size());
    const QHash<QString, QString>& english = table.value(QStringLiteral("en"));
    for (const QString& localization : localizations) {
        const QHash<QString, QString> texts = table.value(localization);
        // A language absent from the table would give an empty set and fail on the size. Equal
        // sizes, together with every English key being present, leave no room for extra keys in a
        // translation.
        EXPECT_EQ(texts.size(), english.size()) << localization.toStdString();
        for (auto it = english.constBegin(); it != english.constEnd(); ++it) {
            ASSERT_TRUE(texts.contains(it.key())) << it.key().toStdString();
            EXPECT_EQ(R::placeholderCount(texts.value(it.key())), R::placeholderCount(it.value()))
                << localization.toStdString() << " " << it.key().toStdString();
        }
    }
}

TEST(PermissionFlowResources, LocaleFallbacks)
{
    const PermissionFlowTextTable table{
        {QStringLiteral("en"), {{"k", "English"}, {"only.en", "Only English"}, {"fmt", "A %@ B %@"}}},
        {QStringLiteral("pt-BR"), {{"k", "Brasil"}, {"fmt", "so %@"}}},
        {QStringLiteral("pt"), {{"k", "Portugues"}}},
        {QStringLiteral("zh-Hans"), {{"k", "中文"}}},
        {QStringLiteral("ja"), {{"k", "日本語"}}},
    };
    // Passed in explicitly, so the results do not depend on the languages of the machine. The
    // table has no ja-JP, so the region is dropped to reach ja.
    const QStringList preferred{QStringLiteral("ja-JP")};
    struct Case {
        const char* name;
        QString key;
        std::optional<QString> fallback;
        std::optional<QString> locale;
        QString expected;
    };
    // For example, pt_BR becomes pt-BR and matches; pt_PT has no localisation, drops its region
    // and finds pt; zh_CN implies the simplified script and finds zh-Hans. In the last row the
    // pt-BR text has one placeholder against two, so it is refused; the caller's fallback and the
    // English text are the same there, so either gives the expected value.
    const Case cases[] = {
        {"underscores match hyphens", "k", "F", QStringLiteral("pt_BR"), "Brasil"},
        {"language alone", "k", "F", QStringLiteral("pt_PT"), "Portugues"},
        {"implied script", "k", "F", QStringLiteral("zh_CN"), "中文"},
        {"named script", "k", "F", QStringLiteral("zh_Hans_SG"), "中文"},
        {"no localisation: the user's languages", "k", "F", QStringLiteral("de"), "日本語"},
        {"empty locale: the user's languages", "k", "F", QString(), "日本語"},
        {"absent locale: the first preferred language", "k", "F", std::nullopt, "日本語"},
        {"missing key gives the caller's fallback", "only.en", "F", QStringLiteral("ja"), "F"},
        {"no fallback: the English text", "only.en", std::nullopt, QStringLiteral("ja"), "Only English"},
        {"no fallback and no English: the key", "missing", std::nullopt, QStringLiteral("ja"), "missing"},
        {"placeholders that differ fall back to English", "fmt", "A %@ B %@", QStringLiteral("pt-BR"), "A %@ B %@"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(R::localizedString(&table, c.key, c.fallback, c.locale, preferred), c.expected) << c.name;
    }
    // Without a table the caller's fallback is returned, or the key when there is no fallback.
    EXPECT_EQ(R::localizedString(nullptr, QStringLiteral("k"), QStringLiteral("F"), QStringLiteral("ja"), preferred),
              QStringLiteral("F"));
    EXPECT_EQ(R::localizedString(nullptr, QStringLiteral("k"), std::nullopt, QStringLiteral("ja"), preferred),
              QStringLiteral("k"));
}

TEST(PermissionFlowResources, BuiltInTextsInTheFiveLanguages)
{
    const auto title = [](const char* locale) {
        // The fallback equals the English text, so it is the other four languages that show the
        // built-in table is read.
        return R::localizedString(QStringLiteral("permission_flow.pane.screen_recording"),
                                  QStringLiteral("Screen Capture"), QString::fromLatin1(locale));
    };
    EXPECT_EQ(title("en_US"), QStringLiteral("Screen Capture"));
    EXPECT_EQ(title("es_ES"), QStringLiteral("Captura de pantalla"));
    EXPECT_EQ(title("zh-Hans-CN"), QStringLiteral("屏幕捕获"));
    EXPECT_EQ(title("ja"), QStringLiteral("画面の撮影"));
    EXPECT_EQ(title("ko_KR"), QStringLiteral("화면 캡처"));
}

TEST(PermissionFlowResources, PlaceholdersAreFilledInTurnOrByPosition)
{
    // Plain placeholders take the arguments in turn, and numbered ones count from 1. One without
    // an argument becomes empty text. A doubled percent sign is not a placeholder, so the last
    // text counts 2.
    EXPECT_EQ(R::format(QStringLiteral("Drag **%@** to allow **%@**."), {"A", "B"}), QStringLiteral("Drag **A** to allow **B**."));
    EXPECT_EQ(R::format(QStringLiteral("%2$@ then %1$@"), {"A", "B"}), QStringLiteral("B then A"));
    EXPECT_EQ(R::format(QStringLiteral("%@ and %@"), {"A"}), QStringLiteral("A and "));
    EXPECT_EQ(R::placeholderCount(QStringLiteral("%@ %1$@ %%")), 2);
}

} // namespace
} // namespace tavrinox
