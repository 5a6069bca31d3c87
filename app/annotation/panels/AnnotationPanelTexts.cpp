/*
 * Holds the editor panels' own texts as constants in five languages and turns one of them into a
 * plain string on request. A panel passes a constant to in() together with the AppStrings of its
 * model, and in() picks the language from there. The header has to stay included here: its extern
 * declarations give these namespace-scope constants the external linkage that other files link
 * against.
 */
#include "app/annotation/panels/AnnotationPanelTexts.h"

namespace tavrinox::AnnotationPanelTexts {

// Order of each row: English, Simplified Chinese, Japanese, Spanish, Korean.
const LocalizedText adjustSelection{"Move and resize capture", "移动和调整截图区域", "撮影範囲を移動・調整",
                                    "Mover y ajustar captura", "캡처 영역 이동 및 조절"};
const LocalizedText redo{"Redo", "重做", "やり直す", "Rehacer", "다시 실행"};
const LocalizedText eraserHelp{"Eraser: drag across or click annotations to remove them", "橡皮擦：划过或点击标注即可删除",
                               "消しゴム：注釈をドラッグまたはクリックして削除",
                               "Borrador: arrastra o haz clic sobre las anotaciones",
                               "지우개: 주석을 드래그하거나 클릭해 삭제"};
const LocalizedText eraserMode{"Eraser mode", "橡皮擦模式", "消しゴムモード", "Modo borrador", "지우개 모드"};
const LocalizedText clearAll{"Clear all annotations", "清除全部标注", "すべての注釈を消去",
                             "Borrar todas las anotaciones", "모든 주석 지우기"};
// Title of the size slider while the mosaic tool is selected; other tools take theirs from
// AppStrings.
const LocalizedText brushSize{"Brush size", "画笔粗细", "ブラシサイズ", "Tamaño del pincel", "브러시 크기"};
const LocalizedText maskStyle{"Mask style", "打码方式", "マスク方式", "Estilo de máscara", "마스킹 방식"};
// Smear and blocks become the mosaic picker's segments 0 and 1, in that order.
const LocalizedText smear{"Smear", "涂抹", "なぞる", "Pincel", "문지르기"};
const LocalizedText blocks{"Blocks", "色块", "ブロック", "Bloques", "블록"};
const LocalizedText defaultColors{"Default colors", "默认颜色", "標準カラー", "Colores predeterminados", "기본 색상"};
const LocalizedText customColor{"Custom color", "自定义颜色", "カスタムカラー", "Color personalizado", "사용자 색상"};
const LocalizedText pickFromScreen{"Pick a color from the screen", "从屏幕取色", "画面から色を取得",
                                   "Tomar color de la pantalla", "화면에서 색상 선택"};
const LocalizedText pick{"Pick", "取色", "取得", "Tomar", "선택"};
const LocalizedText recentColors{"Recent colors", "最近取色", "最近の色", "Colores recientes", "최근 색상"};
const LocalizedText recentColorsHint{"Picked colors appear here", "取色后会显示在这里", "取得した色がここに表示されます",
                                     "Los colores elegidos aparecen aquí", "선택한 색상이 여기에 표시됩니다"};
// The close button of the custom-colour editor, which stands in for the desktop's colour panel.
const LocalizedText closeColorEditor{"Done", "完成", "完了", "Listo", "완료"};

// The language is read at the moment of the call. A widget that was given the result keeps that
// string, so after a language change it must be given a new one.
QString in(const LocalizedText& text, const AppStrings& strings) { return text.in(strings.language); }

} // namespace tavrinox::AnnotationPanelTexts
