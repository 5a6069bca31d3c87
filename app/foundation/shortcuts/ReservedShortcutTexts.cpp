/*
 * Composes the localised text that says which desktops hold a reserved combination and what they
 * use it for. A table gives each action a short phrase in five languages, and a small set of
 * separators per language joins desktop names, action and separate uses into one line.
 * reservedShortcutHolders draws on both, taking its phrases through reservedShortcutActionName, so
 * a phrase reads the same alone and inside the line. The functions keep no state and build their
 * result anew on each call.
 */
#include "app/foundation/shortcuts/ReservedShortcutTexts.h"

#include "app/foundation/localization/AppStrings.h"

namespace tavrinox {

namespace {

using A = ReservedShortcutAction;

// The five phrases are told apart by position alone: English, Simplified Chinese, Japanese,
// Spanish, Korean. Swapping two of them still compiles and shows the wrong language. Phrases start
// in lower case where the script has case and end without a full stop, because they are placed
// after a desktop name and its separator. The switch has no default label, so a compiler that
// warns about unhandled enumerators can point out a new action without a phrase.
LocalizedText actionText(ReservedShortcutAction action)
{
    switch (action) {
    case A::takeScreenshots:
        return {"take screenshots", "截图", "スクリーンショットの撮影", "hacer capturas de pantalla", "스크린샷 찍기"};
    case A::captureWindow:
        return {"capture a window", "截取窗口", "ウィンドウの撮影", "capturar una ventana", "창 캡처"};
    case A::captureRegion:
        return {"capture a region", "截取区域", "範囲の撮影", "capturar una región", "영역 캡처"};
    case A::recordScreen:
        return {"record the screen", "录制屏幕", "画面の録画", "grabar la pantalla", "화면 녹화"};
    case A::switchWindows:
        return {"switch windows", "切换窗口", "ウィンドウの切り替え", "cambiar de ventana", "창 전환"};
    case A::switchApplications:
        return {"switch applications", "切换应用程序", "アプリの切り替え", "cambiar de aplicación", "앱 전환"};
    case A::focusPanels:
        return {"move the focus to the panels", "将焦点移到面板", "パネルへのフォーカス移動", "mover el foco a los paneles", "패널로 포커스 이동"};
    // Narrower than switchWindows and switchApplications. The phrase has to keep its mention of
    // one application, or the three would be hard to tell apart.
    case A::switchApplicationWindows:
        return {"switch windows of an application", "切换同一应用的窗口", "同じアプリのウィンドウの切り替え", "cambiar entre ventanas de una aplicación", "같은 앱의 창 전환"};
    // The Chinese, Japanese, Spanish and Korean phrases say that the closing is forced, which
    // separates this action from closeWindow.
    case A::killWindow:
        return {"kill a window", "强制关闭窗口", "ウィンドウの強制終了", "forzar el cierre de una ventana", "창 강제 종료"};
    case A::stickWindow:
        return {"show a window on every workspace", "在所有工作区显示窗口", "ウィンドウをすべてのワークスペースに表示", "mostrar una ventana en todos los espacios de trabajo", "모든 작업 공간에 창 표시"};
    case A::closeWindow:
        return {"close a window", "关闭窗口", "ウィンドウを閉じる", "cerrar una ventana", "창 닫기"};
    case A::windowMenu:
        return {"open the window menu", "打开窗口菜单", "ウィンドウメニューを開く", "abrir el menú de la ventana", "창 메뉴 열기"};
    case A::findApplications:
        return {"find applications", "查找应用程序", "アプリの検索", "buscar aplicaciones", "앱 찾기"};
    case A::runCommand:
        return {"run a command", "运行命令", "コマンドの実行", "ejecutar una orden", "명령 실행"};
    case A::restoreWindow:
        return {"restore a window", "还原窗口", "ウィンドウを元のサイズに戻す", "restaurar una ventana", "창 복원"};
    case A::moveWindow:
        return {"move a window", "移动窗口", "ウィンドウの移動", "mover una ventana", "창 이동"};
    case A::resizeWindow:
        return {"resize a window", "调整窗口大小", "ウィンドウのサイズ変更", "cambiar el tamaño de una ventana", "창 크기 조절"};
    case A::minimizeWindow:
        return {"minimize a window", "最小化窗口", "ウィンドウの最小化", "minimizar una ventana", "창 최소화"};
    case A::maximizeWindow:
        return {"maximize a window", "最大化窗口", "ウィンドウの最大化", "maximizar una ventana", "창 최대화"};
    case A::fullScreenWindow:
        return {"make a window full screen", "全屏显示窗口", "ウィンドウの全画面表示", "poner una ventana a pantalla completa", "창 전체 화면"};
    // Describes a lasting state, whereas raiseWindow further down speaks of a single move to the
    // front.
    case A::keepWindowAbove:
        return {"keep a window above the others", "窗口置顶", "ウィンドウを常に手前に表示", "mantener una ventana sobre las demás", "창을 항상 위에 유지"};
    case A::suspendCompositing:
        return {"suspend compositing", "暂停窗口合成", "コンポジットの一時停止", "suspender la composición", "컴포지팅 일시 중지"};
    case A::raiseWindow:
        return {"raise a window", "将窗口移到最前", "ウィンドウを前面へ移動", "subir una ventana", "창을 앞으로 가져오기"};
    case A::lowerWindow:
        return {"lower a window", "将窗口移到最后", "ウィンドウを背面へ移動", "bajar una ventana", "창을 뒤로 보내기"};
    case A::activateAttentionWindow:
        return {"activate the window that asks for attention", "激活请求注意的窗口", "注意を求めているウィンドウのアクティブ化", "activar la ventana que pide atención", "주의를 요청한 창 활성화"};
    case A::tileWindow:
        return {"tile a window", "平铺窗口", "ウィンドウのタイル配置", "acoplar una ventana", "창 바둑판 배열"};
    case A::showDesktop:
        return {"show the desktop", "显示桌面", "デスクトップの表示", "mostrar el escritorio", "바탕 화면 보기"};
    // This phrase and the one of moveWindowToWorkspace name the target, which keeps both distinct
    // from the plain moveWindow.
    case A::moveWindowToMonitor:
        return {"move a window to another monitor", "将窗口移到另一台显示器", "ウィンドウを別のモニターへ移動", "mover una ventana a otro monitor", "창을 다른 모니터로 이동"};
    case A::switchDisplayLayout:
        return {"switch the display layout", "切换显示器布局", "ディスプレイ配置の切り替え", "cambiar la disposición de pantallas", "디스플레이 배치 전환"};
    case A::lockScreenRotation:
        return {"lock the screen rotation", "锁定屏幕旋转", "画面の回転のロック", "bloquear la rotación de la pantalla", "화면 회전 잠금"};
    case A::switchWorkspace:
        return {"switch workspaces", "切换工作区", "ワークスペースの切り替え", "cambiar de espacio de trabajo", "작업 공간 전환"};
    case A::moveWindowToWorkspace:
        return {"move a window to another workspace", "将窗口移到另一个工作区", "ウィンドウを別のワークスペースへ移動", "mover una ventana a otro espacio de trabajo", "창을 다른 작업 공간으로 이동"};
    case A::focusWindow:
        return {"focus a window", "聚焦窗口", "ウィンドウへのフォーカス移動", "enfocar una ventana", "창에 포커스"};
    // The word for the overview is the same as in showOverview in each language, so a change of
    // term belongs in both entries.
    case A::moveInOverview:
        return {"move around the overview", "在概览中移动", "アクティビティ画面内の移動", "moverse por la vista general", "개요 화면에서 이동"};
    case A::addWorkspace:
        return {"add a workspace", "添加工作区", "ワークスペースの追加", "añadir un espacio de trabajo", "작업 공간 추가"};
    case A::removeWorkspace:
        return {"remove a workspace", "删除工作区", "ワークスペースの削除", "quitar un espacio de trabajo", "작업 공간 제거"};
    case A::showApplications:
        return {"show the applications", "显示应用程序", "アプリ一覧の表示", "mostrar las aplicaciones", "앱 목록 보기"};
    case A::showOverview:
        return {"show the overview", "显示概览", "アクティビティ画面の表示", "mostrar la vista general", "개요 화면 보기"};
    case A::showNotificationList:
        return {"show the notification list", "显示通知列表", "通知一覧の表示", "mostrar la lista de notificaciones", "알림 목록 보기"};
    case A::focusNotification:
        return {"focus the active notification", "聚焦当前通知", "現在の通知へのフォーカス移動", "enfocar la notificación activa", "현재 알림에 포커스"};
    case A::openDashApplication:
        return {"open an application in the dash", "打开 Dash 中的应用", "Dash のアプリを開く", "abrir una aplicación del tablero", "대시의 앱 열기"};
    // The menu of the current application. openApplicationsMenu differs by one letter and is the
    // menu for starting applications, so check the enumerator when editing either.
    case A::openApplicationMenu:
        return {"open the application menu", "打开当前应用的菜单", "アプリのメニューを開く", "abrir el menú de la aplicación", "현재 앱 메뉴 열기"};
    case A::switchInputSource:
        return {"switch the input source", "切换输入源", "入力ソースの切り替え", "cambiar la fuente de entrada", "입력 소스 전환"};
    case A::pickEmoji:
        return {"pick an emoji", "选择表情符号", "絵文字の選択", "elegir un emoji", "이모지 선택"};
    case A::openApplicationsMenu:
        return {"open the applications menu", "打开应用程序启动菜单", "アプリケーションメニューを開く", "abrir el menú de aplicaciones", "응용 프로그램 메뉴 열기"};
    case A::openFileManager:
        return {"open the file manager", "打开文件管理器", "ファイルマネージャーを開く", "abrir el gestor de archivos", "파일 관리자 열기"};
    case A::openTerminal:
        return {"open a terminal", "打开终端", "ターミナルを開く", "abrir una terminal", "터미널 열기"};
    case A::openDesktopMenu:
        return {"open the desktop menu", "打开桌面菜单", "デスクトップメニューを開く", "abrir el menú del escritorio", "데스크톱 메뉴 열기"};
    case A::openTaskManager:
        return {"open the task manager", "打开任务管理器", "タスクマネージャーを開く", "abrir el administrador de tareas", "작업 관리자 열기"};
    case A::openHelp:
        return {"open help", "打开帮助", "ヘルプを開く", "abrir la ayuda", "도움말 열기"};
    case A::logOut:
        return {"log out", "注销", "ログアウト", "cerrar la sesión", "로그아웃"};
    case A::lockScreen:
        return {"lock the screen", "锁定屏幕", "画面のロック", "bloquear la pantalla", "화면 잠금"};
    // One combination switches in both directions, so the phrase names on and off. The magnifier
    // entry is worded the same way.
    case A::toggleScreenReader:
        return {"turn the screen reader on or off", "开关屏幕阅读器", "スクリーンリーダーのオン・オフ", "activar o desactivar el lector de pantalla", "화면 낭독기 켜기/끄기"};
    case A::toggleMagnifier:
        return {"turn the magnifier on or off", "开关放大镜", "拡大鏡のオン・オフ", "activar o desactivar la lupa", "돋보기 켜기/끄기"};
    case A::zoomIn:
        return {"zoom in", "放大", "拡大", "ampliar", "확대"};
    case A::zoomOut:
        return {"zoom out", "缩小", "縮小", "reducir", "축소"};
    case A::raiseVolume:
        return {"raise the volume", "提高音量", "音量を上げる", "subir el volumen", "볼륨 높이기"};
    case A::lowerVolume:
        return {"lower the volume", "降低音量", "音量を下げる", "bajar el volumen", "볼륨 낮추기"};
    case A::muteSound:
        return {"mute the sound", "静音", "消音", "silenciar el sonido", "음소거"};
    // From here on come general editing and document commands. They can be shown without a desktop
    // name before them, so each phrase has to make sense alone.
    case A::selectAll:
        return {"select all", "全选", "すべて選択", "seleccionar todo", "모두 선택"};
    case A::copy:
        return {"copy", "复制", "コピー", "copiar", "복사"};
    case A::find:
        return {"find", "查找", "検索", "buscar", "찾기"};
    case A::newDocument:
        return {"create something new", "新建", "新規作成", "crear algo nuevo", "새로 만들기"};
    case A::openDocument:
        return {"open a file", "打开文件", "ファイルを開く", "abrir un archivo", "파일 열기"};
    case A::print:
        return {"print", "打印", "印刷", "imprimir", "인쇄"};
    case A::quit:
        return {"quit", "退出", "終了", "salir", "종료"};
    // Chinese and Japanese share the same word here; the repeated string is intended for both
    // positions.
    case A::save:
        return {"save", "保存", "保存", "guardar", "저장"};
    case A::paste:
        return {"paste", "粘贴", "貼り付け", "pegar", "붙여넣기"};
    // Has no object, unlike closeWindow, whose phrase says that a window is closed.
    case A::closeDocument:
        return {"close", "关闭", "閉じる", "cerrar", "닫기"};
    case A::cut:
        return {"cut", "剪切", "切り取り", "cortar", "잘라내기"};
    case A::undo:
        return {"undo", "撤销", "取り消し", "deshacer", "실행 취소"};
    case A::saveAs:
        return {"save as", "另存为", "名前を付けて保存", "guardar como", "다른 이름으로 저장"};
    case A::redo:
        return {"redo", "重做", "やり直し", "rehacer", "다시 실행"};
    }
    // Reached when the value matches none of the cases, for example a number cast to the enum. It
    // also gives the function a return value on every path.
    return {"", "", "", "", ""};
}

// The separators of each language: between desktops, after them, and between two uses.
struct Separators {
    // Goes between the desktop names within one use.
    QString desktops;
    // Goes between the last desktop name and the action, and is left out when no desktop is named.
    QString holder;
    // Goes between complete uses. It has to differ from the desktop separator, or the next use's
    // desktop would seem to belong to the action before it.
    QString uses;
};

// Chooses by the resolved language, not by the raw argument. English, Spanish and Korean have no
// case of their own and share the default set.
Separators separatorsOf(AppLanguage language)
{
    switch (resolvedLanguage(language)) {
    // These full-width marks bring their own spacing, so no blank follows them. The marks in the
    // default set need the blank written into the string.
    case AppLanguage::simplifiedChinese: return {QStringLiteral("、"), QStringLiteral("："), QStringLiteral("；")};
    case AppLanguage::japanese: return {QStringLiteral("・"), QStringLiteral("："), QStringLiteral("／")};
    default: return {QStringLiteral(", "), QStringLiteral(": "), QStringLiteral("; ")};
    }
}

} // namespace

QString reservedShortcutActionName(ReservedShortcutAction action, AppLanguage language)
{
    return actionText(action).in(language);
}

// Uses keep the order of the list and are not merged, so an action listed twice appears twice. In
// Chinese, switchApplications held by GNOME followed by killWindow held by KDE Plasma and Xfce
// gives "GNOME：切换应用程序；KDE Plasma、Xfce：强制关闭窗口". An empty list gives an empty string.
QString reservedShortcutHolders(const QList<ReservedShortcutUse>& uses, AppLanguage language)
{
    const Separators separators = separatorsOf(language);
    QStringList parts;
    for (const ReservedShortcutUse& use : uses) {
        QStringList desktops;
        // The holders are bit flags tested one by one, so one use can name several desktops. The
        // order of these tests fixes the order of the names, whatever order the flags were
        // combined in.
        if (use.holders & ReservedShortcutUse::gnome) {
            desktops << QStringLiteral("GNOME");
        }
        if (use.holders & ReservedShortcutUse::kdePlasma) {
            desktops << QStringLiteral("KDE Plasma");
        }
        if (use.holders & ReservedShortcutUse::xfce) {
            desktops << QStringLiteral("Xfce");
        }
        const QString action = reservedShortcutActionName(use.action, language);
        // With none of the three flags set, the action stands alone; adding the separator anyway
        // would leave a colon with nothing before it.
        parts << (desktops.isEmpty() ? action : desktops.join(separators.desktops) + separators.holder + action);
    }
    return parts.join(separators.uses);
}

} // namespace tavrinox
