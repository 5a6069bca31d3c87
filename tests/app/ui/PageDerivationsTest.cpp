// What the dashboard, About, General and Capture pages derive from state, as tables.

#include <gtest/gtest.h>

#include "app/ui/about/AboutInfoTopic.h"
#include "app/ui/dashboard/DashboardTexts.h"
#include "app/ui/settings/CapturePageTexts.h"
#include "app/ui/settings/GeneralPageTexts.h"
#include "app/ui/settings/ImageFormatChoice.h"
#include "tests/support/QtPrinters.h"

namespace tavrinox {
namespace {

// The period's wording must fit the sentence around it: English puts a bare "1 month" after "older
// than", while the Chinese and Japanese periods carry their own 前, as in "7 天前" and "1年前".
TEST(DashboardCleanupMessage, EachLanguageWrapsThePeriodInItsOwnWordOrder)
{
    struct Case {
        CaptureCleanupPeriod period;
        AppLanguage language;
        const char* expected;
    };
    const Case cases[] = {
        {CaptureCleanupPeriod::oneMonth, AppLanguage::english,
         "Images and PDFs older than 1 month in the save folder will be moved to Trash."},
        {CaptureCleanupPeriod::sevenDays, AppLanguage::simplifiedChinese, "将把保存目录中早于 7 天前 的图片和 PDF 移到回收站。"},
        {CaptureCleanupPeriod::oneYear, AppLanguage::japanese, "保存フォルダ内の 1年前 より古い画像と PDF をゴミ箱へ移動します。"},
        {CaptureCleanupPeriod::sixMonths, AppLanguage::spanish,
         "Las imágenes y PDF anteriores a 6 meses en la carpeta de guardado se moverán a la papelera."},
        // No space between the period and the Korean suffix.
        {CaptureCleanupPeriod::sixMonths, AppLanguage::korean, "저장 폴더에서 6개월 전보다 오래된 이미지와 PDF를 휴지통으로 이동합니다."},
    };
    for (const Case& c : cases) {
        // The expected texts are UTF-8 bytes, so they need fromUtf8; a Latin-1 conversion, enough
        // for the ASCII tables below, would garble them.
        EXPECT_EQ(DashboardText::cleanupConfirmationMessage(c.period, c.language), QString::fromUtf8(c.expected));
    }
}

// A missing shortcut has two forms: a bare "-" on the keycap, and the words "Set shortcut" in the
// spoken label, where a dash would tell the listener nothing.
TEST(DashboardShortcutOverview, KeycapTitleAndSpokenLabel)
{
    const AppStrings english{AppLanguage::english};
    // The command modifier is shown as "Super" and comes after "Ctrl", which gives "Ctrl+Super+S"
    // in both the keycap and the label.
    const Shortcut region(1, QStringLiteral("S"), ShortcutModifiers::control | ShortcutModifiers::command);
    EXPECT_EQ(DashboardText::keycapText(region), QStringLiteral("Ctrl+Super+S"));
    EXPECT_EQ(DashboardText::keycapText(std::nullopt), QStringLiteral("-"));
    EXPECT_EQ(DashboardText::shortcutAccessibilityLabel(QStringLiteral("Window"), region, english),
              QStringLiteral("Window, Ctrl+Super+S"));
    EXPECT_EQ(DashboardText::shortcutAccessibilityLabel(QStringLiteral("Window"), std::nullopt, english),
              QStringLiteral("Window, Set shortcut"));
    // The region shortcut runs the default capture method.
    EXPECT_EQ(DashboardText::shortcutTitle(CaptureAction::region, english), QStringLiteral("Default capture"));
    EXPECT_EQ(DashboardText::shortcutTitle(CaptureAction::region, AppStrings{AppLanguage::korean}),
              QStringLiteral("기본 캡처"));
    // Other than region, the window action keeps its general title, so the expected text is taken
    // from title() instead of being spelt out.
    EXPECT_EQ(DashboardText::shortcutTitle(CaptureAction::window, english), title(CaptureAction::window, english));
}

// Both capture actions share one symbol, so a symbol alone doesn't identify its action.
TEST(DashboardStatusCard, RecoverySymbolPerAction)
{
    const std::pair<AppRecoveryAction, const char*> cases[] = {
        {AppRecoveryAction::openScreenRecordingSettings, "gearshape"},
        {AppRecoveryAction::revealDebugLog, "doc.text.magnifyingglass"},
        {AppRecoveryAction::captureRegion, "selection.pin.in.out"},
        {AppRecoveryAction::captureScrollingRegion, "selection.pin.in.out"},
        {AppRecoveryAction::openSaveFolder, "folder"},
        {AppRecoveryAction::recheckPermissions, "arrow.clockwise"},
    };
    for (const auto& [action, symbol] : cases) {
        // The action's raw value is added to the message because the symbol can't tell the two
        // capture rows apart.
        EXPECT_EQ(DashboardText::recoverySymbol(action), QLatin1String(symbol)) << rawValue(action).toStdString();
    }
}

// The match is case-sensitive and anything unknown is shown as PNG: "JPG" in capitals, "tiff" and
// an empty text all give "PNG".
TEST(ImageFormatChoice, OnlyExactRawValuesNameAFormat)
{
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"png", "PNG", false}, {"jpg", "JPG", true},  {"webp", "WEBP", false}, {"pdf", "PDF", false},
        {"JPG", "PNG", false}, {"tiff", "PNG", false}, {"", "PNG", false},
    };
    // Both functions get the same stored text and must agree on it. For "JPG" the menu shows PNG,
    // so a JPG warning beside it would contradict the row.
    for (const auto& [stored, value, warns] : cases) {
        EXPECT_EQ(imageFormatMenuValue(QString::fromLatin1(stored)), QLatin1String(value)) << stored;
        EXPECT_EQ(showsJpgWarning(QString::fromLatin1(stored)), warns) << stored;
    }
}

