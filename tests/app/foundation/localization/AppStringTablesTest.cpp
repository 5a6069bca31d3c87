/*
 * Compares the five language tables with the key list and with each other, so that a missing,
 * doubled or damaged entry is caught here and not on screen. The first test walks the raw entries
 * of a table and then asks for the same texts through tableText and AppStrings, which must agree.
 * The second takes English as the reference for placeholders and the product name. The last pins a
 * few exact translations.
 */
#include "app/foundation/localization/AppStringTables.h"
#include "app/foundation/localization/AppStrings.h"
#include "tests/support/QtPrinters.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace tavrinox;

namespace {

// The span is a view and owns nothing, so the table behind it has to outlive this struct.
struct Table {
    AppLanguage language;
    std::span<const localization::AppStringEntry> entries;
};

// AppLanguage::system has no table of its own and is left out. A new language has to be added here
// too, or the loops below pass without looking at it.
std::vector<Table> allTables()
{
    return {
        {AppLanguage::english, localization::englishTable()},
        {AppLanguage::simplifiedChinese, localization::simplifiedChineseTable()},
        {AppLanguage::japanese, localization::japaneseTable()},
        {AppLanguage::spanish, localization::spanishTable()},
        {AppLanguage::korean, localization::koreanTable()},
    };
}

} // namespace

TEST(AppStringTables, EveryTableHoldsEveryKeyExactlyOnce)
{
    for (const Table& table : allTables()) {
        SCOPED_TRACE(rawValue(table.language).toStdString());
        // The right size together with no repeated key means that no key can be absent: one left
        // out would need another to appear twice to keep the count.
        EXPECT_EQ(table.entries.size(), std::size_t(kAppStringKeyCount));
        QSet<AppStringKey> seen;
        for (const auto& entry : table.entries) {
            EXPECT_FALSE(seen.contains(entry.key)) << rawValue(entry.key).toStdString();
            seen.insert(entry.key);
        }
        for (AppStringKey key : allAppStringKeys()) {
            const auto text = tableText(table.language, key);
            // Fatal, because the lines after it dereference the optional.
            ASSERT_TRUE(text.has_value()) << rawValue(key).toStdString();
            EXPECT_FALSE(text->trimmed().isEmpty()) << rawValue(key).toStdString();
            EXPECT_EQ(AppStrings{table.language}.text(key), *text);
        }
    }
}

TEST(AppStringTables, TranslationsKeepPlaceholdersAndTheProductName)
{
    const QString productName = QStringLiteral("Tavrinox");
    for (const Table& table : allTables()) {
        SCOPED_TRACE(rawValue(table.language).toStdString());
        for (AppStringKey key : allAppStringKeys()) {
            const QString english = *tableText(AppLanguage::english, key);
            const QString translated = *tableText(table.language, key);
            // Counts are compared, not positions, so a translation may move "%@" within the
            // sentence. One too few would lose an argument, and one too many would leave a bare
            // "%@" on screen.
            EXPECT_EQ(translated.count(QStringLiteral("%@")), english.count(QStringLiteral("%@")))
                << rawValue(key).toStdString();
            EXPECT_EQ(translated.count(productName), english.count(productName)) << rawValue(key).toStdString();
            // U+FFFD is what UTF-8 decoding puts in place of invalid bytes, so finding it means
            // the table's text was damaged.
            EXPECT_FALSE(translated.contains(QChar(0xFFFD))) << rawValue(key).toStdString();
        }
    }
}

TEST(AppStringTables, TextsSharedWithOtherScreensAreKeptVerbatim)
{
    struct Case {
        AppStringKey key;
        const char* zh;
        const char* ja;
        const char* es;
        const char* ko;
    };
    const Case cases[] = {
        {AppStringKey::captured, "已截图", "撮影完了", "Capturado", "캡처 완료"},
        {AppStringKey::openSaveFolder, "打开保存目录", "保存フォルダを開く", "Abrir carpeta", "저장 폴더 열기"},
        {AppStringKey::refreshDiagnostics, "刷新诊断", "再確認", "Volver a comprobar", "다시 확인"},
        {AppStringKey::hotkeyProbeFailed, "无法注册快捷键（错误 %@），请换一个组合键。",
         "ショートカットを登録できません（エラー %@）。別の組み合わせを選んでください。",
         "No se puede registrar el atajo (error %@). Elige otra combinación.",
         "단축키를 등록할 수 없습니다(오류 %@). 다른 조합을 선택하세요."},
        {AppStringKey::debug, "诊断", "診断", "Diagnóstico", "진단"},
        {AppStringKey::dashboard, "首页", "ホーム", "Inicio", "홈"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rawValue(c.key).toStdString());
        EXPECT_EQ(AppStrings{AppLanguage::simplifiedChinese}.text(c.key), QString::fromUtf8(c.zh));
        EXPECT_EQ(AppStrings{AppLanguage::japanese}.text(c.key), QString::fromUtf8(c.ja));
        EXPECT_EQ(AppStrings{AppLanguage::spanish}.text(c.key), QString::fromUtf8(c.es));
        EXPECT_EQ(AppStrings{AppLanguage::korean}.text(c.key), QString::fromUtf8(c.ko));
    }
}
