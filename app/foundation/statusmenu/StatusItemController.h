#pragma once

// The tray icon and its menu. The icon is installed once and kept for the life of the process;
// the menu's titles, enabled states and tooltips are derived afresh each time it is about to
// open. A left click opens the same menu as a right click.

#include <QHash>
#include <QObject>

#include <functional>
#include <memory>

#include "app/foundation/statusmenu/StatusMenuModel.h"

class QAction;
class QMenu;
class QSystemTrayIcon;

namespace tavrinox {

class StatusItemController : public QObject {
    Q_OBJECT
public:
    using StateProvider = std::function<StatusMenuState()>;
    using CommandHandler = std::function<void(StatusMenuCommand)>;

    StatusItemController(StateProvider state, CommandHandler handler, QObject* parent = nullptr);
    ~StatusItemController() override;

    // Creates the icon and the menu; later calls change nothing.
    void install();
    bool isInstalled() const { return trayIcon_ != nullptr; }
    // Whether the session has a tray that shows the icon (asked now).
    static bool isTrayAvailable();

    QSystemTrayIcon* trayIcon() const { return trayIcon_; }
    QMenu* menu() const { return menu_.get(); }
    QAction* action(StatusMenuCommand command) const { return actions_.value(command); }

    // Refills the menu from the current state.
    void rebuildMenu();
    // Runs a command the way choosing it in the menu does: deferred commands close the menu and
    // start in a later turn of the event loop.
    void choose(StatusMenuCommand command);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refreshIcon();

    StateProvider state_;
    CommandHandler handler_;
    QSystemTrayIcon* trayIcon_ = nullptr;
    std::unique_ptr<QMenu> menu_;
    QHash<StatusMenuCommand, QAction*> actions_;
};

} // namespace tavrinox
