#include "core/shortcuts/ShortcutConflictDetector.h"

#include <QHash>

#include <algorithm>
#include <iterator>

namespace tavrinox::ShortcutConflictDetector {

namespace {

struct Signature {
    quint16 keyCode = 0;
    ShortcutModifiers modifiers;

    friend bool operator==(const Signature&, const Signature&) = default;
};

size_t qHash(const Signature& s, size_t seed = 0)
{
    return qHashMulti(seed, s.keyCode, s.modifiers.rawValue());
}

struct ReservedEntry {
    ShortcutConflict conflict;
    QList<ReservedShortcutUse> uses;
};
using ReservedTable = QHash<Signature, ReservedEntry>;

// Modifiers as the desktops name them: Ctrl, Alt, Shift, Super.
constexpr ShortcutModifiers kNone;
constexpr ShortcutModifiers kCtrl = ShortcutModifiers::control;
constexpr ShortcutModifiers kAlt = ShortcutModifiers::option;
constexpr ShortcutModifiers kShift = ShortcutModifiers::shift;
constexpr ShortcutModifiers kSuper = ShortcutModifiers::command;
constexpr ShortcutModifiers kCtrlAlt{kCtrl, kAlt};
constexpr ShortcutModifiers kCtrlShift{kCtrl, kShift};
constexpr ShortcutModifiers kCtrlSuper{kCtrl, kSuper};
constexpr ShortcutModifiers kAltShift{kAlt, kShift};
constexpr ShortcutModifiers kAltSuper{kAlt, kSuper};
constexpr ShortcutModifiers kShiftSuper{kShift, kSuper};
constexpr ShortcutModifiers kCtrlAltShift{kCtrl, kAlt, kShift};
constexpr ShortcutModifiers kCtrlShiftSuper{kCtrl, kShift, kSuper};
constexpr ShortcutModifiers kAll{kCtrl, kAlt, kShift, kSuper};

// Holders and actions of the rows.
constexpr quint8 kGnome = ReservedShortcutUse::gnome;
constexpr quint8 kKdePlasma = ReservedShortcutUse::kdePlasma;
constexpr quint8 kXfce = ReservedShortcutUse::xfce;
constexpr quint8 kApplications = ReservedShortcutUse::applications;
using A = ReservedShortcutAction;

// The English message and, for the interface, who says it and for what (a second use only where
// desktops differ); an unused second use has no holders.
struct Row {
    quint16 keyCode;
    ShortcutModifiers modifiers;
    const char* message;
    ReservedShortcutUse uses[2];

