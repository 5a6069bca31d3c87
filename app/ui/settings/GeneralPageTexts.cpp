/*
 * Holds the wording of the general settings in five languages and translates stored setting values
 * into what the user reads. Fixed texts are LocalizedText constants that callers resolve with a
 * language at the time of display, so nothing here has to be reloaded when the language changes.
 * For the engine, selectedEngine() first maps the stored string to an enum value, which
 * engineTitle() and engineSummary() then put into words. Stored values that are not recognised
 * fall back to a default instead of failing.
 */
#include "app/ui/settings/GeneralPageTexts.h"

namespace tavrinox::GeneralText {

// The strings are taken by position, here and in all constants below: English, Simplified Chinese,
// Japanese, Spanish, Korean. Nothing but the order ties a string to its language, so a swapped
// pair compiles and shows the wrong one.
const LocalizedText subtitle{"General preferences", "基础偏好设置", "基本設定", "Preferencias generales",
                             "일반 환경설정"};
const LocalizedText interfaceLanguage{"Interface language", "界面语言", "表示言語", "Idioma de la interfaz",
                                      "인터페이스 언어"};
const LocalizedText languageNote{
    "Japanese, Spanish, and Korean copy is currently AI-translated and polished. Corrections are welcome.",
    "日语、西班牙语和韩语文案目前由 AI 翻译并润色；如有用词不准确，欢迎反馈修正。",
    "日本語、スペイン語、韓国語の文言は現在 AI 翻訳と校正を使用しています。誤りがあれば修正を歓迎します。",
    "Los textos en japonés, español y coreano se han traducido y pulido con IA. Se agradecen correcciones.",
    "일본어, 스페인어, 한국어 문구는 현재 AI 번역과 다듬기를 사용했습니다. 수정 제안은 언제든 환영합니다."};
const LocalizedText textRecognition{"Text recognition", "文字识别", "文字認識", "Reconocimiento de texto",
                                    "텍스트 인식"};
const LocalizedText ocrEngine{"OCR engine", "OCR 引擎", "OCR エンジン", "Motor OCR", "OCR 엔진"};
// Neighbouring literals join into one string, and only a comma starts the next language. A lost
// comma would merge two languages and shift the rest by one place. Spaces between words have to
// stand inside the quotes, at the end of a piece, while Chinese and Japanese may break in
// mid-sentence without one. The text promises the fallback to system OCR and that no images are
// uploaded, so a change to either behaviour has to be carried into all five versions.
const LocalizedText engineNote{
    "System OCR uses Tesseract, covers Chinese, English, Japanese, Korean, Spanish, and more, and is the default "
    "stable path. PP-OCRv4 is a bundled lightweight local model focused on Chinese and mixed Chinese/English "
    "screenshots, where it is often a better fit for Chinese text recognition; if its model is unavailable, "
    "recognition fails, or no text is found, Tavrinox falls back to system OCR. Neither mode uploads images.",
    "系统 OCR 使用 Tesseract，覆盖中文、英文、日文、韩文、西班牙语等更多语言，是默认稳定路径。PP-OCRv4 "
    "是随应用打包的本地轻量模型，更偏向中文和中英文混排截图，在中文识别场景下通常会有更适合的效果；模型不可用、识别失败或"
    "未找到文字时会自动回退到系统 OCR。两种方式都不会上传图片。",
    "システム OCR は Tesseract を使用し、中国語、英語、日本語、韓国語、スペイン語など幅広い言語に対応する既定の安定した方式"
    "です。PP-OCRv4 はアプリに同梱された軽量ローカルモデルで、中国語および中英混在のスクリーンショットに向いており、中"
    "国語認識ではより適した結果になることがあります。モデルが使えない、認識に失敗する、または文字が見つからない場合はシステム"
    " OCR に自動で戻ります。どちらも画像をアップロードしません。",
    "El OCR del sistema usa Tesseract, cubre chino, inglés, japonés, coreano, español y más idiomas, y es la ruta "
    "estable predeterminada. PP-OCRv4 es un modelo local ligero incluido con la app, orientado a capturas en chino "
    "y chino/inglés, donde suele encajar mejor para reconocer texto chino; si el modelo no está disponible, falla o no "
    "encuentra texto, Tavrinox vuelve al OCR del sistema. Ningún modo sube imágenes.",
    "시스템 OCR은 Tesseract를 사용하며 중국어, 영어, 일본어, 한국어, 스페인어 등 더 많은 언어를 지원하는 기본 안정 "
    "경로입니다. PP-OCRv4는 앱에 포함된 가벼운 로컬 모델로, 중국어 및 중국어/영어 혼합 스크린샷에 더 초점을 맞추며 "
    "중국어 인식에서는 보통 더 적합한 결과를 기대할 수 있습니다. 모델을 사용할 수 없거나 인식이 실패하거나 텍스트를 찾지 "
    "못하면 시스템 OCR로 자동 전환됩니다. 두 방식 모두 이미지를 업로드하지 않습니다."};
const LocalizedText interfaceAppearance{"Interface appearance", "界面外观", "画面の外観", "Apariencia de la interfaz",
                                        "인터페이스 모양"};
const LocalizedText appearanceDetail{"Choose light, dark, or follow the system.", "选择浅色、深色或跟随系统。",
                                     "ライト、ダーク、またはシステムに合わせます。",
                                     "Elige claro, oscuro o seguir el sistema.",
                                     "라이트, 다크 또는 시스템 설정을 선택합니다."};
// These two names also serve appearanceValueText(). The third choice, following the system, has no
// constant here and comes from the shared strings.
const LocalizedText light{"Light", "浅色", "ライト", "Claro", "라이트"};
const LocalizedText dark{"Dark", "深色", "ダーク", "Oscuro", "다크"};
const LocalizedText launchAtLoginDetail{"Keep shortcuts ready after login.", "开机后自动待命，快捷键立即可用。",
                                        "ログイン後すぐにショートカットを使えます。",
                                        "Mantiene los atajos listos tras iniciar sesión.",
                                        "로그인 후 단축키를 바로 사용할 수 있습니다."};
const LocalizedText silentLogin{"Silent login launch", "静默登录启动", "静かなログイン起動", "Inicio silencioso",
                                "조용한 로그인 시작"};
// Belongs with silentLoginOffDetail: this one describes the effect, the other tells the user what
// to switch on first.
const LocalizedText silentLoginOnDetail{
    "After login, keep Tavrinox in the system tray without opening the main window.",
    "登录自动启动后只保留托盘图标，不主动展示主窗口。",
    "ログイン後はシステムトレイに待機し、メインウィンドウを自動表示しません。",
    "Tras iniciar sesión, Tavrinox queda en la bandeja del sistema sin abrir la ventana principal.",
    "로그인 후 Tavrinox을 시스템 트레이에 두고 기본 창은 자동으로 열지 않습니다."};
// Quotes the name of the open at login setting in each language, so a new wording of that name has
// to be repeated here.
const LocalizedText silentLoginOffDetail{"Turn on Open at login first.", "需要先开启登录时打开。",
                                         "先にログイン時に開くを有効にしてください。",
                                         "Activa primero Abrir al iniciar sesión.", "먼저 로그인 시 열기를 켜세요."};
const LocalizedText showInTaskbar{"Show in taskbar", "在任务栏中显示", "タスクバーに表示",
                                  "Mostrar en la barra de tareas", "작업 표시줄에 표시"};
// States the default and the immediate effect as facts, so it has to change along with either of
// them.
const LocalizedText showInTaskbarDetail{
    "Off by default. Changes apply immediately without restarting; the tray icon remains available.",
    "默认关闭；切换后立即更新，无需重启。托盘图标始终保留。",
    "既定ではオフです。再起動せずすぐ反映され、トレイアイコンは常に利用できます。",
    "Desactivado de forma predeterminada. Se aplica al instante sin reiniciar; el icono de la bandeja del sistema "
    "permanece.",
    "기본값은 꺼짐입니다. 재시작 없이 즉시 적용되며 트레이 아이콘은 유지됩니다."};
const LocalizedText restartSetup{"Restart setup flow", "重新开始设置流程", "セットアップをやり直す",
                                 "Reiniciar configuración", "설정 흐름 다시 시작"};
// Lists the steps setup will show, permissions among them. The variant below is the same list
// without permissions, so a step added to or removed from setup has to be changed in both.
const LocalizedText restartSetupDetail{
    "Show the initial permissions, shortcuts, save location, and launch-at-login guide again.",
    "重新显示初始权限、快捷键、保存位置和登录启动引导。",
    "初期の権限、ショートカット、保存先、ログイン起動ガイドをもう一度表示します。",
    "Vuelve a mostrar permisos, atajos, ubicación de guardado e inicio al iniciar sesión.",
    "초기 권한, 단축키, 저장 위치, 로그인 시 실행 안내를 다시 표시합니다."};
const LocalizedText restartSetupDetailWithoutPermissions{
    "Show the initial shortcut, save location, and launch-at-login guide again.",
    "重新显示初始快捷键、保存位置和登录启动引导。",
    "初期のショートカット、保存先、ログイン起動ガイドをもう一度表示します。",
    "Vuelve a mostrar atajos, ubicación de guardado e inicio al iniciar sesión.",
    "초기 단축키, 저장 위치, 로그인 시 실행 안내를 다시 표시합니다."};
const LocalizedText restart{"Restart", "重新开始", "やり直す", "Reiniciar", "다시 시작"};
const LocalizedText actionBar{"Capture action bar", "捕获操作栏", "撮影アクションバー", "Barra de acciones de captura",
                              "캡처 작업 막대"};
const LocalizedText actionBarDetail{"Shows copy, save, and pin actions when annotation opens.",
                                    "打开标注时显示复制、保存和钉住操作。",
                                    "注釈を開くと、コピー、保存、ピン留めの操作を表示します。",
                                    "Muestra acciones para copiar, guardar y fijar cuando se abre la anotación.",
                                    "주석을 열면 복사, 저장, 고정 작업을 표시합니다."};
const LocalizedText completionSound{"Completion sound", "完成提示音", "完了音", "Sonido al terminar", "완료음"};
// Names saving and copying as the occasions for the sound; completionNotificationsDetail names the
// same two, so a further occasion would touch both texts.
const LocalizedText completionSoundDetail{"Play a subtle sound after saving or copying.", "保存或复制完成时播放轻提示。",
                                          "保存またはコピー完了時に軽い音を再生します。",
                                          "Reproduce un sonido sutil al guardar o copiar.",
                                          "저장 또는 복사 완료 후 짧은 소리를 재생합니다."};
const LocalizedText completionNotifications{"Completion notifications", "完成通知", "完了通知",
                                            "Notificaciones de finalización", "완료 알림"};
const LocalizedText completionNotificationsDetail{
    "System notifications confirm save and copy results.", "保存或复制完成后，用系统通知确认结果。",
    "保存またはコピーが完了すると、システム通知で結果を確認できます。",
    "Las notificaciones del sistema confirman los resultados al guardar o copiar.",
    "저장 또는 복사가 완료되면 시스템 알림으로 결과를 확인합니다."};

// Each language is named in its own script whatever the interface language, so that users can find
// theirs even when they cannot read the current one. Only the follow-system entry is translated,
// and it is the only case that uses strings.
QString languageName(AppLanguage language, const AppStrings& strings)
{
    // There is no default case, which lets the compiler warn when an enumerator is added without a
    // name.
    switch (language) {
    case AppLanguage::system: return strings.text(AppStringKey::followSystem);
    case AppLanguage::english: return QStringLiteral("English");
    case AppLanguage::simplifiedChinese: return QStringLiteral("简体中文");
    case AppLanguage::japanese: return QStringLiteral("日本語");
    case AppLanguage::spanish: return QStringLiteral("Español");
    case AppLanguage::korean: return QStringLiteral("한국어");
    }
    // Reached only by a value outside the enumerators, such as a number cast to the enum.
    return QStringLiteral("English");
}

TextRecognitionEngine selectedEngine(const QString& stored)
{
    // The match is exact and case-sensitive. "ppOCRv6Tiny" selects the local model, while
    // "ppocrv6tiny" or any other string gives appleVision, which engineTitle() shows as system
    // OCR, so an unknown stored value still yields a usable choice.
    return stored == QStringLiteral("ppOCRv6Tiny") ? TextRecognitionEngine::ppOCRv6Tiny
                                                    : TextRecognitionEngine::appleVision;
}

QString engineTitle(TextRecognitionEngine engine, AppLanguage language)
{
    // Built once, on the first call, with all languages inside; in() picks one at each call, so
    // the result follows a change of language.
    static const LocalizedText system{"System OCR (multi-language)", "系统 OCR（多语言）", "システム OCR（多言語）",
                                      "OCR del sistema (multilingüe)", "시스템 OCR(다국어)"};
    static const LocalizedText local{"PP-OCR (Chinese/English)", "PP-OCR（中英文）", "PP-OCR（中英）",
                                     "PP-OCR (chino/inglés)", "PP-OCR(중국어/영어)"};
    // Anything but ppOCRv6Tiny takes the system wording, so a new engine would be shown as system
    // OCR until it gets a branch here and in engineSummary().
    return (engine == TextRecognitionEngine::ppOCRv6Tiny ? local : system).in(language);
}

QString engineSummary(TextRecognitionEngine engine, AppLanguage language)
{
    static const LocalizedText system{"System OCR, multilingual.", "系统 OCR，多语言支持。", "システム OCR、多言語対応。",
                                      "OCR del sistema, multilingüe.", "시스템 OCR, 다국어 지원."};
    static const LocalizedText local{"Local Chinese / mixed-text model.", "本地中文/中英 OCR。",
                                     "中国語・中英混在向けローカル OCR。", "OCR local para chino y chino/inglés.",
                                     "중국어·중영 혼합용 로컬 OCR."};
    // Has to branch as engineTitle() does, or the summary would describe a different engine from
    // the one named in the title.
    return (engine == TextRecognitionEngine::ppOCRv6Tiny ? local : system).in(language);
}

// Expects the stored setting, not a displayed name: "light" gives "ライト" in Japanese, whereas
// "Light" matches neither test and is shown as follow system.
QString appearanceValueText(const QString& stored, const AppStrings& strings)
{
    if (stored == QStringLiteral("light")) {
        return light.in(strings.language);
    }
    if (stored == QStringLiteral("dark")) {
        return dark.in(strings.language);
    }
    // Covers the system setting and every unknown value alike, with the same shared string that
    // languageName() uses for its system entry.
    return strings.text(AppStringKey::followSystem);
}

} // namespace tavrinox::GeneralText
