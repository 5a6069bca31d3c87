#include "app/foundation/tray/TrayIconController.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>

#include "app/foundation/ProductInfo.h"
#include "app/foundation/design/ApplicationAppearance.h"
#include "app/foundation/design/ColorScheme.h"
#include "app/foundation/design/SymbolIcon.h"
#include "app/foundation/tray/TrayIconImage.h"

namespace tavrinox {

namespace {

constexpr qreal kMenuIconPointSize = 14;

// The item's symbol in the menu's text colour, and for a disabled item in its disabled text
// colour, as the desktop dims its own symbolic icons; none for a name without an icon.
QIcon menuIcon(const QString& systemImage, const QPalette& palette)
{
    if (!SymbolIcon::isKnown(systemImage)) {
        return {};
    }
    QIcon icon;
    for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
        const QColor color =
            palette.color(mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active, QPalette::WindowText);
        for (const qreal ratio : {1.0, 2.0}) {
            icon.addPixmap(
                QPixmap::fromImage(SymbolIcon::image(systemImage, kMenuIconPointSize, QFont::Normal, color, ratio)), mode);
        }
    }
    return icon;
}

} // namespace

TrayIconController::TrayIconController(StateProvider state, CommandHandler handler,
                                       MenuScreenFreeze::Freeze freezeScreen, QObject* parent)
    : QObject(parent), state_(std::move(state)), handler_(std::move(handler)), freezeScreen_(std::move(freezeScreen))
{
}

TrayIconController::~TrayIconController()
{
    // The platform's copy of each item (the panel's menu over D-Bus, with its text and icon) is
    // freed only as its action leaves the menu, not with the menu: the actions leave first.
    if (menu_) {
        menu_->clear();
        actions_.clear();
    }
    // The tray icon refers to the menu; it goes before it.
    delete trayIcon_;
}

bool TrayIconController::isTrayAvailable() { return QSystemTrayIcon::isSystemTrayAvailable(); }

void TrayIconController::install()
{
    if (trayIcon_) {
        return;
    }
    menu_ = std::make_unique<QMenu>();
    menu_->setToolTipsVisible(true);
    if (freezeScreen_) {
        screenFreeze_ = new MenuScreenFreeze(menu_.get(), freezeScreen_);
    }
    for (const TrayMenuItem& item : trayMenuItems(state_())) {
        if (item.isSeparator()) {
            menu_->addSeparator();
            continue;
        }
        const TrayMenuCommand command = *item.command;
        QAction* action = menu_->addAction(item.title);
        connect(action, &QAction::triggered, this, [this, command] { choose(command); });
        actions_.insert(command, action);
    }
    connect(menu_.get(), &QMenu::aboutToShow, this, &TrayIconController::rebuildMenu);
    rebuildMenu();

    trayIcon_ = new QSystemTrayIcon(this);
    trayIcon_->setToolTip(ProductInfo::name());
    trayIcon_->setContextMenu(menu_.get());
    connect(trayIcon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger && !menu_->isVisible()) {
            menu_->popup(QCursor::pos());
        }
    });
    refreshIcon();
    trayIcon_->show();
    // The icon follows a switch between light and dark themes, which every widget hears of.
    menu_->installEventFilter(this);
}

void TrayIconController::rebuildMenu()
{
    if (!menu_) {
        return;
    }
    for (const TrayMenuItem& item : trayMenuItems(state_())) {
        if (item.isSeparator()) {
            continue;
        }
        QAction* action = actions_.value(*item.command);
        action->setText(item.title);
        action->setEnabled(item.enabled);
        action->setToolTip(item.toolTip);
        action->setIcon(menuIcon(item.systemImage, menu_->palette()));
        action->setShortcut({});
    }
}

void TrayIconController::choose(TrayMenuCommand command)
{
    if (!isDeferred(command)) {
        handler_(command, nullptr);
        return;
    }
    std::shared_ptr<const FrozenScreenCapture> screen;
    switch (command) {
    case TrayMenuCommand::captureRegion:
    case TrayMenuCommand::captureWindow:
    case TrayMenuCommand::captureFullDisplay:
    case TrayMenuCommand::captureScrolling:
        if (screenFreeze_) {
            screen = screenFreeze_->take();
        }
        break;
    default:
        break;
    }
    // An overlay must not open under a menu that is still closing.
    if (menu_) {
        menu_->hide();
    }
    QTimer::singleShot(0, this, [this, command, screen] { handler_(command, screen); });
}

bool TrayIconController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == menu_.get() && event->type() == QEvent::ApplicationPaletteChange) {
        refreshIcon();
    }
    // An open menu's symbols follow a switch of appearance too (the menu has its new palette by
    // now); a closed one is rebuilt as it opens.
    if (watched == menu_.get() && event->type() == QEvent::PaletteChange && menu_->isVisible()) {
        rebuildMenu();
    }
    return QObject::eventFilter(watched, event);
}

void TrayIconController::refreshIcon()
{
    if (trayIcon_) {
        // The icon sits on the desktop's panel: it follows the desktop, not our own appearance.
        trayIcon_->setIcon(trayIconFor(ApplicationAppearance::desktopColorScheme()));
    }
}

} // namespace tavrinox