// No delay and a delay of 0 read the same. The unit and the space before it depend on the
// language: "3 sec", "5 s" and "5 秒" have a space, "3초" has none.
TEST(CaptureDelayLabel, ShowsTheDelayTheCaptureWillWait)
{
    EXPECT_EQ(CaptureText::delayLabel(std::nullopt, AppLanguage::english), QStringLiteral("None"));
    EXPECT_EQ(CaptureText::delayLabel(0, AppLanguage::english), QStringLiteral("None"));
    EXPECT_EQ(CaptureText::delayLabel(3, AppLanguage::english), QStringLiteral("3 sec"));
    EXPECT_EQ(CaptureText::delayLabel(5, AppLanguage::spanish), QStringLiteral("5 s"));
    EXPECT_EQ(CaptureText::delayLabel(3, AppLanguage::korean), QStringLiteral("3초"));
    EXPECT_EQ(CaptureText::delayLabel(5, AppLanguage::japanese), QStringLiteral("5 秒"));
    EXPECT_EQ(CaptureText::delayLabel(std::nullopt, AppLanguage::simplifiedChinese), QStringLiteral("无"));
    // A stored "10" makes the capture wait ten seconds, so the row says so.
    EXPECT_EQ(CaptureText::delayLabel(10, AppLanguage::english), QStringLiteral("10 sec"));
}

// Stored texts come from settings and may hold anything, so each of these lookups needs an answer
// for a value it doesn't know: the system engine for engines, "Follow system" for appearances.
TEST(GeneralPageDerivations, EngineAppearanceAndLanguageNames)
{
    const AppStrings english{AppLanguage::english};
    // Only "appleVision" here is an exact name; the others reach the same engine as the fallback.
    // "ppocrv6tiny" and "PPOCRv6Tiny" differ from the real name in case alone, which is enough to
    // miss it.
    for (const char* stored : {"ppocrv6tiny", "PPOCRv6Tiny", "", "appleVision", "vision"}) {
        EXPECT_EQ(GeneralText::selectedEngine(QString::fromLatin1(stored)), TextRecognitionEngine::appleVision) << stored;
    }
    EXPECT_EQ(GeneralText::selectedEngine(QStringLiteral("ppOCRv6Tiny")), TextRecognitionEngine::ppOCRv6Tiny);
    EXPECT_EQ(GeneralText::engineTitle(TextRecognitionEngine::appleVision, AppLanguage::english),
              QStringLiteral("System OCR (multi-language)"));
    EXPECT_EQ(GeneralText::engineSummary(TextRecognitionEngine::appleVision, AppLanguage::english),
              QStringLiteral("System OCR, multilingual."));

    // "Dark" with a capital is not the stored form "dark", so it is shown as "Follow system", just
    // like the empty text.
    const std::pair<const char*, const char*> appearances[] = {
        {"light", "Light"}, {"dark", "Dark"}, {"system", "Follow system"}, {"Dark", "Follow system"}, {"", "Follow system"}};
    for (const auto& [stored, shown] : appearances) {
        EXPECT_EQ(GeneralText::appearanceValueText(QString::fromLatin1(stored), english), QLatin1String(shown)) << stored;
    }

    // Language names are the same in every interface language; only "Follow system" is translated.
    const AppStrings japanese{AppLanguage::japanese};
    EXPECT_EQ(GeneralText::languageName(AppLanguage::system, japanese), QStringLiteral("システムに合わせる"));
    EXPECT_EQ(GeneralText::languageName(AppLanguage::spanish, japanese), QStringLiteral("Español"));
    EXPECT_EQ(GeneralText::languageName(AppLanguage::simplifiedChinese, english), QStringLiteral("简体中文"));
    EXPECT_EQ(GeneralText::languageName(AppLanguage::korean, english), QStringLiteral("한국어"));
}

