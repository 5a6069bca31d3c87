/*
 * Holds the texts of the built-in help in five languages and picks them by topic and language.
 * Rows are kept as constant tables with the languages side by side, and entries turns the topic's
 * table into a list holding just the language asked for. Titles and subtitles are looked up by the
 * topic's numeric value, while rows and raw values go through a switch, so a new topic needs an
 * addition in each of these places.
 */
#include "app/ui/about/AboutInfoTopic.h"

#include "app/foundation/localization/AppStrings.h"

namespace tavrinox {
namespace {

// One help row before a language is chosen. The tables fill it by position: symbol, then title and
// detail, each as English, Chinese, Japanese, Spanish and Korean.
struct EntryText {
    // Decoded as Latin-1 in localized, so the name must stay within that set; the names here are
    // ASCII.
    const char* systemImage;
    LocalizedText title;
    // Adjacent literals join into one text, so a detail may span two source lines, as the first
    // English one in kGuide does. A comma lost between two languages would join them too and move
    // each later text up one language.
    LocalizedText detail;
};

// The steps of the guide in reading order. The numbers 1 to 4 are written into each title in each
// language, so inserting a step means renumbering all five titles of the steps after it.
const EntryText kGuide[] = {
    {"lock.shield",
     {"1. Grant permissions", "1. 设置权限", "1. 権限を設定", "1. Concede permisos", "1. 권한 설정"},
     {"Open Permissions to check screen capture, which an X11 session provides (a Wayland session does not), and "
      "notifications. Scrolling capture needs no other permission.",
      "打开“权限”页，检查屏幕截图（由 X11 会话提供，Wayland 会话不提供）和通知。长截图不需要其他权限。",
      "権限ページで、画面の撮影（X11 セッションで利用可能。Wayland セッションでは利用不可）と通知を確認します。スクロール撮影に他の権限は不要です。",
      "Abre Permisos para comprobar la captura de pantalla, que ofrece una sesión X11 (una sesión Wayland no), y las "
      "notificaciones. Las capturas largas no necesitan otros permisos.",
      "권한 페이지에서 화면 캡처(X11 세션에서 제공, Wayland 세션에서는 불가)와 알림을 확인하세요. 긴 스크린샷에는 다른 권한이 필요하지 않습니다."}},
    {"camera.viewfinder",
     {"2. Choose a capture mode", "2. 选择截图方式", "2. 撮影方法を選択", "2. Elige modo de captura",
      "2. 캡처 방식 선택"},
     {"Use region, window, full display, scrolling capture, or color picking; bind frequent actions to global "
      "shortcuts.",
      "支持区域、窗口、整屏、滚动长图和屏幕取色；常用动作可绑定全局快捷键。",
      "範囲、ウィンドウ、全画面、スクロール撮影、色取得を使えます。よく使う操作はグローバルショートカットに割り当てられます。",
      "Usa región, ventana, pantalla completa, captura desplazable o color; asigna atajos globales a acciones "
      "frecuentes.",
      "영역, 창, 전체 화면, 스크롤 캡처, 색상 선택을 사용할 수 있고 자주 쓰는 동작은 전역 단축키로 지정할 수 있습니다."}},
    {"pencil.and.outline",
     {"3. Annotate, OCR, or pin", "3. 标注、OCR 或贴图", "3. 注釈、OCR、ピン留め", "3. Anota, OCR o fija",
      "3. 주석, OCR 또는 고정"},
     {"After capture, annotate, copy, save, recognize text, or pin the image as a floating reference.",
      "截图后可直接标注、复制、保存、识别文字，或把图片钉在屏幕上作为参考。",
      "撮影後に注釈、コピー、保存、文字認識、または画像を参照としてピン留めできます。",
      "Tras capturar, anota, copia, guarda, reconoce texto o fija la imagen como referencia flotante.",
      "캡처 후 바로 주석, 복사, 저장, 텍스트 인식 또는 떠 있는 참고 이미지로 고정할 수 있습니다."}},
    {"square.and.arrow.down",
     {"4. Export and clean up", "4. 导出和整理", "4. 書き出しと整理", "4. Exporta y limpia", "4. 내보내기와 정리"},
     {"Use Export to choose save location, format, quality, filename rules, and old-capture cleanup timing.",
      "在“导出”页选择保存位置、格式、质量、文件名规则和旧截图清理周期。",
      "書き出しページで保存先、形式、品質、ファイル名ルール、古い撮影の整理周期を選びます。",
      "Usa Exportar para elegir ubicación, formato, calidad, nombres y limpieza de capturas antiguas.",
      "내보내기에서 저장 위치, 형식, 품질, 파일명 규칙, 오래된 캡처 정리 주기를 선택합니다."}},
};

// Statements to the user about what stays on the computer, so a change in what the app sends or
// asks for must be matched here in five languages. The last row says a report reaches the
// clipboard only on request; AboutInfoSheet fits that, since it asks for the copy only from the
// button's click.
const EntryText kPrivacy[] = {
    {"desktopcomputer",
     {"Local processing", "本机处理", "ローカル処理", "Procesamiento local", "로컬 처리"},
     {"Capture, annotation, OCR, color sampling, copy, and export happen on this computer.",
      "截图、标注、OCR、取色、复制和导出都在这台电脑上完成。",
      "撮影、注釈、OCR、色取得、コピー、書き出しはこのコンピュータ上で完了します。",
      "Captura, anotación, OCR, color, copia y exportación ocurren en este equipo.",
      "캡처, 주석, OCR, 색상 선택, 복사, 내보내기는 이 컴퓨터에서 처리됩니다."}},
    {"icloud.slash",
     {"No screenshot upload", "不上传截图内容", "撮影内容はアップロードしません", "Sin subida de capturas",
      "캡처 업로드 없음"},
     {"The app does not upload, sync, or collect screenshot images, OCR text, file paths, clipboard contents, window "
      "titles, or shortcuts.",
      "应用不上传、同步或收集截图图片、OCR 文字、文件路径、剪贴板内容、窗口标题或快捷键内容。",
      "アプリは撮影画像、OCR テキスト、ファイルパス、クリップボード内容、ウィンドウ名、ショートカットをアップロード、同期、収集しません。",
      "La app no sube, sincroniza ni recopila imágenes, texto OCR, rutas, portapapeles, títulos de ventanas ni atajos.",
      "앱은 캡처 이미지, OCR 텍스트, 파일 경로, 클립보드 내용, 창 제목, 단축키를 업로드, 동기화 또는 수집하지 않습니다."}},
    {"checkmark.shield",
     {"Permissions by workflow", "按功能请求权限", "機能ごとの権限", "Permisos por flujo", "워크플로별 권한"},
     {"Screen capture reads pixels, scrolling capture follows your manual scrolling, and Notifications only show "
      "local completion alerts.",
      "屏幕捕获用于截取像素，长截图跟随你的手动滚动，通知只用于本地完成提醒。",
      "画面の撮影はピクセル取得、スクロール撮影は手動操作、通知はローカル完了通知にのみ使います。",
      "La captura de pantalla lee píxeles, las capturas desplazables siguen tu desplazamiento manual y "
      "Notificaciones solo muestra avisos locales.",
      "화면 캡처는 픽셀 캡처, 긴 스크린샷은 직접 스크롤, 알림은 로컬 완료 안내에만 사용됩니다."}},
    {"doc.on.doc",
     {"Debug reports are user-initiated", "调试报告由你主动复制", "デバッグレポートは手動コピー",
      "Informes iniciados por el usuario", "디버그 보고서는 사용자가 직접 복사"},
     {"Tavrinox does not upload logs automatically; diagnostics are placed on the clipboard only after you copy a "
      "debug report.",
      "Tavrinox 不会自动上传日志；只有你点击复制调试报告后，才会把脱敏诊断信息放入剪贴板。",
      "Tavrinox はログを自動アップロードしません。デバッグレポートをコピーした場合だけ、匿名化された診断情報をクリップボードへ入れます。",
      "Tavrinox no sube logs automáticamente; el diagnóstico se pone en el portapapeles solo cuando copias un informe.",
      "Tavrinox은 로그를 자동 업로드하지 않으며, 디버그 보고서를 복사할 때만 탈식별 진단 정보가 클립보드에 들어갑니다."}},
};

// Newest release first, which is the order shown. The version numbers are plain text in each
// title, not taken from the build, so a new release needs a row of its own at the top.
const EntryText kReleaseNotes[] = {
    {"1.circle",
     {"1.0.0 · Public readiness", "1.0.0 · 公开准备", "1.0.0 · 公開準備", "1.0.0 · Preparación pública",
      "1.0.0 · 공개 준비"},
     {"Set version 1.0.0, refined Diagnostics, added Open Save Folder, pinned windows, pinned-image capture "
      "exclusion, and release asset preparation.",
      "设置 1.0.0 版本，完善调试页、保存文件夹、贴图窗口、截图排除贴图和发布素材准备。",
      "1.0.0 版に設定し、診断、保存フォルダ表示、ピン留めウィンドウ、ピン画像除外、リリース素材準備を整えました。",
      "Se fijó la versión 1.0.0 y se refinó Diagnóstico, Abrir carpeta, ventanas fijadas, exclusión de fijadas y "
      "material de publicación.",
      "1.0.0 버전을 설정하고 진단, 저장 폴더 열기, 고정 창, 고정 이미지 캡처 제외, 배포 자료 준비를 정리했습니다."}},
    {"0.circle",
     {"0.1.0 · Product prototype", "0.1.0 · 产品原型", "0.1.0 · 製品プロトタイプ", "0.1.0 · Prototipo",
      "0.1.0 · 제품 프로토타입"},
     {"Built the desktop foundation with capture, annotation, export, OCR, color, permissions, shortcuts, and "
      "diagnostics surfaces.",
      "建立桌面应用基础，加入截图、标注、导出、OCR、取色、权限、快捷键和诊断页面。",
      "デスクトップ基盤を作り、撮影、注釈、書き出し、OCR、色取得、権限、ショートカット、診断画面を追加しました。",
      "Base de escritorio: captura, anotación, exportación, OCR, color, permisos, atajos y diagnóstico.",
      "데스크톱 기반에 캡처, 주석, 내보내기, OCR, 색상, 권한, 단축키, 진단 화면을 추가했습니다."}},
};

// The first row speaks of a button below. That is the copy button AboutInfoSheet adds under the
// rows for this topic alone, so the text and the bar belong together.
const EntryText kSupport[] = {
    {"doc.text.magnifyingglass",
     {"Copy a debug report first", "先复制调试报告", "まずデバッグレポートをコピー", "Copia primero el informe",
      "먼저 디버그 보고서 복사"},
     {"Before reporting an issue, use the button below to copy sanitized environment, permission, and recent-status "
      "details.",
      "报告问题前，点击下方按钮复制脱敏环境、权限和最近状态信息。",
      "問題報告前に、下のボタンで匿名化された環境、権限、最近の状態をコピーします。",
      "Antes de informar, usa el botón para copiar datos depurados de entorno, permisos y estado reciente.",
      "문제를 보고하기 전에 아래 버튼으로 탈식별 환경, 권한, 최근 상태 정보를 복사하세요."}},
    {"list.bullet.clipboard",
     {"Describe reproduction steps", "描述复现路径", "再現手順を書く", "Describe pasos", "재현 단계 설명"},
     {"Include Linux distribution and version, capture mode, save location, permission state, expected result, and "
      "actual result.",
      "请写明 Linux 发行版和版本、截图方式、保存位置、是否授予权限，以及预期结果和实际结果。",
      "Linux ディストリビューションとバージョン、撮影方法、保存先、権限状態、期待結果と実際の結果を書いてください。",
      "Incluye distribución y versión de Linux, modo de captura, ubicación, permisos, resultado esperado y real.",
      "Linux 배포판과 버전, 캡처 방식, 저장 위치, 권한 상태, 기대 결과와 실제 결과를 포함하세요."}},
    {"questionmark.bubble",
     {"Support stays in the app", "支持信息内置在应用里", "サポート情報はアプリ内", "El soporte queda en la app",
      "지원 정보는 앱 안에 있음"},
     {"Common feedback details, privacy notes, and permission guidance are bundled in the app, so no web page is "
      "needed while using Tavrinox.",
      "常见反馈材料、隐私说明和权限说明都随应用打包，使用时不需要打开网页。",
      "よく使う報告情報、プライバシー説明、権限案内はアプリに同梱されており、使用中に Web ページを開く必要はありません。",
      "Los datos de soporte, privacidad y permisos están incluidos en la app, sin abrir páginas web durante el uso.",
      "일반적인 피드백 정보, 개인정보 안내, 권한 설명은 앱에 포함되어 사용 중 웹페이지가 필요 없습니다."}},
};

// N is deduced from the table passed in, so tables of different length share this code and no
// count can fall out of step: kGuide gives 4 rows, kReleaseNotes 2.
template <size_t N>
QList<AboutInfoEntry> localized(const EntryText (&rows)[N], AppLanguage language)
{
    QList<AboutInfoEntry> result;
    for (const EntryText& row : rows) {
        result.append({QString::fromLatin1(row.systemImage), row.title.in(language), row.detail.in(language)});
    }
    return result;
}

} // namespace

// The text form of a topic and the base of the reverse lookup below, so each topic's text must be
// unique.
QString rawValue(AboutInfoTopic topic)
{
    switch (topic) {
    case AboutInfoTopic::guide: return QStringLiteral("guide");
    case AboutInfoTopic::privacy: return QStringLiteral("privacy");
    case AboutInfoTopic::releaseNotes: return QStringLiteral("releaseNotes");
    case AboutInfoTopic::support: return QStringLiteral("support");
    }
    // Reached only by a value with no case above. The switch has no default, so a compiler can
    // warn when a new topic is left out.
    return QStringLiteral("guide");
}

std::optional<AboutInfoTopic> aboutInfoTopicFromRawValue(const QString& raw)
{
    // The texts are compared exactly, case included: "releaseNotes" gives its topic,
    // "releasenotes" none. Going through rawValue keeps the two directions from drifting apart,
    // but a topic absent from kAllAboutInfoTopics is not found.
    for (AboutInfoTopic topic : kAllAboutInfoTopics) {
        if (rawValue(topic) == raw) {
            return topic;
        }
    }
    return std::nullopt;
}

QString title(AboutInfoTopic topic, AppLanguage language)
{
    // Order matters, as the topic's value is the index below: guide must be 0, privacy 1, release
    // notes 2 and support 3. The static table is built once, on the first call, and then kept.
    static const LocalizedText titles[] = {
        {"Local guide", "本地指南", "ローカルガイド", "Guía local", "로컬 가이드"},
        {"Privacy policy", "隐私政策", "プライバシーポリシー", "Política de privacidad", "개인정보 처리방침"},
        {"Release notes", "版本记录", "リリースノート", "Notas de versión", "릴리스 노트"},
        {"Support", "支持与反馈", "サポート", "Soporte", "지원"},
    };
    return titles[static_cast<int>(topic)].in(language);
}

QString subtitle(AboutInfoTopic topic, AppLanguage language)
{
    // Same order as the titles above; two rows swapped here would put one topic's subtitle under
    // another's title in the sheet's header.
    static const LocalizedText subtitles[] = {
        {"These instructions are bundled with the app and do not require a browser.",
         "这些说明随应用打包，不需要打开浏览器。", "この説明はアプリに同梱され、ブラウザは不要です。",
         "Estas instrucciones vienen incluidas y no requieren navegador.",
         "이 안내는 앱에 포함되어 브라우저가 필요 없습니다."},
        {"Tavrinox keeps capture, OCR, color sampling, annotation, and export local by default.",
         "Tavrinox 的截图、OCR、取色、标注和导出默认都在本机完成。",
         "Tavrinox の撮影、OCR、色取得、注釈、書き出しは既定でローカル処理です。",
         "Tavrinox procesa capturas, OCR, color, anotación y exportación localmente por defecto.",
         "Tavrinox의 캡처, OCR, 색상 선택, 주석, 내보내기는 기본적으로 로컬에서 처리됩니다."},
        {"Public release notes bundled with this app.", "当前应用随附的公开版本记录。",
         "このアプリに同梱された公開リリースノートです。", "Notas públicas incluidas con esta app.",
         "이 앱에 포함된 공개 릴리스 노트입니다."},
        {"Collect diagnostics locally first; the app includes the core support checklist.",
         "先在本机收集诊断信息，应用内说明覆盖常见反馈材料。",
         "まずローカルで診断情報を集めます。主要なサポート確認項目はアプリ内にあります。",
         "Recopila diagnóstico localmente; la app incluye la lista principal de soporte.",
         "먼저 로컬에서 진단 정보를 모으세요. 핵심 지원 체크리스트는 앱 안에 있습니다."},
    };
    // The value must lie in 0 to 3 here too, so a topic added to the enumeration needs its row in
    // both tables.
    return subtitles[static_cast<int>(topic)].in(language);
}

QList<AboutInfoEntry> entries(AboutInfoTopic topic, AppLanguage language)
{
    // A switch rather than an index, since the tables differ in length and so in type.
    switch (topic) {
    case AboutInfoTopic::guide: return localized(kGuide, language);
    case AboutInfoTopic::privacy: return localized(kPrivacy, language);
    case AboutInfoTopic::releaseNotes: return localized(kReleaseNotes, language);
    case AboutInfoTopic::support: return localized(kSupport, language);
    }
    // A value with no case gives no rows, where rawValue falls back to the guide.
    return {};
}

} // namespace tavrinox
