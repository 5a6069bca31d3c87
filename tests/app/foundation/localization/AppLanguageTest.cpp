/*
 * Checks the stored names of languages and text keys, the choice of a concrete language, the
 * lookup of a text in it and the filling of its placeholders. Raw values are followed in both
 * directions, from enumerator to string and back, because the string is the form that has to be
 * recognised again. A language is first resolved against a list of preferred locales; the text is
 * then looked up by key or action name and, where it holds "%@", formatted. The tests share no
 * state and can run in any order.
 */
#include "app/foundation/localization/AppLanguage.h"
#include "app/foundation/localization/AppStringKey.h"
#include "app/foundation/localization/AppStrings.h"
#include "tests/support/QtPrinters.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace tavrinox;

TEST(AppLanguage, RawValuesRoundTripAndOthersGiveNone)
{
    const QStringList expected{"system", "english", "simplifiedChinese", "japanese", "spanish", "korean"};
    // The size check is fatal because the loop indexes this list with the bounds of
    // kAllAppLanguages. Entries are paired by position, so reordering the languages fails here as
    // well.
    ASSERT_EQ(kAllAppLanguages.size(), std::size_t(expected.size()));
    for (std::size_t i = 0; i < kAllAppLanguages.size(); ++i) {
        EXPECT_EQ(rawValue(kAllAppLanguages[i]), expected[int(i)]);
        EXPECT_EQ(appLanguageFromRawValue(expected[int(i)]), kAllAppLanguages[i]);
    }
    // Matching is exact: case is not folded, "en" is not taken as a language code, and the
    // trailing space of "system " is not trimmed.
    for (const char* other : {"", "English", "en", "chinese", "system "}) {
        EXPECT_EQ(appLanguageFromRawValue(other), std::nullopt) << other;
    }
}

TEST(AppLanguage, SystemFollowsTheFirstPreferredLanguageOnly)
{
    struct Case {
        QStringList preferred;
        AppLanguage expected;
    };
    // Script and region make no difference for Chinese: zh-Hant-TW and zh-HK get the simplified
    // texts too. With fr-FR before ja-JP the result is English, since the search stops at the
    // first entry even when a later one has a table.
    const Case cases[] = {
        {{"zh-Hant-TW"}, AppLanguage::simplifiedChinese},
        {{"zh-HK"}, AppLanguage::simplifiedChinese},
        {{"zh-Hans-CN"}, AppLanguage::simplifiedChinese},
        {{"fr-FR"}, AppLanguage::english},
        {{"pt-BR"}, AppLanguage::english},
        {{"en-GB"}, AppLanguage::english},
        {{}, AppLanguage::english},
        {{""}, AppLanguage::english},
        {{"C"}, AppLanguage::english},
        {{"es-419"}, AppLanguage::spanish},
        {{"ko-KR"}, AppLanguage::korean},
        {{"ja-JP"}, AppLanguage::japanese},
        {{"fr-FR", "ja-JP"}, AppLanguage::english},
        {{"JA-JP"}, AppLanguage::english},  // prefixes are case-sensitive
    };
    for (const Case& c : cases) {
        EXPECT_EQ(resolvedLanguage(AppLanguage::system, c.preferred), c.expected) << c.preferred.join(',').toStdString();
    }
    // An explicit choice wins over the preferred list, so Korean stays Korean with ja-JP given.
    // The system entry is skipped because it is the one value that resolves to something else.
    for (AppLanguage concrete : kAllAppLanguages) {
        if (concrete != AppLanguage::system) {
            EXPECT_EQ(resolvedLanguage(concrete, {"ja-JP"}), concrete);
            EXPECT_EQ(resolvedLanguage(concrete), concrete);
        }
    }
    // The answer here depends on the machine running the test, so it is checked just for being a
    // concrete language.
    EXPECT_NE(resolvedLanguage(AppLanguage::system), AppLanguage::system);
}

TEST(AppStringKey, HasAllKeysInOrderWithCaseNamesAsRawValues)
{
    const auto& keys = allAppStringKeys();
    ASSERT_EQ(keys.size(), 132u);
    EXPECT_EQ(rawValue(keys.front()), "appSubtitle");
    EXPECT_EQ(rawValue(keys.back()), "notChecked");
    // The word export is reserved in C++, so the enumerator needs the underscore. The raw value
    // does not have it, and "export_" is refused below.
    EXPECT_EQ(rawValue(AppStringKey::export_), "export");
    QSet<QString> seen;
    for (AppStringKey key : keys) {
        const QString raw = rawValue(key);
        EXPECT_FALSE(seen.contains(raw)) << raw.toStdString();
        seen.insert(raw);
        EXPECT_EQ(appStringKeyFromRawValue(raw), key);
    }
    EXPECT_EQ(appStringKeyFromRawValue("ready"), AppStringKey::ready);
    EXPECT_EQ(appStringKeyFromRawValue("Ready"), std::nullopt);
    EXPECT_EQ(appStringKeyFromRawValue(""), std::nullopt);
    EXPECT_EQ(appStringKeyFromRawValue("export_"), std::nullopt);
}

TEST(AppStrings, LooksUpTheResolvedLanguage)
{
    EXPECT_EQ(AppStrings{AppLanguage::korean}.text(AppStringKey::quit), QString::fromUtf8("Tavrinox 종료"));
    EXPECT_EQ(AppStrings{AppLanguage::english}.text(AppStringKey::quit), "Quit Tavrinox");
    EXPECT_EQ(AppStrings{AppLanguage::japanese}.text(AppStringKey::ready), QString::fromUtf8("準備完了"));
    EXPECT_EQ(AppStrings{AppLanguage::spanish}.actionTitle("fullDisplay"), "Pantalla completa");
    EXPECT_EQ(AppStrings{AppLanguage::english}.actionTitle("openRecentCapture"), "Open Recent Capture");
    // An action name without a title comes back unchanged.
    EXPECT_EQ(AppStrings{AppLanguage::english}.actionTitle("noSuchAction"), "noSuchAction");
}

TEST(AppStrings, SaveFolderMessageFollowsTheLanguage)
{
    EXPECT_EQ(AppStrings{AppLanguage::english}.saveFolderRequiredMessage(),
              "Choose a folder for your captures before continuing");
    EXPECT_EQ(AppStrings{AppLanguage::simplifiedChinese}.saveFolderRequiredMessage(),
              QString::fromUtf8("请先选择一个截图保存文件夹"));
    EXPECT_EQ(AppStrings{AppLanguage::spanish}.saveFolderRequiredMessage(),
              "Elige una carpeta para tus capturas antes de continuar");
}

TEST(AppStrings, FormatFillsPlaceholdersInOrder)
{
    EXPECT_EQ(formatAppString(AppStrings{AppLanguage::english}.text(AppStringKey::hotkeyProbeFailed), {"-50"}),
              "Could not register shortcut (error -50). Try a different key combination.");
    // A placeholder without an argument stays in the text; in the next case the surplus "y" is
    // dropped.
    EXPECT_EQ(formatAppString("%@ and %@", {"a"}), "a and %@");
    EXPECT_EQ(formatAppString("%@", {"%@x", "y"}), "%@x");  // arguments are not rescanned
    EXPECT_EQ(formatAppString("none", {"a"}), "none");
}
