/*
 * Holds constant texts, each with its strings in the fixed order English, Simplified Chinese,
 * Japanese, Spanish, Korean, and builds the one label that depends on a number. The strings are
 * told apart by position alone, so swapping two of them compiles and shows the wrong language. A
 * caller picks one with in(language) while it builds its widgets. Including the header matters
 * here: a const object at namespace scope is private to its source file unless an extern
 * declaration comes first, and the page would then fail to link.
 */
#include "app/ui/settings/CapturePageTexts.h"

namespace tavrinox::CaptureText {

const LocalizedText subtitle{"Capture behavior", "截图行为", "撮影動作", "Comportamiento de captura", "캡처 동작"};
const LocalizedText defaultMethod{"Default capture method", "默认截图方式", "標準の撮影方法",
                                  "Método de captura predeterminado", "기본 캡처 방식"};
const LocalizedText afterCapture{"After capture", "截图完成后", "撮影後", "Después de capturar", "캡처 후"};
const LocalizedText openAnnotation{"Open annotation automatically", "自动打开标注", "注釈を自動で開く",
                                   "Abrir anotación automáticamente", "주석 자동 열기"};
const LocalizedText openAnnotationDetail{"Open annotation tools after capture.", "截图完成后进入标注工具。",
                                         "撮影後に注釈ツールを開きます。",
                                         "Abre herramientas de anotación tras capturar.", "캡처 후 주석 도구를 엽니다."};
const LocalizedText moreOptions{"More capture options", "更多截图选项", "その他の撮影オプション",
                                "Más opciones de captura", "추가 캡처 옵션"};
// Names the card's rows in the order the page adds them: format, delay, pointer, shadows. A
// reordering in buildMoreOptions() should be carried over to all five strings.
const LocalizedText moreOptionsSummary{"Format, delay, pointer, and shadows", "格式、延迟、鼠标指针与阴影",
                                       "形式、遅延、ポインタ、影", "Formato, retraso, puntero y sombras",
                                       "형식, 지연, 포인터 및 그림자"};
const LocalizedText imageFormat{"Image format", "图片格式", "画像形式", "Formato de imagen", "이미지 형식"};
const LocalizedText imageFormatDetail{"Use this format for new captures.", "所有截图使用同一种导出格式。",
                                      "新しい撮影に使う形式。", "Usa este formato para nuevas capturas.",
                                      "새 캡처에 사용할 형식입니다."};
const LocalizedText delay{"Capture delay", "延迟截图", "撮影の遅延", "Retraso de captura", "캡처 지연"};
const LocalizedText delayDetail{"Allow time to prepare menus or hover states.", "给菜单或悬停状态留出准备时间。",
                                "メニューやホバー状態を準備する時間を確保します。",
                                "Da tiempo para preparar menús o estados al pasar el cursor.",
                                "메뉴나 호버 상태를 준비할 시간을 줍니다."};
const LocalizedText includePointer{"Include pointer", "包含鼠标指针", "ポインタを含める", "Incluir puntero",
                                   "포인터 포함"};
const LocalizedText includePointerDetail{"Useful for tutorial screenshots.", "适合制作教程截图。",
                                         "チュートリアル用の撮影に便利です。", "Útil para capturas de tutoriales.",
                                         "튜토리얼 캡처에 유용합니다."};
const LocalizedText windowShadow{"Keep window shadow", "保留窗口阴影", "ウィンドウの影を残す", "Conservar sombra",
                                 "창 그림자 유지"};
const LocalizedText windowShadowDetail{"Window captures keep the window's shadow.", "窗口截图保留窗口阴影。",
                                       "ウィンドウ撮影でウィンドウの影を残します。",
                                       "Las capturas de ventana conservan la sombra de la ventana.",
                                       "창 캡처에 창 그림자를 유지합니다."};
// A separate switch from the window shadow above: that one is written straight to the settings,
// this one goes through CaptureActions and is read back from the screenshot style.
const LocalizedText extraShadow{"Draw extra shadow", "额外绘制阴影", "追加の影を描画", "Dibujar sombra extra",
                                "추가 그림자 그리기"};
const LocalizedText extraShadowDetail{"Adds a white background and soft shadow to copied and saved captures.",
                                      "为复制和保存的截图添加白色背景和柔和阴影。",
                                      "コピーと保存の結果に白い背景と柔らかな影を追加します。",
                                      "Añade fondo blanco y sombra suave a las capturas copiadas y guardadas.",
                                      "복사 및 저장 결과에 흰 배경과 부드러운 그림자를 추가합니다."};
const LocalizedText hidePins{"Hide Pin images in captures", "截图时隐藏 Pin 图片", "撮影時にピン留め画像を隠す",
                             "Ocultar imágenes Pin al capturar", "캡처 시 Pin 이미지 숨기기"};
// The wording states both the default and the direction of the switch: on leaves pins out, off
// captures them. If the default of excludePinnedImages changes, the first half of each string must
// change too.
const LocalizedText hidePinsDetail{"Pin images are excluded by default; turn this off to include them.",
                                   "默认不把 Pin 图片截进新截图；关闭后会一起捕获。",
                                   "通常はピン留め画像を写しません。オフにすると含めます。",
                                   "Las imágenes Pin se excluyen por defecto; desactívalo para incluirlas.",
                                   "기본적으로 Pin 이미지는 제외됩니다. 끄면 함께 캡처됩니다."};

// Joins the number to a unit for the language, so a count outside the menu's choices still gets a
// label: 5 gives "5 sec" in English, "5 s" in Spanish and "5초" in Korean.
QString delayLabel(std::optional<int> seconds, AppLanguage language)
{
    // The empty optional is tested first, because reading its value would be undefined behaviour.
    // Negative seconds count as no delay too: -2 reads "None", the same as 0.
    if (!seconds || *seconds <= 0) {
        return LocalizedText{"None", "无", "なし", "Ninguno", "없음"}.in(language);
    }
    const QString n = QString::number(*seconds);
    // Chinese and Japanese share one unit and keep a space before it, while Korean joins the unit
    // to the number. English has no case of its own and takes the default, as would a language
    // added later without a case here.
    switch (resolvedLanguage(language)) {
    case AppLanguage::simplifiedChinese:
    case AppLanguage::japanese: return n + QStringLiteral(" 秒");
    case AppLanguage::spanish: return n + QStringLiteral(" s");
    case AppLanguage::korean: return n + QStringLiteral("초");
    default: return n + QStringLiteral(" sec");
    }
}

} // namespace tavrinox::CaptureText
