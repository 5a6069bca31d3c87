// The guidance texts of every localisation, compiled in.

#include "app/permissions/PermissionFlow/PermissionFlowResources.h"

#include <array>

namespace tavrinox {

namespace {

// One key with its text in every language. The position in `texts` is the only link to a language,
// so the order must stay that of kLocalizations. A row with fewer than five texts still compiles:
// the rest become null pointers, which turn into empty strings that a lookup finds as present, not
// as missing.
struct Row {
    const char* key;
    // English, Spanish, Simplified Chinese, Japanese, Korean.
    std::array<const char16_t*, 5> texts;
};

// Column names for Row::texts, index by index: 0 is "en", 2 is "zh-Hans". They become the outer
// keys of the table, and localizationFor matches a locale against them. The "en" entry also serves
// as the fallback when a caller gives no default text. A new language needs an entry here, a
// larger array size in both places and a text in each row.
constexpr std::array<const char*, 5> kLocalizations{"en", "es", "zh-Hans", "ja", "ko"};

// Adjacent literals without a comma join into one text, which is how long sentences are split over
// several lines; a comma lost between two languages would merge them and shift the later ones by a
// column. Each translation needs as many placeholders as the fallback, or localizedString passes
// it over. The two "%@" of the panel title are filled in order; a language that needs them the
// other way round can write "%2$@" and "%1$@". The "**" marks pass through format unchanged.
const Row kRows[] = {
    {"permission_flow.button.checking", {u"Checking...", u"Comprobando...", u"正在检查...", u"確認中...", u"확인 중..."}},
    {"permission_flow.button.open", {u"Open", u"Abrir", u"打开", u"開く", u"열기"}},
    {"permission_flow.button.grant", {u"Grant", u"Conceder", u"授权", u"許可", u"허용"}},
    {"permission_flow.button.granted", {u"Granted", u"Concedido", u"已授权", u"許可済み", u"허용됨"}},
    {"permission_flow.panel.title",
     {u"Drag **%@** to the list above to allow **%@**.", u"Arrastra **%@** a la lista de arriba para permitir **%@**.",
      u"将 **%@** 拖到上方列表中以允许 **%@**。", u"**%@** を上のリストにドラッグして **%@** を許可してください。",
      u"**%@**을(를) 위 목록으로 드래그하여 **%@**을(를) 허용하세요."}},
    {"permission_flow.drag.label", {u"Drag", u"Arrastrar", u"拖动", u"ドラッグ", u"드래그"}},
    {"permission_flow.app.this_app", {u"This App", u"Esta app", u"此应用", u"このアプリ", u"이 앱"}},
    {"permission_flow.pane.permission", {u"Permission", u"Permiso", u"权限", u"権限", u"권한"}},
    {"permission_flow.pane.app_management", {u"App Management", u"Gestión de apps", u"App 管理", u"アプリ管理", u"앱 관리"}},
    {"permission_flow.pane.accessibility",
     {u"Accessibility", u"Accesibilidad", u"辅助功能", u"アクセシビリティ", u"손쉬운 사용"}},
    {"permission_flow.pane.device_control_and_data_access",
     {u"Device Control and Data Access", u"Control del dispositivo y acceso a datos", u"设备控制与数据访问",
      u"デバイスの制御とデータへのアクセス", u"기기 제어 및 데이터 접근"}},
    {"permission_flow.pane.bluetooth", {u"Bluetooth", u"Bluetooth", u"蓝牙", u"Bluetooth", u"블루투스"}},
    {"permission_flow.pane.calendars", {u"Calendars", u"Calendarios", u"日历", u"カレンダー", u"캘린더"}},
    {"permission_flow.pane.camera", {u"Camera", u"Cámara", u"相机", u"カメラ", u"카메라"}},
    {"permission_flow.pane.developer_tools",
     {u"Developer Tools", u"Herramientas de desarrollo", u"开发者工具", u"デベロッパツール", u"개발자 도구"}},
    {"permission_flow.pane.full_disk_access",
     {u"Full Disk Access", u"Acceso total al disco", u"完全磁盘访问权限", u"フルディスクアクセス", u"전체 디스크 접근 권한"}},
    {"permission_flow.pane.input_monitoring",
     {u"Input Monitoring", u"Monitorización de entrada", u"输入监控", u"入力監視", u"입력 모니터링"}},
    {"permission_flow.pane.media_apple_music",
     {u"Media & Music", u"Multimedia y música", u"媒体与音乐", u"メディアと音楽", u"미디어 및 음악"}},
    {"permission_flow.pane.microphone", {u"Microphone", u"Micrófono", u"麦克风", u"マイク", u"마이크"}},
    {"permission_flow.pane.reminders", {u"Reminders", u"Recordatorios", u"提醒事项", u"リマインダー", u"미리 알림"}},
    {"permission_flow.pane.screen_recording",
     {u"Screen Capture", u"Captura de pantalla", u"屏幕捕获", u"画面の撮影", u"화면 캡처"}},
    {"permission_flow.panel.screen_recording_session",
     {u"Your desktop session grants **%@**, not a settings list: Tavrinox captures the screen in an X11 session, "
      u"not in a Wayland one.",
      u"**%@** lo concede la sesión de escritorio, no una lista de la configuración: Tavrinox captura la pantalla "
      u"en una sesión X11, no en una Wayland.",
      u"**%@** 由桌面会话授予，而不是设置中的列表：Tavrinox 在 X11 会话中截取屏幕，无法在 Wayland 会话中截取。",
      u"**%@** は設定のリストではなくデスクトップセッションによって許可されます。Tavrinox は X11 セッションで"
      u"画面を撮影します（Wayland セッションでは撮影できません）。",
      u"**%@** 권한은 설정 목록이 아니라 데스크톱 세션이 부여합니다. Tavrinox는 X11 세션에서 화면을 캡처하며, "
      u"Wayland 세션에서는 캡처할 수 없습니다."}},
    {"permission_flow.panel.no_program_list",
     {u"Linux keeps no list of programs for **%@**: the programs you start have the access of your user account.",
      u"Linux no tiene una lista de programas para **%@**: los programas que abres tienen el acceso de tu cuenta "
      u"de usuario.",
      u"Linux 没有 **%@** 的程序列表：你启动的程序拥有你的用户帐户的访问权限。",
      u"Linux には **%@** のプログラム一覧はありません。起動したプログラムには、ユーザーアカウントと同じアクセス権があります。",
      u"Linux에는 **%@** 프로그램 목록이 없습니다. 실행한 프로그램은 사용자 계정과 같은 접근 권한을 가집니다."}},
    {"permission_flow.panel.no_settings_program",
     {u"This desktop has no settings program Tavrinox can open. Open your desktop's settings yourself.",
      u"Este escritorio no tiene un programa de configuración que Tavrinox pueda abrir. Abre tú mismo la "
      u"configuración del escritorio.",
      u"此桌面没有 Tavrinox 可以打开的设置程序。请自行打开桌面设置。",
      u"このデスクトップには Tavrinox が開ける設定プログラムがありません。デスクトップの設定をご自身で開いてください。",
      u"이 데스크톱에는 Tavrinox가 열 수 있는 설정 프로그램이 없습니다. 데스크톱 설정을 직접 여세요."}},
    {"permission_flow.panel.x11_required",
     {u"Captures need an X11 session: Tavrinox cannot read the screen of this session. Log out, choose an X11 "
      u"session (not Wayland), then start Tavrinox again.",
      u"Las capturas necesitan una sesión X11: Tavrinox no puede leer la pantalla de esta sesión. Cierra la sesión, "
      u"elige una sesión X11 (no Wayland) y vuelve a abrir Tavrinox.",
      u"截图需要 X11 会话：Tavrinox 无法读取此会话的屏幕。请注销，选择 X11 会话（而不是 Wayland），然后重新启动 Tavrinox。",
      u"撮影には X11 セッションが必要です。Tavrinox はこのセッションの画面を読み取れません。ログアウトして X11 "
      u"セッション（Wayland ではなく）を選び、Tavrinox を再起動してください。",
      u"캡처에는 X11 세션이 필요합니다. Tavrinox는 이 세션의 화면을 읽을 수 없습니다. 로그아웃한 뒤 X11 세션"
      u"(Wayland 아님)을 선택하고 Tavrinox를 다시 시작하세요."}},
};

} // namespace

// Turns the rows, which are grouped by key, into a table grouped by language. The static is filled
// on the first call, and the language makes other threads wait until that is done. Afterwards it
// is only read, so the returned reference stays valid and needs no lock.
const PermissionFlowTextTable& PermissionFlowResources::builtInTable()
{
    static const PermissionFlowTextTable table = [] {
        PermissionFlowTextTable built;
        for (std::size_t column = 0; column < kLocalizations.size(); ++column) {
            // The first use of a name creates its empty inner hash. The reference holds only until
            // another entry is added to `built`, so it is taken anew for each column.
            QHash<QString, QString>& texts = built[QString::fromLatin1(kLocalizations[column])];
            for (const Row& row : kRows) {
                // Keys are plain ASCII, while the texts need UTF-16. Column 1 of the
                // "permission_flow.button.open" row ends up as
                // built["es"]["permission_flow.button.open"] = "Abrir". If a key appears in two
                // rows, the later one replaces the earlier.
                texts.insert(QString::fromLatin1(row.key), QString::fromUtf16(row.texts[column]));
            }
        }
        return built;
    }();
    return table;
}

} // namespace tavrinox
