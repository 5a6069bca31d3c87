/*
 * Defines the wording of the Permissions page, five translations per text, given by position:
 * English, Simplified Chinese, Japanese, Spanish, Korean. Including the header matters here: a
 * const at namespace scope is private to its source file unless an extern declaration comes first,
 * and other files could not link to these texts. Some texts quote or repeat others, so a change of
 * wording may have to be made in several places.
 */
#include "app/ui/settings/PermissionsPageTexts.h"

namespace tavrinox::PermissionsPageTexts {

// Access on this desktop is granted by the session and its services, not by a privacy list.
const LocalizedText subtitle{"Desktop session permissions", "桌面会话权限", "デスクトップセッションの権限",
                             "Permisos de la sesión de escritorio", "데스크톱 세션 권한"};
const LocalizedText screenRecordingDetail{"Used to capture screen content", "用于捕获屏幕内容",
                                          "画面内容の撮影に使用します", "Se usa para capturar la pantalla",
                                          "화면 내용을 캡처하는 데 사용됩니다"};
// Says why access is missing, while screenRecordingDetail says what access is for; step2Detail
// names the same X11 condition, so the two must keep agreeing.
const LocalizedText screenRecordingNeedsX11Session{
    "Needs an X11 session: Tavrinox cannot read the screen of a Wayland session.",
    "需要 X11 会话：Tavrinox 无法读取 Wayland 会话的屏幕。",
    "X11 セッションが必要です。Tavrinox は Wayland セッションの画面を読み取れません。",
    "Necesita una sesión X11: Tavrinox no puede leer la pantalla de una sesión Wayland.",
    "X11 세션이 필요합니다. Tavrinox는 Wayland 세션의 화면을 읽을 수 없습니다."};
const LocalizedText openSettingsButton{"Open Settings", "前往设置", "設定を開く", "Abrir Ajustes", "설정 열기"};
// step1Detail quotes this label in each language, for instance "Learn more" and "Más información";
// rename both together or the guide points to a button that users cannot find.
const LocalizedText screenAccessButton{"Learn more", "了解详情", "詳しく見る", "Más información", "자세히 보기"};
// Chinese and Japanese share the same word here, yet both entries are needed, since dropping one
// would shift Spanish and Korean into the wrong language.
const LocalizedText notificationsTitle{"Notifications", "通知", "通知", "Notificaciones", "알림"};
const LocalizedText notificationsDetail{"Used to show copy and save completion alerts", "用于显示复制和保存完成提示",
                                        "コピーと保存完了の通知に使用します", "Se usa para avisos de copia y guardado",
                                        "복사와 저장 완료 알림에 사용됩니다"};
const LocalizedText optional{"Optional", "可选", "任意", "Opcional", "선택 사항"};
// The Chinese setupDetail quotes this label word for word, so the two must change together.
const LocalizedText recheck{"Recheck", "重新检查", "再確認", "Comprobar", "다시 확인"};
const LocalizedText requestNotifications{"Request notification access", "申请通知权限", "通知権限を申請",
                                         "Solicitar permiso", "알림 권한 요청"};
const LocalizedText folderAccessTitle{"Folder access", "文件夹访问", "フォルダアクセス", "Acceso a carpetas", "폴더 접근"};
const LocalizedText setupSectionTitle{"How to finish setup", "如何完成授权", "権限設定の手順",
                                      "Cómo completar permisos", "권한 설정 방법"};
// The guide runs from this heading through setupDetail to the three steps: use the row's button,
// allow access, come back and recheck. setupDetail and step3Detail both describe that last action,
// so they should not drift apart.
const LocalizedText setupTitle{"Grant only the permissions needed for the features you use.",
                               "只为你使用的功能授予相应权限。", "使用する機能に必要な権限だけを許可します。",
                               "Concede solo los permisos necesarios para las funciones que uses.",
                               "사용하는 기능에 필요한 권한만 허용하세요."};
const LocalizedText setupDetail{"Return to Tavrinox and recheck the permission status.",
                                "完成后返回 Tavrinox，点击“重新检查”确认权限状态。",
                                "完了後 Tavrinox に戻り、権限状態を再確認します。",
                                "Vuelve a Tavrinox y comprueba de nuevo el estado.",
                                "완료 후 Tavrinox로 돌아와 권한 상태를 다시 확인하세요."};
const LocalizedText recheckPermissions{"Recheck permissions", "重新检查权限", "権限を再確認", "Comprobar permisos",
                                       "권한 다시 확인"};
const LocalizedText step1Title{"Use the row's button", "使用权限项的按钮", "権限行のボタンを使う", "Usa el botón de la fila",
                               "권한 행의 버튼 사용"};
// The example in this sentence is the label held by screenAccessButton, repeated here as plain
// text and not inserted from it.
const LocalizedText step1Detail{
    "Click the button on the permission's row, such as Learn more for screen capture.",
    "点击权限项上的按钮，例如屏幕捕获的“了解详情”。",
    "権限の行にあるボタン（画面の撮影なら「詳しく見る」）をクリックします。",
    "Haz clic en el botón de la fila del permiso, como Más información en la captura de pantalla.",
    "권한 행의 버튼을 클릭하세요. 예를 들어 화면 캡처의 자세히 보기입니다."};
const LocalizedText step2Title{"Allow Tavrinox", "允许 Tavrinox", "Tavrinox を許可", "Permite Tavrinox", "Tavrinox 허용"};
// Covers both permissions at once: the session type for screen capture and the switch for
// notifications.
const LocalizedText step2Detail{
    "Use an X11 session for screen capture, and turn on notifications for Tavrinox.",
    "使用 X11 会话进行屏幕截图，并为 Tavrinox 开启通知。",
    "画面の撮影には X11 セッションを使い、Tavrinox の通知をオンにします。",
    "Usa una sesión X11 para capturar la pantalla y activa las notificaciones de Tavrinox.",
    "화면 캡처에는 X11 세션을 사용하고 Tavrinox 알림을 켜세요."};
const LocalizedText step3Title{"Return to Tavrinox", "返回 Tavrinox", "Tavrinox に戻る", "Vuelve a Tavrinox",
                               "Tavrinox로 돌아오기"};
const LocalizedText step3Detail{"Come back here and recheck status.", "回到这里重新检查权限状态。",
                                "ここに戻って状態を再確認します。", "Vuelve aquí y comprueba el estado.",
                                "여기로 돌아와 상태를 다시 확인하세요."};
const LocalizedText privacyTitle{"Your privacy stays first", "你的隐私，始终是我们的优先", "プライバシーを最優先",
                                 "Tu privacidad es lo primero", "개인정보를 최우선으로"};
// Neighbouring literals without a comma join into one string, which is how the long English and
// Spanish entries span two lines. The space before the closing quote keeps "used" and "for" apart,
// and a comma lost between languages would merge two translations.
const LocalizedText privacyBody{
    "Captures and settings stay local. Tavrinox does not upload or collect your data, and permissions are only used "
    "for core features.",
    "所有截图和设置都保存在本地，不会上传或收集任何数据。权限仅用于实现核心功能，且只在本地生效。",
    "撮影と設定はローカルに保存されます。データのアップロードや収集は行わず、権限は主要機能のためだけに使います。",
    "Las capturas y ajustes se quedan en local. Tavrinox no sube ni recopila datos, y los permisos solo se usan para "
    "funciones esenciales.",
    "캡처와 설정은 로컬에 저장됩니다. Tavrinox는 데이터를 업로드하거나 수집하지 않으며 권한은 핵심 기능에만 사용됩니다."};

} // namespace tavrinox::PermissionsPageTexts
