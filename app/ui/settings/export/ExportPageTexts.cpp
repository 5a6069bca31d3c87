/*
 * Holds the Export page's wording in English, Chinese, Japanese, Spanish and Korean, in that
 * order, and picks the texts that depend on a save preset or file format. Texts declared in the
 * header are read directly, while those in the unnamed namespace are reached only through the
 * functions at the end. These functions switch on the enum value, resolve the text for the given
 * language and return a plain string, empty when nothing applies. They keep no state, so a change
 * of language needs a new call.
 */
#include "app/ui/settings/export/ExportPageTexts.h"

#include <QFileInfo>

namespace tavrinox::ExportPageTexts {

const LocalizedText subtitle{"Export and file behavior", "导出和文件行为", "書き出しとファイル動作",
                             "Exportación y archivos", "내보내기와 파일 동작"};
const LocalizedText disclosureTitle{"More export options", "更多导出选项", "その他の書き出し設定",
                                    "Más opciones de exportación", "추가 내보내기 옵션"};
// Ends so that a value can follow directly: English, Spanish and Korean carry a trailing space,
// while Chinese and Japanese use a full-width colon, which brings its own spacing. Trimming the
// strings would join "Current format:" to the format name.
const LocalizedText currentFormatPrefix{"Current format: ", "当前格式：", "現在の形式：", "Formato actual: ",
                                        "현재 형식: "};
// Makes the same claim about JPG as kJpgBadge, so the two must stay in agreement.
const LocalizedText formatNote{
    "JPG has no transparency and may show white window edges. Use PNG for transparent captures.",
    "JPG 不支持透明，窗口绘制可能出现白边。区域、窗口、全屏截图要透明，请用 PNG。",
    "JPG は透明に非対応で、ウインドウに白い縁が出る場合があります。透明な撮影には PNG を使用してください。",
    "JPG no admite transparencia y puede mostrar bordes blancos en ventanas. Usa PNG para capturas transparentes.",
    "JPG는 투명도를 지원하지 않아 창에 흰 테두리가 생길 수 있습니다. 투명 캡처에는 PNG를 사용하세요."};
const LocalizedText qualityCaption{"Higher quality produces a larger file.", "质量越高，文件体积越大。",
                                   "品質を高くすると、ファイルサイズも大きくなります。",
                                   "Una calidad mayor genera un archivo más grande.",
                                   "품질이 높을수록 파일 크기가 커집니다."};
const LocalizedText fileNameCardTitle{"Filename format", "文件名格式", "ファイル名ルール", "Regla de nombre",
                                      "파일 이름 규칙"};
// Each token has a short title and a longer help text that says what a click does; a new token
// needs both.
const LocalizedText dateTokenTitle{"Date", "日期", "日付", "Fecha", "날짜"};
const LocalizedText dateTokenHelp{"Insert date token", "插入日期变量", "日付変数を挿入", "Insertar variable de fecha",
                                  "날짜 변수 삽입"};
const LocalizedText timeTokenTitle{"Time", "时间", "時刻", "Hora", "시간"};
const LocalizedText timeTokenHelp{"Insert time token", "插入时间变量", "時刻変数を挿入", "Insertar variable de hora",
                                  "시간 변수 삽입"};
const LocalizedText sourceTokenTitle{"Source", "来源", "ソース", "Origen", "소스"};
const LocalizedText sourceTokenHelp{"Insert source token", "插入来源变量", "ソース変数を挿入",
                                    "Insertar variable de origen", "소스 변수 삽입"};
const LocalizedText resetButton{"Reset", "重置", "リセット", "Restablecer", "재설정"};
const LocalizedText templateHint{"Click a token button to append it to the template.", "点击变量按钮会自动加入模板。",
                                 "変数ボタンをクリックするとテンプレートに追加されます。",
                                 "Haz clic en una variable para añadirla a la plantilla.",
                                 "변수 버튼을 클릭하면 템플릿에 추가됩니다."};
// Follows the same spacing rule as currentFormatPrefix, with the example name placed right after
// it.
const LocalizedText examplePrefix{"Example: ", "示例：", "例：", "Ejemplo: ", "예: "};
const LocalizedText afterCaptureCardTitle{"After capture", "截图完成后操作", "撮影後の動作", "Después de capturar",
                                          "캡처 후 작업"};
const LocalizedText copyToClipboard{"Copy to clipboard", "复制到剪贴板", "クリップボードへコピー",
                                    "Copiar al portapapeles", "클립보드에 복사"};
const LocalizedText saveLocally{"Save locally", "保存到本地", "ローカルに保存", "Guardar localmente", "로컬에 저장"};
const LocalizedText openAnnotation{"Open annotation", "打开标注", "注釈を開く", "Abrir anotación", "주석 열기"};
const LocalizedText systemNotification{"System notification", "系统通知", "システム通知",
                                       "Notificación del sistema", "시스템 알림"};
// The Chinese text quotes the label of openAnnotation word for word, so renaming that option means
// editing this sentence too. "The actions above" also ties the note to a place below the switches.
const LocalizedText afterCaptureFootnote{
    "When annotation is off, captures finish automatically using the actions above.",
    "关闭“打开标注”后，截图会按以上动作自动完成。", "注釈をオフにすると、上の動作で撮影が自動的に完了します。",
    "Si la anotación está desactivada, la captura finaliza automáticamente con las acciones anteriores.",
    "주석을 끄면 위 작업으로 캡처가 자동 완료됩니다."};
const LocalizedText formatRowTitle{"Export format", "导出格式", "書き出し形式", "Formato de exportación",
                                   "내보내기 형식"};

namespace {

const LocalizedText kLocalTitle{"Local folder", "本地文件夹", "ローカルフォルダ", "Carpeta local", "로컬 폴더"};
const LocalizedText kDesktopTitle{"Desktop", "桌面", "デスクトップ", "Escritorio", "데스크톱"};
const LocalizedText kDownloadsTitle{"Downloads", "下载", "ダウンロード", "Descargas", "다운로드"};
// Equal to kDesktopTitle in four languages, but the Chinese detail is longer than the title. The
// same holds for the Downloads pair, so title and detail cannot share one constant.
const LocalizedText kDesktopDetail{"Desktop", "系统桌面", "デスクトップ", "Escritorio", "데스크톱"};
const LocalizedText kDownloadsDetail{"Downloads", "下载目录", "ダウンロード", "Descargas", "다운로드"};
const LocalizedText kPngBadge{"Transparent", "透明背景", "透明背景", "Transparente", "투명 배경"};
const LocalizedText kJpgBadge{"No transparency", "不支持透明", "透明非対応", "Sin transparencia", "투명도 미지원"};
const LocalizedText kWebpBadge{"Web friendly", "网页友好", "Web 向け", "Apto para web", "웹 친화적"};
const LocalizedText kPdfBadge{"Document sharing", "文档分享", "文書共有", "Compartir documento", "문서 공유"};
// The format name stays in Latin letters in all five languages; only the word for quality is
// translated and, in Spanish, comes first.
const LocalizedText kJpgQuality{"JPG quality", "JPG 质量", "JPG 品質", "Calidad JPG", "JPG 품질"};
const LocalizedText kWebpQuality{"WebP quality", "WebP 质量", "WebP 品質", "Calidad WebP", "WebP 품질"};

} // namespace

// The switch has no default, so a compiler that warns about unhandled enum values can point here
// when a preset is added. The return after it covers a value outside the enum, such as one cast
// from a bad number.
QString presetTitle(ExportSavePreset preset, AppLanguage language)
{
    switch (preset) {
    case ExportSavePreset::local:
        return kLocalTitle.in(language);
    case ExportSavePreset::desktop:
        return kDesktopTitle.in(language);
    case ExportSavePreset::downloads:
        return kDownloadsTitle.in(language);
    }
    return {};
}

QString presetDetail(ExportSavePreset preset, AppLanguage language, const QString& saveDirectory)
{
    switch (preset) {
    case ExportSavePreset::local:
        // Takes the part after the last slash, without touching the disk: "/data/Shots" gives
        // "Shots", even if the folder does not exist. A path that ends in a slash gives an empty
        // string, so the folder must come without one. The other presets ignore saveDirectory.
        return QFileInfo(saveDirectory).fileName();
    case ExportSavePreset::desktop:
        return kDesktopDetail.in(language);
    case ExportSavePreset::downloads:
        return kDownloadsDetail.in(language);
    }
    return {};
}

// Gives the short remark that sets a format apart, and, like presetTitle(), leaves out a default
// so that a new format can be noticed at compile time.
QString formatBadge(ExportFileFormat format, AppLanguage language)
{
    switch (format) {
    case ExportFileFormat::png:
        return kPngBadge.in(language);
    case ExportFileFormat::jpg:
        return kJpgBadge.in(language);
    case ExportFileFormat::webp:
        return kWebpBadge.in(language);
    case ExportFileFormat::pdf:
        return kPdfBadge.in(language);
    }
    return {};
}

QString qualityTitle(ExportFileFormat format, AppLanguage language)
{
    switch (format) {
    case ExportFileFormat::jpg:
        return kJpgQuality.in(language);
    case ExportFileFormat::webp:
        return kWebpQuality.in(language);
    // PNG and PDF end here, and the empty result tells a caller that there is no quality to name.
    // A format added later also lands here without a compiler warning, so one with a quality
    // setting needs its own case.
    default:
        return {};
    }
}

} // namespace tavrinox::ExportPageTexts
