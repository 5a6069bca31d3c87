/*
 * Holds the dashboard's wording in five languages and the small functions that join it with values
 * known only at run time, such as a cleanup period or a shortcut. The constants carry no language
 * choice of their own; the caller picks one with `in(language)` when it builds a widget. The
 * functions keep no state that changes between calls, so equal arguments with equal settings of
 * language give equal texts.
 */
#include "app/ui/dashboard/DashboardTexts.h"

namespace tavrinox::DashboardText {

// The strings stand in the order English, Chinese, Japanese, Spanish, Korean, here and in the
// entries below. They are told apart by position alone, so a swapped pair would show the wrong
// language without an error.
const LocalizedText subtitle{"Capture, shortcuts, and common settings", "截图、快捷键和常用设置",
                             "撮影、ショートカット、よく使う設定", "Capturas, atajos y ajustes comunes",
                             "캡처, 단축키, 자주 쓰는 설정"};
const LocalizedText saveHint{"Set filename and format in Export.", "命名和格式可在导出页调整。",
                             "名前と形式は書き出しで変更できます。", "Ajusta el nombre y formato en Exportar.",
                             "파일명과 형식은 내보내기에서 변경할 수 있습니다."};
const LocalizedText open{"Open", "打开", "開く", "Abrir", "열기"};
// The translations are not word for word: the Spanish text says only "open folder". Do not derive
// one language from another.
const LocalizedText openSaveFolder{"Open save folder", "打开保存目录", "保存フォルダを開く", "Abrir carpeta",
                                   "저장 폴더 열기"};
const LocalizedText quickCapture{"Quick capture", "快速截图", "クイック撮影", "Captura rápida", "빠른 캡처"};
const LocalizedText quickCaptureDetail{"Copy a region immediately after selection, without annotation.",
                                       "区域选框完成后跳过标注，直接复制。",
                                       "範囲選択後、注釈を開かずすぐコピーします。",
                                       "Copia la región al terminar la selección, sin anotaciones.",
                                       "영역 선택 후 주석 없이 바로 복사합니다."};
const LocalizedText commonSettings{"Common settings", "常用设置", "よく使う設定", "Ajustes comunes", "자주 쓰는 설정"};
const LocalizedText readyAfterLogin{"Ready after login.", "开机后自动待命。", "ログイン後すぐに待機。",
                                    "Listo al iniciar sesión.", "로그인 후 바로 대기합니다."};
const LocalizedText openAnnotation{"Open annotation after capture", "截图自动进入标注", "撮影後に注釈を開く",
                                   "Abrir anotación tras capturar", "캡처 후 주석 열기"};
const LocalizedText openAnnotationDetail{"Show annotation tools after capture.", "截图后直接显示标注工具。",
                                         "撮影後に注釈ツールを表示します。", "Muestra herramientas de anotación.",
                                         "캡처 후 주석 도구를 표시합니다."};
const LocalizedText extraShadow{"Draw extra shadow", "额外绘制阴影", "追加の影を描画", "Dibujar sombra extra",
                                "추가 그림자 그리기"};
const LocalizedText extraShadowDetail{"Add a white background and soft shadow.", "复制和保存结果添加白底和柔和阴影。",
                                      "出力に白い背景と柔らかな影を追加します。", "Añade fondo blanco y sombra suave.",
                                      "결과에 흰 배경과 부드러운 그림자를 추가합니다."};
const LocalizedText currentShortcuts{"Current shortcuts", "当前快捷键", "現在のショートカット", "Atajos actuales",
                                     "현재 단축키"};
// A state word that stands by itself, not part of a sentence, so it needs no spaces or
// punctuation.
const LocalizedText on{"On", "开", "オン", "Activado", "켜짐"};
const LocalizedText off{"Off", "关", "オフ", "Desactivado", "꺼짐"};

const LocalizedText moreSettings{"More dashboard settings", "更多首页设置", "その他のホーム設定",
                                 "Más ajustes de inicio", "추가 홈 설정"};
const LocalizedText moreSettingsSummary{"Image format and capture cleanup", "图片格式与旧截图清理",
                                        "画像形式と古い撮影の整理", "Formato y limpieza de capturas",
                                        "이미지 형식 및 오래된 캡처 정리"};
const LocalizedText imageFormat{"Image format", "图片格式", "画像形式", "Formato de imagen", "이미지 형식"};
const LocalizedText imageFormatDetail{"Default format for new captures.", "新截图的默认导出格式。",
                                      "新しい撮影の標準形式。", "Formato predeterminado para nuevas capturas.",
                                      "새 캡처의 기본 형식입니다."};
const LocalizedText cleanOldCaptures{"Clean old captures", "清理旧截图", "古い撮影を整理",
                                     "Limpiar capturas antiguas", "오래된 캡처 정리"};
// This promise is kept by `chooseCleanupPeriod`, which opens the confirmation before any file is
// moved; the two must stay in step.
const LocalizedText cleanOldCapturesDetail{"Confirmation is required before moving files to Trash.",
                                           "移到回收站前会再次确认。", "ゴミ箱へ移動する前に確認します。",
                                           "Se pedirá confirmación antes de mover a la papelera.",
                                           "휴지통으로 이동하기 전에 다시 확인합니다."};
// Stays the same whatever was chosen last, since the choice starts an action and is not a setting.
// The single ellipsis character hints that a further step follows.
const LocalizedText choose{"Choose…", "选择…", "選択…", "Elegir…", "선택…"};
const LocalizedText cleanupTitle{"Move old captures to Trash?", "确认移到回收站？", "ゴミ箱へ移動しますか？",
                                 "¿Mover capturas antiguas a la papelera?", "오래된 캡처를 휴지통으로 이동할까요?"};
// The answer is recognised by the button itself and not by its label, so this text can be reworded
// freely.
const LocalizedText moveToTrash{"Move to Trash", "移到回收站", "ゴミ箱へ移動", "Mover a la papelera",
                                "휴지통으로 이동"};
const LocalizedText cancel{"Cancel", "取消", "キャンセル", "Cancelar", "취소"};
const LocalizedText shortcutOverview{"Shortcut overview", "快捷键总览", "ショートカット概要", "Resumen de atajos",
                                     "단축키 개요"};
const LocalizedText shortcutOverviewDetail{"Open Shortcuts to record new combinations.",
                                           "需要调整时可进入快捷键页重新录制。",
                                           "変更する場合はショートカットページで再録できます。",
                                           "Abre Atajos para grabar nuevas combinaciones.",
                                           "단축키 페이지에서 새 조합을 다시 녹화할 수 있습니다."};
// The button has a fixed size policy, so a longer wording takes width from the header texts beside
// it.
const LocalizedText editShortcuts{"Edit shortcuts", "修改快捷键", "変更", "Editar", "수정"};
// Stands in for the region action's usual title in the shortcut overview; see `shortcutTitle`.
const LocalizedText defaultCapture{"Default capture", "默认截图", "標準の撮影", "Captura predeterminada",
                                   "기본 캡처"};

// The period stands in the middle of the sentence, so each language needs a part before it and a
// part after it. A period titled "30 days" would give "Images and PDFs older than 30 days in the
// save folder will be moved to Trash."
QString cleanupConfirmationMessage(CaptureCleanupPeriod period, AppLanguage language)
{
    // The spaces around the period belong to the strings, because the languages differ: English
    // has one on both sides, while the Korean suffix starts without one so that its particle joins
    // the period.
    static const LocalizedText prefix{"Images and PDFs older than ", "将把保存目录中早于 ", "保存フォルダ内の ",
                                      "Las imágenes y PDF anteriores a ", "저장 폴더에서 "};
    static const LocalizedText suffix{" in the save folder will be moved to Trash.", " 的图片和 PDF 移到回收站。",
                                      " より古い画像と PDF をゴミ箱へ移動します。",
                                      " en la carpeta de guardado se moverán a la papelera.",
                                      "보다 오래된 이미지와 PDF를 휴지통으로 이동합니다."};
    return prefix.in(language) + title(period, language) + suffix.in(language);
}

QString recoverySymbol(AppRecoveryAction action)
{
    // There is no `default`, so a compiler that checks enum switches can point out a new action
    // that has no symbol yet. The two capture actions share one symbol.
    switch (action) {
    case AppRecoveryAction::openScreenRecordingSettings: return QStringLiteral("gearshape");
    case AppRecoveryAction::revealDebugLog: return QStringLiteral("doc.text.magnifyingglass");
    case AppRecoveryAction::captureRegion:
    case AppRecoveryAction::captureScrollingRegion: return QStringLiteral("selection.pin.in.out");
    case AppRecoveryAction::openSaveFolder: return QStringLiteral("folder");
    case AppRecoveryAction::recheckPermissions: return QStringLiteral("arrow.clockwise");
    }
    // Reached only by a value outside the cases above; it gives the same symbol as
    // `recheckPermissions`, so the result is not empty.
    return QStringLiteral("arrow.clockwise");
}

QString keycapText(const std::optional<Shortcut>& shortcut)
{
    // The dash keeps a cap visible in rows without a shortcut, so the column of caps has no holes.
    return shortcut ? shortcut->displayString() : QStringLiteral("-");
}

// Differs from `keycapText` when no shortcut is set: a dash says little when read aloud, so the
// text for `setShortcut` follows the title instead. With a shortcut, both use the same display
// string.
QString shortcutAccessibilityLabel(const QString& title, const std::optional<Shortcut>& shortcut,
                                   const AppStrings& strings)
{
    return title + QStringLiteral(", ")
        + (shortcut ? shortcut->displayString() : strings.text(AppStringKey::setShortcut));
}

QString shortcutTitle(CaptureAction action, const AppStrings& strings)
{
    // Only the region action is renamed here; the others keep their general title. The overview
    // uses the result for both the visible label and the accessible name, so the two agree.
    if (action == CaptureAction::region) {
        return defaultCapture.in(strings.language);
    }
    return title(action, strings);
}

} // namespace tavrinox::DashboardText
