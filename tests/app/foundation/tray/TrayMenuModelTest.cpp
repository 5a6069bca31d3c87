/*
 * Turns a language and two flags about the last capture into menu items through trayMenuItems()
 * and checks the resulting list, without opening a menu. Titles and separators are compared as one
 * sequence, while enabled state and tooltips are looked up by command. A further test collects the
 * symbols and the deferred commands in menu order. The icon test is separate: it renders the glyph
 * for both desktop schemes and sorts its pixels by alpha. The tests share no state.
 */
#include "app/foundation/tray/TrayIconImage.h"
#include "app/foundation/tray/TrayMenuModel.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace tavrinox;

namespace {

// Separators become a dash, so comparing two lists also checks where the groups begin and end.
QStringList titles(const std::vector<TrayMenuItem>& items)
{
    QStringList result;
    for (const TrayMenuItem& item : items) {
        result.append(item.isSeparator() ? QStringLiteral("—") : item.title);
    }
    return result;
}

// The result refers into the given vector, so callers keep that vector in a local for as long as
// they use the item. A missing command throws and fails the test, as there is no item to refer to.
const TrayMenuItem& itemFor(const std::vector<TrayMenuItem>& items, TrayMenuCommand command)
{
    for (const TrayMenuItem& item : items) {
        if (item.command == command) {
            return item;
        }
    }
    throw std::logic_error("missing item");
}

} // namespace

TEST(TrayMenuModel, ItemsInOrderInEveryLanguage)
{
    struct Case {
        AppLanguage language;
        QStringList titles;
        QString tooltip;
    };
    // Every language has sixteen rows: thirteen commands and three separators. A new menu item
    // needs a title at the same place in all five lists.
    const Case cases[] = {
        {AppLanguage::english,
         {"Open Main Window", "Open Settings", "Open Save Folder", "—", "Region", "Window", "Full Display", "Scrolling",
          "—", "Open Recent Capture", "Pin", "OCR", "OCR Latest Capture", "Color Picker", "—", "Quit Tavrinox"},
         "Capture something first."},
        {AppLanguage::simplifiedChinese,
         {"打开主窗口", "打开设置", "打开保存目录", "—", "区域截图", "窗口截图", "全屏截图", "长截图", "—",
          "打开最近截图", "钉住", "OCR", "识别最近截图", "取色", "—", "退出 Tavrinox"},
         "先进行一次截图。"},
        {AppLanguage::japanese,
         {"メインウィンドウを開く", "設定を開く", "保存フォルダを開く", "—", "範囲撮影", "ウィンドウ撮影", "全画面撮影",
          "スクロール撮影", "—", "最近の撮影を開く", "ピン留め", "OCR", "最近の撮影を OCR", "カラー取得", "—",
          "Tavrinox を終了"},
         "先に撮影してください。"},
        {AppLanguage::spanish,
         {"Abrir ventana principal", "Abrir ajustes", "Abrir carpeta", "—", "Captura de área", "Captura de ventana",
          "Pantalla completa", "Captura larga", "—", "Abrir captura reciente", "Fijar", "OCR",
          "OCR de la captura reciente", "Selector de color", "—", "Salir de Tavrinox"},
         "Haz una captura primero."},
        {AppLanguage::korean,
         {"메인 창 열기", "설정 열기", "저장 폴더 열기", "—", "영역 캡처", "창 캡처", "전체 화면 캡처", "긴 캡처", "—",
          "최근 캡처 열기", "고정", "OCR", "최근 캡처 OCR", "색상 선택", "—", "Tavrinox 종료"},
         "먼저 캡처하세요."},
    };
    for (const Case& c : cases) {
        // Both flags are false, as before any capture: this is the state in which three commands
        // are disabled and explain why in their tooltip.
        const auto items = trayMenuItems({c.language, false, false});
        EXPECT_EQ(titles(items), c.titles) << rawValue(c.language).toStdString();
        const QList<TrayMenuCommand> waitingForACapture{TrayMenuCommand::openRecentCapture,
                                                        TrayMenuCommand::pinRecentCapture,
                                                        TrayMenuCommand::recognizeLatestCapture};
        for (const auto command : waitingForACapture) {
            EXPECT_FALSE(itemFor(items, command).enabled);
            EXPECT_EQ(itemFor(items, command).toolTip, c.tooltip);
        }
        for (const TrayMenuItem& item : items) {
            // The separator test comes first because the command is dereferenced right after it.
            // The ten items that remain must be enabled and carry no tooltip.
            if (!item.isSeparator() && !waitingForACapture.contains(*item.command)) {
                EXPECT_TRUE(item.enabled);
                EXPECT_TRUE(item.toolTip.isEmpty());
            }
        }
    }
}

