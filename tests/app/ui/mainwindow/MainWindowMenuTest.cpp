/*
 * Asks mainWindowMenus for its list of menus in five languages and compares titles, item counts
 * and the help key, without building a window.
 */
#include "app/ui/mainwindow/MainWindowMenu.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace tavrinox;

TEST(MainWindowMenu, MenusAndTheHelpKeyInEveryLanguage)
{
    struct Case {
        AppLanguage language;
        QStringList menus;
        QString ocr;
        QString help;
    };
    const Case cases[] = {
        {AppLanguage::english, {"Capture", "Diagnostics", "Help"}, "Text Recognition OCR", "Tavrinox Help"},
        {AppLanguage::simplifiedChinese, {"截图", "诊断", "帮助"}, "文字识别 OCR", "Tavrinox 使用帮助"},
        {AppLanguage::japanese, {"撮影", "診断", "ヘルプ"}, "文字認識 OCR", "Tavrinox ヘルプ"},
        {AppLanguage::spanish, {"Captura", "Diagnóstico", "Ayuda"}, "Reconocimiento OCR", "Ayuda de Tavrinox"},
        {AppLanguage::korean, {"캡처", "진단", "도움말"}, "문자 인식 OCR", "Tavrinox 도움말"},
    };
    for (const Case& c : cases) {
        const auto menus = mainWindowMenus(c.language);
        // Stops the test when a menu is lacking, since the checks below index up to menus[2].
        ASSERT_EQ(menus.size(), 3u);
        QStringList shown;
        for (const MainWindowMenu& menu : menus) {
            shown.append(menu.title);
        }
        EXPECT_EQ(shown, c.menus);
        // Found by position: text recognition must stay the last entry of the first menu, so an
        // item added after it fails here as well as in the count below.
        EXPECT_EQ(menus[0].items.back().title, c.ocr);
        ASSERT_EQ(menus[2].items.size(), 1u);
        EXPECT_EQ(menus[2].items[0].title, c.help);
        EXPECT_EQ(menus[2].items[0].shortcut, QKeySequence(Qt::Key_F1));
        EXPECT_EQ(menus[0].items.size(), 7u);
        EXPECT_EQ(menus[1].items.size(), 5u);
    }
}