// Covers the lookup of topics by name and the shape of their entries. The lookup takes whole,
// case-exact names: "Guide" and the prefix "release" give nullopt, with no default topic.
TEST(AboutInfoTopics, RawValuesEntriesAndLanguages)
{
    EXPECT_EQ(aboutInfoTopicFromRawValue(QStringLiteral("guide")), AboutInfoTopic::guide);
    EXPECT_EQ(aboutInfoTopicFromRawValue(QStringLiteral("releaseNotes")), AboutInfoTopic::releaseNotes);
    EXPECT_EQ(aboutInfoTopicFromRawValue(QStringLiteral("Guide")), std::nullopt);
    EXPECT_EQ(aboutInfoTopicFromRawValue(QStringLiteral("release")), std::nullopt);

    // The count holds for every language, so an entry added to one translation has to be added to
    // all of them and to this table.
    const std::pair<AboutInfoTopic, int> counts[] = {{AboutInfoTopic::guide, 4},
                                                     {AboutInfoTopic::privacy, 4},
                                                     {AboutInfoTopic::releaseNotes, 2},
                                                     {AboutInfoTopic::support, 3}};
    for (const auto& [topic, count] : counts) {
        const QList<AboutInfoEntry> english = entries(topic, AppLanguage::english);
        // Fatal, because the loops below index this list up to count - 1.
        ASSERT_EQ(english.size(), count) << rawValue(topic).toStdString();
        QSet<QString> ids;
        for (AppLanguage language : kAllAppLanguages) {
            const QList<AboutInfoEntry> localized = entries(topic, language);
            // Also fatal: a shorter translation would make `localized[i]` run past its end.
            ASSERT_EQ(localized.size(), count);
            for (qsizetype i = 0; i < count; ++i) {
                // Images are not translated, so comparing them by position shows that each
                // language lists its entries in the same order. Swapped entries are noticed where
                // their images differ.
                EXPECT_EQ(localized[i].systemImage, english[i].systemImage);
            }
        }
        for (const AboutInfoEntry& entry : english) {
            ids.insert(entry.id());
        }
        // The set drops repeats, so two entries with one id would leave it smaller than count, for
        // example 3 instead of 4.
        EXPECT_EQ(ids.size(), count);
    }
    // Pins the form of an id: "lock.shield", a dash, then "1. Grant permissions". Rewording that
    // English text changes the id.
    EXPECT_EQ(entries(AboutInfoTopic::guide, AppLanguage::english).first().id(),
              QStringLiteral("lock.shield-1. Grant permissions"));
    EXPECT_EQ(title(AboutInfoTopic::support, AppLanguage::korean), QStringLiteral("지원"));
    EXPECT_EQ(subtitle(AboutInfoTopic::releaseNotes, AppLanguage::spanish),
              QStringLiteral("Notas públicas incluidas con esta app."));
}

// Texts that named the other platform's places say the Linux ones in every language.
TEST(PageTexts, NameNoPlaceOfAnotherPlatform)
{
    // Gathers the texts first and searches them afterwards, so a new text needs only to be added
    // to the list to be held to the same words.
    QStringList texts;
    for (AppLanguage language : kAllAppLanguages) {
        for (AboutInfoTopic topic : kAllAboutInfoTopics) {
            for (const AboutInfoEntry& entry : entries(topic, language)) {
                texts << entry.title << entry.detail;
            }
        }
        // These texts stand outside the topics, so the loop over entries doesn't reach them and
        // each is named here.
        texts << GeneralText::showInTaskbar.in(language) << GeneralText::showInTaskbarDetail.in(language)
              << GeneralText::silentLoginOnDetail.in(language) << GeneralText::engineNote.in(language)
              << CaptureText::windowShadowDetail.in(language)
              << AppStrings{language}.text(AppStringKey::aboutDescription);
    }
    for (const QString& text : texts) {
        // The search is case-sensitive and matches parts of words: "machine" passes, but "Machine"
        // would be caught by "Mac".
        for (const char* word : {"Mac", "Dock", "Finder", "App Store", "menu bar", "System Settings", "Vision"}) {
            // Not fatal, so one run reports every text that has to change, each printed in full
            // because the list doesn't keep its language.
            EXPECT_FALSE(text.contains(QLatin1String(word))) << text.toStdString();
        }
    }
}

} // namespace
} // namespace tavrinox