TEST(TrayMenuModel, RecentAndPinFollowWhatTheLastCaptureLeft)
{
    // The first two fields go into the menu state, the last two are the expected results.
    struct Case {
        bool recent;
        bool pinSource;
        bool recentEnabled;
        bool pinEnabled;
    };
    // Reading the text of the latest capture needs its file, as opening it does.
    for (const Case& c : {Case{false, false, false, false}, Case{true, false, true, true},
                          Case{false, true, false, true}, Case{true, true, true, true}}) {
        // A recent capture enables opening and pinning alike, while a pin source alone enables
        // just pinning: {false, true} gives a disabled open item and an enabled pin item.
        const auto items = trayMenuItems({AppLanguage::english, c.recent, c.pinSource});
        const TrayMenuItem& recent = itemFor(items, TrayMenuCommand::openRecentCapture);
        const TrayMenuItem& pin = itemFor(items, TrayMenuCommand::pinRecentCapture);
        const TrayMenuItem& latestText = itemFor(items, TrayMenuCommand::recognizeLatestCapture);
        EXPECT_EQ(recent.enabled, c.recentEnabled);
        EXPECT_EQ(pin.enabled, c.pinEnabled);
        EXPECT_EQ(latestText.enabled, c.recentEnabled);
        // The tooltip explains why an item is disabled, so it must be empty exactly when the item
        // is enabled.
        EXPECT_EQ(latestText.toolTip.isEmpty(), c.recentEnabled);
        EXPECT_EQ(recent.toolTip.isEmpty(), c.recentEnabled);
        EXPECT_EQ(pin.toolTip.isEmpty(), c.pinEnabled);
    }
}

TEST(TrayMenuModel, CaptureCommandsWaitForTheMenuToClose)
{
    // The default state will do here: titles, enabled state and tooltips are not looked at.
    const auto items = trayMenuItems({});
    QStringList symbols;
    QList<TrayMenuCommand> deferred;
    for (const TrayMenuItem& item : items) {
        if (!item.isSeparator()) {
            symbols.append(item.systemImage);
            // Collected in menu order, so the comparison below fixes the order as well as the set
            // of deferred commands.
            if (isDeferred(*item.command)) {
                deferred.append(*item.command);
            }
        }
    }
    EXPECT_EQ(symbols, (QStringList{"macwindow", "gearshape", "folder", "viewfinder", "macwindow.on.rectangle",
                                    "display", "arrow.down.to.line.compact", "clock.arrow.circlepath", "pin",
                                    "text.viewfinder", "doc.text.magnifyingglass", "eyedropper", "power"}));
    // Opening, pinning and reading the latest capture are not in this list, although they stand in
    // the same menu group as recognizeSelection and pickColor.
    EXPECT_EQ(deferred, (QList<TrayMenuCommand>{TrayMenuCommand::captureRegion, TrayMenuCommand::captureWindow,
                                                  TrayMenuCommand::captureFullDisplay,
                                                  TrayMenuCommand::captureScrolling,
                                                  TrayMenuCommand::recognizeSelection, TrayMenuCommand::pickColor}));
}

TEST(TrayIconImage, GlyphContrastsWithTheDesktopAndKeepsAHalo)
{
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        const QImage image = trayIconImage(22, scheme);
        // A wrong size ends the test here, before the pixels are counted.
        ASSERT_EQ(image.size(), QSize(22, 22));
        int glyph = 0;
        int halo = 0;
        int clear = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // Full opacity counts as glyph, alpha 1 to 254 as halo and 0 as clear, so soft
                // glyph edges fall into the halo count. Lightness is checked on opaque pixels
                // only.
                if (pixel.alpha() == 255) {
                    ++glyph;
                    // Dark glyph for a light desktop, white for a dark one.
                    EXPECT_EQ(pixel.lightness() > 128, scheme == ColorScheme::dark);
                } else if (pixel.alpha() > 0) {
                    ++halo;
                } else {
                    ++clear;
                }
            }
        }
        // The image has 22 × 22 = 484 pixels. Asking for more than 20 of each kind rules out an
        // empty image, a filled square and a glyph without a halo, yet leaves room for changes to
        // the drawing.
        EXPECT_GT(glyph, 20);
        EXPECT_GT(halo, 20);
        EXPECT_GT(clear, 20);
    }
    EXPECT_FALSE(trayIconFor(ColorScheme::dark).availableSizes().isEmpty());
}