    QList<ReservedShortcutUse> usesList() const
    {
        QList<ReservedShortcutUse> list;
        for (const ReservedShortcutUse& use : uses) {
            if (use.holders != 0) {
                list.append(use);
            }
        }
        return list;
    }
};

// The default key bindings the three desktops ship, which they hold for themselves: a global
// grab of one either fails (another client holds it) or takes the key from the desktop. Each
// row names where the binding comes from:
//   GNOME wm      gsettings-desktop-schemas, org.gnome.desktop.wm.keybindings
//   GNOME mutter  mutter, org.gnome.mutter.keybindings
//   GNOME shell   gnome-shell, org.gnome.shell.keybindings
//   GNOME media   gnome-settings-daemon, org.gnome.settings-daemon.plugins.media-keys
//   KDE kwin      kwin's global actions (kwinbindings.cpp, tabbox.cpp, virtualdesktops.cpp)
//   KDE <program> X-KDE-Shortcuts of the program's desktop file (spectacle, konsole, krunner,
//                 emojier), or the component's global action (ksmserver, kscreenlocker)
//   Xfce          libxfce4ui, xfce4-keyboard-shortcuts.xml ("commands" and "xfwm4" defaults)
// Entered as blocking, in this order.
const Row kBlockingRows[] = {
    // Screenshots and screen recording.
    // GNOME shell show-screenshot-ui; KDE spectacle _launch; Xfce commands Print
    {KeyCode::printScreen, kNone, "GNOME, KDE Plasma and Xfce use Print Screen to take screenshots.",
     {{kGnome | kKdePlasma | kXfce, A::takeScreenshots}}},
    // GNOME shell screenshot; KDE spectacle FullScreenScreenShot; Xfce commands <Shift>Print
    {KeyCode::printScreen, kShift, "GNOME, KDE Plasma and Xfce use Shift+Print Screen for screenshots.",
     {{kGnome | kKdePlasma | kXfce, A::takeScreenshots}}},
    // GNOME shell screenshot-window; Xfce commands <Alt>Print
    {KeyCode::printScreen, kAlt, "GNOME and Xfce use Alt+Print Screen to capture a window.",
     {{kGnome | kXfce, A::captureWindow}}},
    // KDE spectacle ActiveWindowScreenShot
    {KeyCode::printScreen, kSuper, "KDE Plasma uses Super+Print Screen to capture the active window.",
     {{kKdePlasma, A::captureWindow}}},
    // KDE spectacle RectangularRegionScreenShot
    {KeyCode::printScreen, kShiftSuper, "KDE Plasma uses Shift+Super+Print Screen to capture a region.",
     {{kKdePlasma, A::captureRegion}}},
    // KDE spectacle WindowUnderCursorScreenShot
    {KeyCode::printScreen, kCtrlSuper, "KDE Plasma uses Ctrl+Super+Print Screen to capture the window under the pointer.",
     {{kKdePlasma, A::captureWindow}}},
    // GNOME shell show-screen-recording-ui
    {KeyCode::r, kCtrlAltShift, "GNOME uses Ctrl+Alt+Shift+R to record the screen.", {{kGnome, A::recordScreen}}},

    // Switching windows and applications.
    // GNOME wm switch-applications; KDE kwin "Walk Through Windows"; Xfce xfwm4 cycle_windows_key
    {KeyCode::tab, kAlt, "GNOME, KDE Plasma and Xfce use Alt+Tab to switch windows.",
     {{kGnome | kKdePlasma | kXfce, A::switchWindows}}},
    // GNOME wm switch-applications-backward; KDE kwin "Walk Through Windows (Reverse)";
    // Xfce xfwm4 cycle_reverse_windows_key
    {KeyCode::tab, kAltShift, "GNOME, KDE Plasma and Xfce use Alt+Shift+Tab to switch windows backwards.",
     {{kGnome | kKdePlasma | kXfce, A::switchWindows}}},
    // GNOME wm switch-applications; Xfce xfwm4 switch_window_key
    {KeyCode::tab, kSuper, "GNOME and Xfce use Super+Tab to switch applications.",
     {{kGnome | kXfce, A::switchApplications}}},
    // GNOME wm switch-applications-backward
    {KeyCode::tab, kShiftSuper, "GNOME uses Shift+Super+Tab to switch applications backwards.",
     {{kGnome, A::switchApplications}}},
    // GNOME wm switch-panels
    {KeyCode::tab, kCtrlAlt, "GNOME uses Ctrl+Alt+Tab to move the focus to the panels.", {{kGnome, A::focusPanels}}},
    // GNOME wm switch-panels-backward
    {KeyCode::tab, kCtrlAltShift, "GNOME uses Ctrl+Alt+Shift+Tab to move the focus to the panels backwards.",
     {{kGnome, A::focusPanels}}},
    // GNOME wm switch-group (Above_Tab); KDE kwin "Walk Through Windows of Current Application"
    {KeyCode::grave, kAlt, "GNOME and KDE Plasma use Alt+` to switch windows of the same application.",
     {{kGnome | kKdePlasma, A::switchApplicationWindows}}},
    // GNOME wm switch-group-backward; KDE kwin "... of Current Application (Reverse)" (Alt+~)
    {KeyCode::grave, kAltShift, "GNOME and KDE Plasma use Alt+Shift+` to switch windows of the same application backwards.",
     {{kGnome | kKdePlasma, A::switchApplicationWindows}}},
    // GNOME wm switch-group
    {KeyCode::grave, kSuper, "GNOME uses Super+` to switch windows of the same application.",
     {{kGnome, A::switchApplicationWindows}}},
    // GNOME wm switch-group-backward
    {KeyCode::grave, kShiftSuper, "GNOME uses Shift+Super+` to switch windows of the same application backwards.",
     {{kGnome, A::switchApplicationWindows}}},
    // GNOME wm cycle-windows
    {KeyCode::escape, kAlt, "GNOME uses Alt+Esc to switch windows directly.", {{kGnome, A::switchWindows}}},
    // GNOME wm cycle-windows-backward
    {KeyCode::escape, kAltShift, "GNOME uses Alt+Shift+Esc to switch windows directly, backwards.",
     {{kGnome, A::switchWindows}}},
    // GNOME wm cycle-panels; KDE kwin "Kill Window"; Xfce commands xkill
    {KeyCode::escape, kCtrlAlt, "GNOME uses Ctrl+Alt+Esc to switch panels; KDE Plasma and Xfce use it to kill a window.",
     {{kGnome, A::focusPanels}, {kKdePlasma | kXfce, A::killWindow}}},
    // GNOME wm cycle-panels-backward
    {KeyCode::escape, kCtrlAltShift, "GNOME uses Ctrl+Alt+Shift+Esc to switch panels backwards.",
     {{kGnome, A::focusPanels}}},
    // GNOME wm cycle-group; Xfce xfwm4 stick_window_key
    {KeyCode::f6, kAlt, "GNOME uses Alt+F6 to switch windows of an application; Xfce uses it to stick a window.",
     {{kGnome, A::switchApplicationWindows}, {kXfce, A::stickWindow}}},
    // GNOME wm cycle-group-backward
    {KeyCode::f6, kAltShift, "GNOME uses Alt+Shift+F6 to switch windows of an application backwards.",
     {{kGnome, A::switchApplicationWindows}}},

    // Window actions.
    // GNOME wm close; KDE kwin "Window Close"; Xfce xfwm4 close_window_key
    {KeyCode::f4, kAlt, "GNOME, KDE Plasma and Xfce use Alt+F4 to close windows.",
     {{kGnome | kKdePlasma | kXfce, A::closeWindow}}},
    // KDE kwin "Window Operations Menu"; Xfce commands xfce4-appfinder
    {KeyCode::f3, kAlt, "KDE Plasma uses Alt+F3 for the window menu; Xfce uses it to find applications.",
     {{kKdePlasma, A::windowMenu}, {kXfce, A::findApplications}}},
    // GNOME wm activate-window-menu; Xfce xfwm4 popup_menu_key; KDE krunner _launch
    {KeyCode::space, kAlt, "GNOME and Xfce use Alt+Space for the window menu; KDE Plasma uses it for KRunner.",
     {{kGnome | kXfce, A::windowMenu}, {kKdePlasma, A::runCommand}}},
    // GNOME wm unmaximize
    {KeyCode::f5, kAlt, "GNOME uses Alt+F5 to restore a maximized window.", {{kGnome, A::restoreWindow}}},
    // GNOME wm begin-move; Xfce xfwm4 move_window_key
    {KeyCode::f7, kAlt, "GNOME and Xfce use Alt+F7 to move a window.", {{kGnome | kXfce, A::moveWindow}}},
    // GNOME wm begin-resize; Xfce xfwm4 resize_window_key
    {KeyCode::f8, kAlt, "GNOME and Xfce use Alt+F8 to resize a window.", {{kGnome | kXfce, A::resizeWindow}}},
    // Xfce xfwm4 hide_window_key
    {KeyCode::f9, kAlt, "Xfce uses Alt+F9 to minimize a window.", {{kXfce, A::minimizeWindow}}},
    // GNOME wm toggle-maximized; Xfce xfwm4 maximize_window_key
    {KeyCode::f10, kAlt, "GNOME and Xfce use Alt+F10 to maximize a window.", {{kGnome | kXfce, A::maximizeWindow}}},
    // Xfce xfwm4 fullscreen_key
    {KeyCode::f11, kAlt, "Xfce uses Alt+F11 to make a window full screen.", {{kXfce, A::fullScreenWindow}}},
    // Xfce xfwm4 above_key
    {KeyCode::f12, kAlt, "Xfce uses Alt+F12 to keep a window above the others.", {{kXfce, A::keepWindowAbove}}},
    // KDE kwin "Suspend Compositing"
    {KeyCode::f12, kAltShift, "KDE Plasma uses Alt+Shift+F12 to suspend compositing.",
     {{kKdePlasma, A::suspendCompositing}}},
    // Xfce xfwm4 raise_window_key
    {KeyCode::pageUp, kAltShift, "Xfce uses Alt+Shift+Page Up to raise a window.", {{kXfce, A::raiseWindow}}},
    // Xfce xfwm4 lower_window_key
    {KeyCode::pageDown, kAltShift, "Xfce uses Alt+Shift+Page Down to lower a window.", {{kXfce, A::lowerWindow}}},
    // KDE kwin "Activate Window Demanding Attention"
    {KeyCode::a, kCtrlAlt, "KDE Plasma uses Ctrl+Alt+A to activate the window that asks for attention.",
     {{kKdePlasma, A::activateAttentionWindow}}},
    // GNOME wm maximize; KDE kwin "Window Quick Tile Top"
    {KeyCode::upArrow, kSuper, "GNOME uses Super+Up to maximize a window; KDE Plasma uses it to tile it.",
     {{kGnome, A::maximizeWindow}, {kKdePlasma, A::tileWindow}}},
    // GNOME wm unmaximize; KDE kwin "Window Quick Tile Bottom"
    {KeyCode::downArrow, kSuper, "GNOME uses Super+Down to restore a window; KDE Plasma uses it to tile it.",
     {{kGnome, A::restoreWindow}, {kKdePlasma, A::tileWindow}}},
    // GNOME mutter toggle-tiled-left; KDE kwin "Window Quick Tile Left"
    {KeyCode::leftArrow, kSuper, "GNOME and KDE Plasma use Super+Left to tile a window.",
     {{kGnome | kKdePlasma, A::tileWindow}}},
    // GNOME mutter toggle-tiled-right; KDE kwin "Window Quick Tile Right"
    {KeyCode::rightArrow, kSuper, "GNOME and KDE Plasma use Super+Right to tile a window.",
     {{kGnome | kKdePlasma, A::tileWindow}}},
    // GNOME wm minimize
    {KeyCode::h, kSuper, "GNOME uses Super+H to minimize a window.", {{kGnome, A::minimizeWindow}}},
    // KDE kwin "Show Desktop"
    {KeyCode::d, kSuper, "KDE Plasma uses Super+D to show the desktop.", {{kKdePlasma, A::showDesktop}}},
    // Xfce xfwm4 show_desktop_key
    {KeyCode::d, kCtrlAlt, "Xfce uses Ctrl+Alt+D to show the desktop.", {{kXfce, A::showDesktop}}},
    // Xfce xfwm4 tile_left_key (KP_Left)
    {KeyCode::keypad4, kSuper, "Xfce uses Super+Keypad 4 to tile a window.", {{kXfce, A::tileWindow}}},
    // Xfce xfwm4 tile_right_key (KP_Right)
    {KeyCode::keypad6, kSuper, "Xfce uses Super+Keypad 6 to tile a window.", {{kXfce, A::tileWindow}}},
    // Xfce xfwm4 tile_down_key (KP_Down)
    {KeyCode::keypad2, kSuper, "Xfce uses Super+Keypad 2 to tile a window.", {{kXfce, A::tileWindow}}},
    // Xfce xfwm4 tile_up_key (KP_Up)
    {KeyCode::keypad8, kSuper, "Xfce uses Super+Keypad 8 to tile a window.", {{kXfce, A::tileWindow}}},
    // Xfce xfwm4 tile_up_right_key (KP_Page_Up)
    {KeyCode::keypad9, kSuper, "Xfce uses Super+Keypad 9 to tile a window.", {{kXfce, A::tileWindow}}},
    // Xfce xfwm4 tile_up_left_key (KP_Home)
    {KeyCode::keypad7, kSuper, "Xfce uses Super+Keypad 7 to tile a window.", {{kXfce, A::tileWindow}}},
    // Xfce xfwm4 tile_down_left_key (KP_End)
    {KeyCode::keypad1, kSuper, "Xfce uses Super+Keypad 1 to tile a window.", {{kXfce, A::tileWindow}}},
    // Xfce xfwm4 tile_down_right_key (KP_Next)
    {KeyCode::keypad3, kSuper, "Xfce uses Super+Keypad 3 to tile a window.", {{kXfce, A::tileWindow}}},

    // Monitors.
    // GNOME wm move-to-monitor-left; KDE kwin "Window to Previous Screen"
    {KeyCode::leftArrow, kShiftSuper, "GNOME and KDE Plasma use Shift+Super+Left to move a window to another monitor.",
     {{kGnome | kKdePlasma, A::moveWindowToMonitor}}},
    // GNOME wm move-to-monitor-right; KDE kwin "Window to Next Screen"
    {KeyCode::rightArrow, kShiftSuper, "GNOME and KDE Plasma use Shift+Super+Right to move a window to another monitor.",
     {{kGnome | kKdePlasma, A::moveWindowToMonitor}}},
    // GNOME wm move-to-monitor-up
    {KeyCode::upArrow, kShiftSuper, "GNOME uses Shift+Super+Up to move a window to another monitor.",
     {{kGnome, A::moveWindowToMonitor}}},
    // GNOME wm move-to-monitor-down
    {KeyCode::downArrow, kShiftSuper, "GNOME uses Shift+Super+Down to move a window to another monitor.",
     {{kGnome, A::moveWindowToMonitor}}},
    // GNOME mutter switch-monitor; Xfce commands xfce4-display-settings --minimal
    {KeyCode::p, kSuper, "GNOME and Xfce use Super+P to switch the display layout.",
     {{kGnome | kXfce, A::switchDisplayLayout}}},
    // GNOME media rotate-video-lock-static
    {KeyCode::o, kSuper, "GNOME uses Super+O to lock the screen rotation.", {{kGnome, A::lockScreenRotation}}},

    // Workspaces.
    // GNOME wm switch-to-workspace-left; Xfce xfwm4 left_workspace_key
    {KeyCode::leftArrow, kCtrlAlt, "GNOME and Xfce use Ctrl+Alt+Left to switch workspaces.",
     {{kGnome | kXfce, A::switchWorkspace}}},
    // GNOME wm switch-to-workspace-right; Xfce xfwm4 right_workspace_key
    {KeyCode::rightArrow, kCtrlAlt, "GNOME and Xfce use Ctrl+Alt+Right to switch workspaces.",
     {{kGnome | kXfce, A::switchWorkspace}}},
    // GNOME wm switch-to-workspace-up; Xfce xfwm4 up_workspace_key
    {KeyCode::upArrow, kCtrlAlt, "GNOME and Xfce use Ctrl+Alt+Up to switch workspaces.",
     {{kGnome | kXfce, A::switchWorkspace}}},
    // GNOME wm switch-to-workspace-down; Xfce xfwm4 down_workspace_key
    {KeyCode::downArrow, kCtrlAlt, "GNOME and Xfce use Ctrl+Alt+Down to switch workspaces.",
     {{kGnome | kXfce, A::switchWorkspace}}},
    // GNOME wm move-to-workspace-left; Xfce xfwm4 move_window_left_key
    {KeyCode::leftArrow, kCtrlAltShift, "GNOME and Xfce use Ctrl+Alt+Shift+Left to move a window to another workspace.",
     {{kGnome | kXfce, A::moveWindowToWorkspace}}},
    // GNOME wm move-to-workspace-right; Xfce xfwm4 move_window_right_key
    {KeyCode::rightArrow, kCtrlAltShift, "GNOME and Xfce use Ctrl+Alt+Shift+Right to move a window to another workspace.",
     {{kGnome | kXfce, A::moveWindowToWorkspace}}},
    // GNOME wm move-to-workspace-up; Xfce xfwm4 move_window_up_key
    {KeyCode::upArrow, kCtrlAltShift, "GNOME and Xfce use Ctrl+Alt+Shift+Up to move a window to another workspace.",
     {{kGnome | kXfce, A::moveWindowToWorkspace}}},
    // GNOME wm move-to-workspace-down
    {KeyCode::downArrow, kCtrlAltShift, "GNOME uses Ctrl+Alt+Shift+Down to move a window to another workspace.",
     {{kGnome, A::moveWindowToWorkspace}}},
    // GNOME wm switch-to-workspace-left; KDE kwin "Switch Window Left"
    {KeyCode::leftArrow, kAltSuper, "GNOME uses Alt+Super+Left to switch workspaces; KDE Plasma uses it to focus a window.",
     {{kGnome, A::switchWorkspace}, {kKdePlasma, A::focusWindow}}},
    // GNOME wm switch-to-workspace-right; KDE kwin "Switch Window Right"
    {KeyCode::rightArrow, kAltSuper, "GNOME uses Alt+Super+Right to switch workspaces; KDE Plasma uses it to focus a window.",
     {{kGnome, A::switchWorkspace}, {kKdePlasma, A::focusWindow}}},
    // GNOME shell shift-overview-up; KDE kwin "Switch Window Up"
    {KeyCode::upArrow, kAltSuper, "GNOME uses Alt+Super+Up in the overview; KDE Plasma uses it to focus a window.",
     {{kGnome, A::moveInOverview}, {kKdePlasma, A::focusWindow}}},
    // GNOME shell shift-overview-down; KDE kwin "Switch Window Down"
    {KeyCode::downArrow, kAltSuper, "GNOME uses Alt+Super+Down in the overview; KDE Plasma uses it to focus a window.",
     {{kGnome, A::moveInOverview}, {kKdePlasma, A::focusWindow}}},
    // KDE kwin "Switch One Desktop to the Left"
    {KeyCode::leftArrow, kCtrlSuper, "KDE Plasma uses Ctrl+Super+Left to switch desktops.",
     {{kKdePlasma, A::switchWorkspace}}},
    // KDE kwin "Switch One Desktop to the Right"
    {KeyCode::rightArrow, kCtrlSuper, "KDE Plasma uses Ctrl+Super+Right to switch desktops.",
     {{kKdePlasma, A::switchWorkspace}}},
    // KDE kwin "Switch One Desktop Up"
    {KeyCode::upArrow, kCtrlSuper, "KDE Plasma uses Ctrl+Super+Up to switch desktops.",
     {{kKdePlasma, A::switchWorkspace}}},
    // KDE kwin "Switch One Desktop Down"
    {KeyCode::downArrow, kCtrlSuper, "KDE Plasma uses Ctrl+Super+Down to switch desktops.",
     {{kKdePlasma, A::switchWorkspace}}},
    // KDE kwin "Window One Desktop to the Left"
    {KeyCode::leftArrow, kCtrlShiftSuper, "KDE Plasma uses Ctrl+Shift+Super+Left to move a window to another desktop.",
     {{kKdePlasma, A::moveWindowToWorkspace}}},
    // KDE kwin "Window One Desktop to the Right"
    {KeyCode::rightArrow, kCtrlShiftSuper, "KDE Plasma uses Ctrl+Shift+Super+Right to move a window to another desktop.",
     {{kKdePlasma, A::moveWindowToWorkspace}}},
    // KDE kwin "Window One Desktop Up"
    {KeyCode::upArrow, kCtrlShiftSuper, "KDE Plasma uses Ctrl+Shift+Super+Up to move a window to another desktop.",
     {{kKdePlasma, A::moveWindowToWorkspace}}},
    // KDE kwin "Window One Desktop Down"
    {KeyCode::downArrow, kCtrlShiftSuper, "KDE Plasma uses Ctrl+Shift+Super+Down to move a window to another desktop.",
     {{kKdePlasma, A::moveWindowToWorkspace}}},
    // GNOME wm switch-to-workspace-left; KDE kwin "Window Maximize"
    {KeyCode::pageUp, kSuper, "GNOME uses Super+Page Up to switch workspaces; KDE Plasma uses it to maximize a window.",
     {{kGnome, A::switchWorkspace}, {kKdePlasma, A::maximizeWindow}}},
    // GNOME wm switch-to-workspace-right; KDE kwin "Window Minimize"
    {KeyCode::pageDown, kSuper, "GNOME uses Super+Page Down to switch workspaces; KDE Plasma uses it to minimize a window.",
     {{kGnome, A::switchWorkspace}, {kKdePlasma, A::minimizeWindow}}},
    // GNOME wm switch-to-workspace-1
    {KeyCode::home, kSuper, "GNOME uses Super+Home to go to the first workspace.", {{kGnome, A::switchWorkspace}}},
    // GNOME wm switch-to-workspace-last
    {KeyCode::end, kSuper, "GNOME uses Super+End to go to the last workspace.", {{kGnome, A::switchWorkspace}}},
    // GNOME wm move-to-workspace-left
    {KeyCode::pageUp, kShiftSuper, "GNOME uses Shift+Super+Page Up to move a window to another workspace.",
     {{kGnome, A::moveWindowToWorkspace}}},
    // GNOME wm move-to-workspace-right
    {KeyCode::pageDown, kShiftSuper, "GNOME uses Shift+Super+Page Down to move a window to another workspace.",
     {{kGnome, A::moveWindowToWorkspace}}},
    // GNOME wm move-to-workspace-1
    {KeyCode::home, kShiftSuper, "GNOME uses Shift+Super+Home to move a window to the first workspace.",
     {{kGnome, A::moveWindowToWorkspace}}},
    // GNOME wm move-to-workspace-last
    {KeyCode::end, kShiftSuper, "GNOME uses Shift+Super+End to move a window to the last workspace.",
     {{kGnome, A::moveWindowToWorkspace}}},
    // Xfce xfwm4 move_window_prev_workspace_key
    {KeyCode::home, kCtrlAlt, "Xfce uses Ctrl+Alt+Home to move a window to the previous workspace.",
     {{kXfce, A::moveWindowToWorkspace}}},
    // Xfce xfwm4 move_window_next_workspace_key
    {KeyCode::end, kCtrlAlt, "Xfce uses Ctrl+Alt+End to move a window to the next workspace.",
     {{kXfce, A::moveWindowToWorkspace}}},
    // Xfce xfwm4 add_workspace_key
    {KeyCode::insert, kAlt, "Xfce uses Alt+Insert to add a workspace.", {{kXfce, A::addWorkspace}}},
    // Xfce xfwm4 del_workspace_key
    {KeyCode::forwardDelete, kAlt, "Xfce uses Alt+Delete to remove a workspace.", {{kXfce, A::removeWorkspace}}},
    // KDE kwin "Switch to Desktop 1"; Xfce xfwm4 workspace_1_key
    {KeyCode::f1, kCtrl, "KDE Plasma and Xfce use Ctrl+F1 to switch to workspace 1.",
     {{kKdePlasma | kXfce, A::switchWorkspace}}},
    // KDE kwin "Switch to Desktop 2"; Xfce xfwm4 workspace_2_key
    {KeyCode::f2, kCtrl, "KDE Plasma and Xfce use Ctrl+F2 to switch to workspace 2.",
     {{kKdePlasma | kXfce, A::switchWorkspace}}},
    // KDE kwin "Switch to Desktop 3"; Xfce xfwm4 workspace_3_key
    {KeyCode::f3, kCtrl, "KDE Plasma and Xfce use Ctrl+F3 to switch to workspace 3.",
     {{kKdePlasma | kXfce, A::switchWorkspace}}},
    // KDE kwin "Switch to Desktop 4"; Xfce xfwm4 workspace_4_key
    {KeyCode::f4, kCtrl, "KDE Plasma and Xfce use Ctrl+F4 to switch to workspace 4.",
     {{kKdePlasma | kXfce, A::switchWorkspace}}},
    // Xfce xfwm4 workspace_5_key
    {KeyCode::f5, kCtrl, "Xfce uses Ctrl+F5 to switch to workspace 5.", {{kXfce, A::switchWorkspace}}},
    // Xfce xfwm4 workspace_6_key
    {KeyCode::f6, kCtrl, "Xfce uses Ctrl+F6 to switch to workspace 6.", {{kXfce, A::switchWorkspace}}},
    // Xfce xfwm4 workspace_7_key
    {KeyCode::f7, kCtrl, "Xfce uses Ctrl+F7 to switch to workspace 7.", {{kXfce, A::switchWorkspace}}},
    // Xfce xfwm4 workspace_8_key
    {KeyCode::f8, kCtrl, "Xfce uses Ctrl+F8 to switch to workspace 8.", {{kXfce, A::switchWorkspace}}},
    // Xfce xfwm4 workspace_9_key
    {KeyCode::f9, kCtrl, "Xfce uses Ctrl+F9 to switch to workspace 9.", {{kXfce, A::switchWorkspace}}},
    // Xfce xfwm4 workspace_10_key
    {KeyCode::f10, kCtrl, "Xfce uses Ctrl+F10 to switch to workspace 10.", {{kXfce, A::switchWorkspace}}},
    // Xfce xfwm4 workspace_11_key
    {KeyCode::f11, kCtrl, "Xfce uses Ctrl+F11 to switch to workspace 11.", {{kXfce, A::switchWorkspace}}},
    // Xfce xfwm4 workspace_12_key
    {KeyCode::f12, kCtrl, "Xfce uses Ctrl+F12 to switch to workspace 12.", {{kXfce, A::switchWorkspace}}},
    // Xfce xfwm4 move_window_workspace_1_key
    {KeyCode::keypad1, kCtrlAlt, "Xfce uses Ctrl+Alt+Keypad 1 to move a window to workspace 1.",
     {{kXfce, A::moveWindowToWorkspace}}},
    // Xfce xfwm4 move_window_workspace_2_key
    {KeyCode::keypad2, kCtrlAlt, "Xfce uses Ctrl+Alt+Keypad 2 to move a window to workspace 2.",
     {{kXfce, A::moveWindowToWorkspace}}},
    // Xfce xfwm4 move_window_workspace_3_key
    {KeyCode::keypad3, kCtrlAlt, "Xfce uses Ctrl+Alt+Keypad 3 to move a window to workspace 3.",
     {{kXfce, A::moveWindowToWorkspace}}},
    // Xfce xfwm4 move_window_workspace_4_key
    {KeyCode::keypad4, kCtrlAlt, "Xfce uses Ctrl+Alt+Keypad 4 to move a window to workspace 4.",
     {{kXfce, A::moveWindowToWorkspace}}},
    // Xfce xfwm4 move_window_workspace_5_key
    {KeyCode::keypad5, kCtrlAlt, "Xfce uses Ctrl+Alt+Keypad 5 to move a window to workspace 5.",
     {{kXfce, A::moveWindowToWorkspace}}},
    // Xfce xfwm4 move_window_workspace_6_key
    {KeyCode::keypad6, kCtrlAlt, "Xfce uses Ctrl+Alt+Keypad 6 to move a window to workspace 6.",
     {{kXfce, A::moveWindowToWorkspace}}},
    // Xfce xfwm4 move_window_workspace_7_key
    {KeyCode::keypad7, kCtrlAlt, "Xfce uses Ctrl+Alt+Keypad 7 to move a window to workspace 7.",
     {{kXfce, A::moveWindowToWorkspace}}},
    // Xfce xfwm4 move_window_workspace_8_key
    {KeyCode::keypad8, kCtrlAlt, "Xfce uses Ctrl+Alt+Keypad 8 to move a window to workspace 8.",
     {{kXfce, A::moveWindowToWorkspace}}},
    // Xfce xfwm4 move_window_workspace_9_key
    {KeyCode::keypad9, kCtrlAlt, "Xfce uses Ctrl+Alt+Keypad 9 to move a window to workspace 9.",
     {{kXfce, A::moveWindowToWorkspace}}},

    // The shell: overview, launchers, notifications, input sources.
    // GNOME shell toggle-application-view
    {KeyCode::a, kSuper, "GNOME uses Super+A to show the applications.", {{kGnome, A::showApplications}}},
    // GNOME shell toggle-overview
    {KeyCode::s, kSuper, "GNOME uses Super+S to show the overview.", {{kGnome, A::showOverview}}},
    // GNOME shell toggle-message-tray
    {KeyCode::v, kSuper, "GNOME uses Super+V to show the notification list.", {{kGnome, A::showNotificationList}}},
    // GNOME shell toggle-message-tray
    {KeyCode::m, kSuper, "GNOME uses Super+M to show the notification list.", {{kGnome, A::showNotificationList}}},
    // GNOME shell focus-active-notification
    {KeyCode::n, kSuper, "GNOME uses Super+N to focus the active notification.", {{kGnome, A::focusNotification}}},
    // GNOME shell switch-to-application-1
    {KeyCode::digit1, kSuper, "GNOME uses Super+1 to open the first application in the dash.",
     {{kGnome, A::openDashApplication}}},
    // GNOME shell switch-to-application-2
    {KeyCode::digit2, kSuper, "GNOME uses Super+2 to open the second application in the dash.",
     {{kGnome, A::openDashApplication}}},
    // GNOME shell switch-to-application-3
    {KeyCode::digit3, kSuper, "GNOME uses Super+3 to open the third application in the dash.",
     {{kGnome, A::openDashApplication}}},
    // GNOME shell switch-to-application-4
    {KeyCode::digit4, kSuper, "GNOME uses Super+4 to open the fourth application in the dash.",
     {{kGnome, A::openDashApplication}}},
    // GNOME shell switch-to-application-5
    {KeyCode::digit5, kSuper, "GNOME uses Super+5 to open the fifth application in the dash.",
     {{kGnome, A::openDashApplication}}},
    // GNOME shell switch-to-application-6
    {KeyCode::digit6, kSuper, "GNOME uses Super+6 to open the sixth application in the dash.",
     {{kGnome, A::openDashApplication}}},
    // GNOME shell switch-to-application-7
    {KeyCode::digit7, kSuper, "GNOME uses Super+7 to open the seventh application in the dash.",
     {{kGnome, A::openDashApplication}}},
    // GNOME shell switch-to-application-8
    {KeyCode::digit8, kSuper, "GNOME uses Super+8 to open the eighth application in the dash.",
     {{kGnome, A::openDashApplication}}},
    // GNOME shell switch-to-application-9
    {KeyCode::digit9, kSuper, "GNOME uses Super+9 to open the ninth application in the dash.",
     {{kGnome, A::openDashApplication}}},
    // GNOME shell open-application-menu
    {KeyCode::f10, kSuper, "GNOME uses Super+F10 to open the application menu.", {{kGnome, A::openApplicationMenu}}},
    // GNOME wm switch-input-source
    {KeyCode::space, kSuper, "GNOME uses Super+Space to switch the input source.", {{kGnome, A::switchInputSource}}},
    // GNOME wm switch-input-source-backward
    {KeyCode::space, kShiftSuper, "GNOME uses Shift+Super+Space to switch the input source backwards.",
     {{kGnome, A::switchInputSource}}},
    // KDE emojier (org.kde.plasma.emojier.desktop)
    {KeyCode::space, kAll, "KDE Plasma uses Ctrl+Alt+Shift+Super+Space to pick an emoji.",
     {{kKdePlasma, A::pickEmoji}}},
    // KDE emojier (org.kde.plasma.emojier.desktop)
    {KeyCode::period, kSuper, "KDE Plasma uses Super+. to pick an emoji.", {{kKdePlasma, A::pickEmoji}}},
    // Xfce commands xfce4-popup-applicationsmenu
    {KeyCode::f1, kAlt, "Xfce uses Alt+F1 to open the applications menu.", {{kXfce, A::openApplicationsMenu}}},
    // GNOME wm panel-run-dialog; KDE krunner _launch; Xfce commands xfce4-appfinder --collapsed
    {KeyCode::f2, kAlt, "GNOME, KDE Plasma and Xfce use Alt+F2 to run a command.",
     {{kGnome | kKdePlasma | kXfce, A::runCommand}}},
    // KDE krunner RunClipboard
    {KeyCode::f2, kAltShift, "KDE Plasma uses Alt+Shift+F2 to run the clipboard's contents in KRunner.",
     {{kKdePlasma, A::runCommand}}},
    // Xfce commands xfce4-appfinder -c
    {KeyCode::r, kSuper, "Xfce uses Super+R to find applications.", {{kXfce, A::findApplications}}},
    // Xfce commands thunar
    {KeyCode::e, kSuper, "Xfce uses Super+E to open the file manager.", {{kXfce, A::openFileManager}}},
    // Xfce commands thunar
    {KeyCode::f, kCtrlAlt, "Xfce uses Ctrl+Alt+F to open the file manager.", {{kXfce, A::openFileManager}}},
    // KDE konsole (org.kde.konsole.desktop); Xfce commands exo-open --launch TerminalEmulator
    {KeyCode::t, kCtrlAlt, "KDE Plasma and Xfce use Ctrl+Alt+T to open a terminal.",
     {{kKdePlasma | kXfce, A::openTerminal}}},
    // Xfce commands xfdesktop --menu
    {KeyCode::escape, kCtrl, "Xfce uses Ctrl+Esc to open the desktop menu.", {{kXfce, A::openDesktopMenu}}},
    // Xfce commands xfce4-taskmanager
    {KeyCode::escape, kCtrlShift, "Xfce uses Ctrl+Shift+Esc to open the task manager.", {{kXfce, A::openTaskManager}}},
    // GNOME media help
    {KeyCode::f1, kSuper, "GNOME uses Super+F1 to open help.", {{kGnome, A::openHelp}}},

    // Session and accessibility.
    // GNOME media logout; KDE ksmserver "Log Out"; Xfce commands xfce4-session-logout
    {KeyCode::forwardDelete, kCtrlAlt, "GNOME, KDE Plasma and Xfce use Ctrl+Alt+Delete to log out.",
     {{kGnome | kKdePlasma | kXfce, A::logOut}}},
    // GNOME media screensaver; KDE kscreenlocker "Lock Session"
    {KeyCode::l, kSuper, "GNOME and KDE Plasma use Super+L to lock the screen.",
     {{kGnome | kKdePlasma, A::lockScreen}}},
    // KDE kscreenlocker "Lock Session"; Xfce commands xflock4
    {KeyCode::l, kCtrlAlt, "KDE Plasma and Xfce use Ctrl+Alt+L to lock the screen.",
     {{kKdePlasma | kXfce, A::lockScreen}}},
    // GNOME media screenreader; Xfce commands orca
    {KeyCode::s, kAltSuper, "GNOME and Xfce use Alt+Super+S to turn the screen reader on or off.",
     {{kGnome | kXfce, A::toggleScreenReader}}},
    // GNOME media magnifier
    {KeyCode::digit8, kAltSuper, "GNOME uses Alt+Super+8 to turn the magnifier on or off.",
     {{kGnome, A::toggleMagnifier}}},
    // GNOME media magnifier-zoom-in
    {KeyCode::equal, kAltSuper, "GNOME uses Alt+Super+= to zoom in.", {{kGnome, A::zoomIn}}},
    // GNOME media magnifier-zoom-out
    {KeyCode::minus, kAltSuper, "GNOME uses Alt+Super+- to zoom out.", {{kGnome, A::zoomOut}}},

    // Volume keys.
    // GNOME media volume-up-static
    {KeyCode::volumeUp, kNone, "GNOME uses the Volume Up key to raise the volume.", {{kGnome, A::raiseVolume}}},
    // GNOME media volume-down-static
    {KeyCode::volumeDown, kNone, "GNOME uses the Volume Down key to lower the volume.", {{kGnome, A::lowerVolume}}},
    // GNOME media volume-mute-static
    {KeyCode::mute, kNone, "GNOME uses the Mute key to mute the sound.", {{kGnome, A::muteSound}}},
    // GNOME media volume-up-static
    {KeyCode::volumeUp, kCtrl, "GNOME uses Ctrl+Volume Up to raise the volume.", {{kGnome, A::raiseVolume}}},
    // GNOME media volume-down-static
    {KeyCode::volumeDown, kCtrl, "GNOME uses Ctrl+Volume Down to lower the volume.", {{kGnome, A::lowerVolume}}},
    // GNOME media volume-up-quiet-static
    {KeyCode::volumeUp, kAlt, "GNOME uses Alt+Volume Up to raise the volume quietly.", {{kGnome, A::raiseVolume}}},
    // GNOME media volume-down-quiet-static
    {KeyCode::volumeDown, kAlt, "GNOME uses Alt+Volume Down to lower the volume quietly.", {{kGnome, A::lowerVolume}}},
    // GNOME media volume-mute-quiet-static
    {KeyCode::mute, kAlt, "GNOME uses Alt+Mute to mute the sound quietly.", {{kGnome, A::muteSound}}},
    // GNOME media volume-up-quiet-static
    {KeyCode::volumeUp, kCtrlAlt, "GNOME uses Ctrl+Alt+Volume Up to raise the volume quietly.",
     {{kGnome, A::raiseVolume}}},
    // GNOME media volume-down-quiet-static
    {KeyCode::volumeDown, kCtrlAlt, "GNOME uses Ctrl+Alt+Volume Down to lower the volume quietly.",
     {{kGnome, A::lowerVolume}}},
    // GNOME media volume-up-precise-static
    {KeyCode::volumeUp, kShift, "GNOME uses Shift+Volume Up to raise the volume in small steps.",
     {{kGnome, A::raiseVolume}}},
    // GNOME media volume-down-precise-static
    {KeyCode::volumeDown, kShift, "GNOME uses Shift+Volume Down to lower the volume in small steps.",
     {{kGnome, A::lowerVolume}}},
    // GNOME media volume-up-precise-static
    {KeyCode::volumeUp, kCtrlShift, "GNOME uses Ctrl+Shift+Volume Up to raise the volume in small steps.",
     {{kGnome, A::raiseVolume}}},
    // GNOME media volume-down-precise-static
    {KeyCode::volumeDown, kCtrlShift, "GNOME uses Ctrl+Shift+Volume Down to lower the volume in small steps.",
     {{kGnome, A::lowerVolume}}},
};

// The standard application shortcuts of both toolkits' desktops: KDE Frameworks'
// KStandardShortcut defaults (kconfig, kstandardshortcut.cpp), which GNOME applications share.
// Applications take them only while focused; a global grab would take them from every
// application. Entered as warnings unless the combination is already in the table.
const Row kWarningRows[] = {
    {KeyCode::a, kCtrl, "Linux applications commonly use Ctrl+A to select all.",
     {{kApplications, A::selectAll}}},  // SelectAll
    {KeyCode::c, kCtrl, "Linux applications commonly use Ctrl+C to copy.", {{kApplications, A::copy}}},        // Copy
    {KeyCode::f, kCtrl, "Linux applications commonly use Ctrl+F to find.", {{kApplications, A::find}}},        // Find
    {KeyCode::n, kCtrl, "Linux applications commonly use Ctrl+N for New.",
     {{kApplications, A::newDocument}}},        // New
    {KeyCode::o, kCtrl, "Linux applications commonly use Ctrl+O to open.",
     {{kApplications, A::openDocument}}},        // Open
    {KeyCode::p, kCtrl, "Linux applications commonly use Ctrl+P to print.", {{kApplications, A::print}}},       // Print
    {KeyCode::q, kCtrl, "Linux applications commonly use Ctrl+Q to quit.", {{kApplications, A::quit}}},        // Quit
    {KeyCode::s, kCtrl, "Linux applications commonly use Ctrl+S to save.", {{kApplications, A::save}}},        // Save
    {KeyCode::v, kCtrl, "Linux applications commonly use Ctrl+V to paste.", {{kApplications, A::paste}}},       // Paste
    {KeyCode::w, kCtrl, "Linux applications commonly use Ctrl+W to close.",
     {{kApplications, A::closeDocument}}},       // Close
    {KeyCode::x, kCtrl, "Linux applications commonly use Ctrl+X to cut.", {{kApplications, A::cut}}},         // Cut
    {KeyCode::z, kCtrl, "Linux applications commonly use Ctrl+Z to undo.", {{kApplications, A::undo}}},        // Undo
    {KeyCode::s, kCtrlShift, "Linux applications commonly use Ctrl+Shift+S for Save As.",
     {{kApplications, A::saveAs}}},  // SaveAs
    {KeyCode::z, kCtrlShift, "Linux applications commonly use Ctrl+Shift+Z to redo.",
     {{kApplications, A::redo}}},     // Redo
};

ReservedTable buildReservedShortcuts()
{
    ReservedTable table;
    for (const Row& row : kBlockingRows) {
        table.insert(Signature{row.keyCode, row.modifiers},
                     ReservedEntry{ShortcutConflict{ShortcutConflictSeverity::blocking, ShortcutConflictKind::reserved,
                                                    QString::fromUtf8(row.message)},
                                   row.usesList()});
    }
    for (const Row& row : kWarningRows) {
        const Signature signature{row.keyCode, row.modifiers};
        if (!table.contains(signature)) {
            table.insert(signature,
                         ReservedEntry{ShortcutConflict{ShortcutConflictSeverity::warning, ShortcutConflictKind::reserved,
                                                        QString::fromUtf8(row.message)},
                                       row.usesList()});
        }
    }
    return table;
}

// Built once, on first use (thread-safe static initialisation), read-only afterwards.
const ReservedTable& reservedTable()
{
    static const ReservedTable table = buildReservedShortcuts();
    return table;
}

} // namespace

std::optional<ShortcutConflict> reservedConflict(quint16 keyCode, ShortcutModifiers modifiers)
{
    const ReservedTable& table = reservedTable();
    const auto it = table.constFind(Signature{keyCode, modifiers});
    if (it == table.constEnd()) {
        return std::nullopt;
    }
    return it->conflict;
}

QList<ReservedShortcutUse> reservedUses(quint16 keyCode, ShortcutModifiers modifiers)
{
    return reservedTable().value(Signature{keyCode, modifiers}).uses;
}

int reservedShortcutCount() { return int(reservedTable().size()); }

QList<ReservedShortcut> reservedShortcuts()
{
    QList<ReservedShortcut> entries;
    const auto append = [&entries](const Row& row) {
        const bool entered = std::any_of(entries.cbegin(), entries.cend(), [&row](const ReservedShortcut& e) {
            return e.keyCode == row.keyCode && e.modifiers == row.modifiers;
        });
        if (!entered) {
            entries.append({row.keyCode, row.modifiers, *reservedConflict(row.keyCode, row.modifiers),
                            reservedUses(row.keyCode, row.modifiers)});
        }
    };
    std::for_each(std::begin(kBlockingRows), std::end(kBlockingRows), append);
    std::for_each(std::begin(kWarningRows), std::end(kWarningRows), append);
    return entries;
}

ShortcutConflictReport report(const Shortcut& candidate, const ShortcutMap& existingShortcuts,
                              const std::optional<QString>& currentActionID)
{
    QList<ShortcutConflict> conflicts;
    for (auto it = existingShortcuts.cbegin(); it != existingShortcuts.cend(); ++it) {
        if (currentActionID && *currentActionID == it.key()) {
            continue;
        }
        if (it.value() == candidate) {
            conflicts.append(ShortcutConflict{ShortcutConflictSeverity::blocking, ShortcutConflictKind::duplicate,
                                              QStringLiteral("Already used by %1.").arg(it.key())});
        }
    }
    if (auto reserved = reservedConflict(candidate.keyCode, candidate.modifiers)) {
        conflicts.append(*reserved);
    }
    if (candidate.modifiers.rawValue() == 0) {
        conflicts.append(ShortcutConflict{ShortcutConflictSeverity::blocking, ShortcutConflictKind::missingModifier,
                                          QStringLiteral("Global shortcuts must include at least one modifier.")});
    } else if (candidate.modifiers.rawValue() == ShortcutModifiers::control.rawValue()) {
        conflicts.append(ShortcutConflict{
            ShortcutConflictSeverity::warning, ShortcutConflictKind::controlOnly,
            QStringLiteral("Control-only shortcuts often conflict with the desktop's focus and accessibility shortcuts.")});
    }
    return ShortcutConflictReport{candidate, conflicts};
}

} // namespace tavrinox::ShortcutConflictDetector
