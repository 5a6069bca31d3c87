/*
 * Pins down the exact wording of the status, warning and notification texts in the five languages,
 * along with the path shortening they use. Numbers, names and the home folder are passed in as
 * arguments, so the results don't depend on the machine or user running the tests. The expected
 * strings are UTF-8 literals, converted before they are compared.
 */
#include "app/output/CaptureStatusTexts.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace tavrinox {
namespace {

// The path is cleaned before the home folder is matched: "/home/ann/../bob/a.png" becomes
// "/home/bob/a.png" and gets no tilde. "/home/anna" shares the prefix "/home/ann" but is a
// different folder, so it stays whole.
TEST(AbbreviatedPathTest, HomeFolderBecomesTildeOnlyAtAComponentBoundary)
{
    const struct {
        const char* path;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/home/ann", "/home/ann", "~"},
        {"/home/ann/", "/home/ann", "~"},
        {"/home/ann/Pictures/a.png", "/home/ann", "~/Pictures/a.png"},
        {"/home/anna/a.png", "/home/ann", "/home/anna/a.png"},
        {"/home/ann/../bob/a.png", "/home/ann", "/home/bob/a.png"},
        {"/tmp/x", "/home/ann", "/tmp/x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(abbreviatedPath(QString::fromUtf8(c.path), QString::fromUtf8(c.home)), QString::fromUtf8(c.expected))
            << c.path;
    }
}

TEST(CaptureStatusTextsTest, EveryLanguageHasItsOwnText)
{
    // One row per language, holding the results for the fixed arguments used in the loop: 3
    // seconds, the path ~/P, 4 captures and the user bob. A new language needs a row here to be
    // covered.
    const struct {
        AppLanguage language;
        const char* countdown;
        const char* opened;
        const char* moved;
        const char* missing;
        const char* foreignFolder;
    } cases[] = {
        {AppLanguage::english, "Capturing in 3 seconds", "Opened ~/P", "Moved 4 old captures to Trash",
         "Save folder does not exist",
         "This folder belongs to another user (bob), who can read, replace or delete the captures saved here."},
        {AppLanguage::simplifiedChinese, "3 秒后截图", "已打开 ~/P", "已将 4 个旧截图移到回收站", "保存目录不存在",
         "此文件夹属于另一个用户（bob），对方可以读取、替换或删除保存在这里的截图。"},
        {AppLanguage::japanese, "3 秒後に撮影", "~/P を開きました", "4 件の古い撮影をゴミ箱に移動しました",
         "保存フォルダが見つかりません",
         "このフォルダは別のユーザー（bob）のものです。ここに保存した撮影は、そのユーザーが読み取り、置き換え、削除できます。"},
        {AppLanguage::spanish, "Captura en 3 segundos", "Se abrió ~/P", "4 capturas antiguas movidas a la papelera",
         "La carpeta de guardado no existe",
         "Esta carpeta pertenece a otro usuario (bob), que puede leer, reemplazar o eliminar las capturas guardadas "
         "aquí."},
        {AppLanguage::korean, "3초 후 캡처", "~/P 열림", "오래된 캡처 4개를 휴지통으로 이동했습니다", "저장 폴더가 없습니다",
         "이 폴더는 다른 사용자(bob)의 소유입니다. 이곳에 저장한 캡처를 그 사용자가 읽거나 바꾸거나 삭제할 수 있습니다."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(capturingInStatus(3, c.language), QString::fromUtf8(c.countdown));
        EXPECT_EQ(openedStatus(QStringLiteral("~/P"), c.language), QString::fromUtf8(c.opened));
        EXPECT_EQ(oldCapturesMovedStatus(4, c.language), QString::fromUtf8(c.moved));
        EXPECT_EQ(saveFolderMissingStatus(c.language), QString::fromUtf8(c.missing));
        EXPECT_EQ(foreignSaveFolderWarning(QStringLiteral("bob"), c.language), QString::fromUtf8(c.foreignFolder));
    }
    // Zero keeps the plural wording and does not turn into a separate message.
    EXPECT_EQ(oldCapturesMovedStatus(0, AppLanguage::english), QStringLiteral("Moved 0 old captures to Trash"));
    // This is 2^64 - 1, the largest unsigned 64-bit value; passing through a signed type would
    // print it as a negative number.
    EXPECT_EQ(capturingInStatus(18446744073709551615ULL, AppLanguage::english),
              QStringLiteral("Capturing in 18446744073709551615 seconds"));
}

// The title takes the file name alone and the body its parent folder, shortened against the given
// home.
TEST(CaptureStatusTextsTest, SavedNotificationNamesTheFileAndTheAbbreviatedFolder)
{
    const QString home = QStringLiteral("/home/ann");
    const QString file = QStringLiteral("/home/ann/Pictures/Tavrinox_20260305_090703.png");
    EXPECT_EQ(savedCaptureNotificationTexts(file, AppLanguage::english, home),
              (SavedCaptureNotificationTexts{QStringLiteral("Saved Tavrinox_20260305_090703.png"),
                                             QStringLiteral("Saved in ~/Pictures. Click to show it in the file manager.")}));
    EXPECT_EQ(savedCaptureNotificationTexts(file, AppLanguage::korean, home),
              (SavedCaptureNotificationTexts{QString::fromUtf8("Tavrinox_20260305_090703.png 저장됨"),
                                             QString::fromUtf8("~/Pictures에 저장했습니다. 클릭하면 파일 관리자에서 표시합니다.")}));
    // A file directly in the home folder has the home itself as its parent, so the body shows a
    // bare tilde.
    EXPECT_EQ(savedCaptureNotificationTexts(QStringLiteral("/home/ann/a.png"), AppLanguage::japanese, home).body,
              QString::fromUtf8("~ に保存しました。クリックするとファイルマネージャーに表示します。"));
    // Outside the home folder the parent is shown in full, here /srv.
    EXPECT_EQ(savedCaptureNotificationTexts(QStringLiteral("/srv/a.png"), AppLanguage::spanish, home),
              (SavedCaptureNotificationTexts{QStringLiteral("a.png guardado"),
                                             QStringLiteral("Guardado en /srv. Haz clic para mostrarlo en el gestor de archivos.")}));
    EXPECT_EQ(savedCaptureNotificationTexts(file, AppLanguage::simplifiedChinese, home).title,
              QString::fromUtf8("已保存 Tavrinox_20260305_090703.png"));
    EXPECT_EQ(deviceFrameUnavailableStatus(AppLanguage::spanish),
              QString::fromUtf8("Los marcos de dispositivo no están activados en esta versión."));
}

} // namespace
} // namespace tavrinox
