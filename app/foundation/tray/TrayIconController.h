#pragma once

// The tray icon and its menu. The icon is installed once and kept for the life of the process;
// the menu's titles, enabled states and tooltips are derived afresh each time it is about to
// open. A left click opens the same menu as a right click. The screen is frozen as the menu
// opens, for a capture chosen from it (MenuScreenFreeze).

#include <QHash>
#include <QObject>

#include <functional>
#include <memory>

#include "app/capture/MenuScreenFreeze.h"
#include "app/foundation/tray/TrayMenuModel.h"

class QAction;
class QMenu;
class QSystemTrayIcon;

namespace tavrinox {

class TrayIconController : public QObject {
    Q_OBJECT
public:
    using StateProvider = std::function<TrayMenuState()>;
    // The screen as it was before the menu opened goes with the capture commands; null otherwise.
    using CommandHandler =
        std::function<void(TrayMenuCommand, std::shared_ptr<const FrozenScreenCapture> screenBeforeMenu)>;

    // `freezeScreen` (optional) freezes the screen as the menu is about to open.
    TrayIconController(StateProvider state, CommandHandler handler, MenuScreenFreeze::Freeze freezeScreen = {},
                       QObject* parent = nullptr);
    ~TrayIconController() override;

    // Creates the icon and the menu; later calls change nothing.
    void install();
    bool isInstalled() const { return trayIcon_ != nullptr; }
    // Whether the session has a tray that shows the icon (asked now).
    static bool isTrayAvailable();

    QSystemTrayIcon* trayIcon() const { return trayIcon_; }
    QMenu* menu() const { return menu_.get(); }
    QAction* action(TrayMenuCommand command) const { return actions_.value(command); }

    // Refills the menu from the current state.
    void rebuildMenu();
    // Runs a command the way choosing it in the menu does: deferred commands close the menu and
    // start in a later turn of the event loop.
    void choose(TrayMenuCommand command);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refreshIcon();

    StateProvider state_;
    CommandHandler handler_;
    QSystemTrayIcon* trayIcon_ = nullptr;
    MenuScreenFreeze::Freeze freezeScreen_;
    std::unique_ptr<QMenu> menu_;
    MenuScreenFreeze* screenFreeze_ = nullptr;  // a child of the menu
    QHash<TrayMenuCommand, QAction*> actions_;
};

} // namespace tavrinox
