#include "app/ui/mainwindow/MainWindow.h"

#include <algorithm>

#include <QCloseEvent>
#include <QMenu>
#include <QPointer>
#include <QMenuBar>

#include "app/foundation/ProductInfo.h"
#include "app/ui/mainwindow/ContentView.h"

namespace tavrinox {

MainWindow::MainWindow(MainWindowDependencies dependencies, CommandHandler commands, QWidget* parent)
    : QMainWindow(parent), texts_(dependencies.pages.texts), commands_(std::move(commands)), content_(new ContentView(std::move(dependencies)))
{
    setCentralWidget(content_);
    // A native menu bar would vanish into a desktop's global menu where none is shown.
    menuBar()->setNativeMenuBar(false);
    rebuildMenuBar();
    listen(texts_.changed, this, [this] { rebuildMenuBar(); });
    connect(content_, &ContentView::contentSizeChanged, this, &MainWindow::configure);
    configure();
}

QAction* MainWindow::commandAction(MainWindowCommand command) const { return actions_.value(command); }

void MainWindow::configure()
{
    setObjectName(QLatin1String(kMainWindowIdentifier));
    setWindowTitle(ProductInfo::name());
    // The window is as large as its content and the menu bar, and never resizes by hand.
    const QSize size(content_->minimumWidth(), content_->minimumHeight() + menuBar()->sizeHint().height());
    setFixedSize(size);
}

void MainWindow::rebuildMenuBar()
{
    menuBar()->clear();
    for (QMenu* old : menuBar()->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) {
        old->deleteLater();
    }
    actions_.clear();
    for (const MainWindowMenu& menu : mainWindowMenus(texts_.current().language)) {
        // A capture chosen here leaves this window and its menu out of the screen it takes
        // (CaptureOrigin::ownWindow), so no menu freezes the screen as it opens.
        QMenu* shown = menuBar()->addMenu(menu.title);
        for (const MainWindowMenuItem& item : menu.items) {
            if (item.isSeparator()) {
                shown->addSeparator();
                continue;
            }
            const MainWindowCommand command = *item.command;
            QAction* action = shown->addAction(item.title);
            action->setShortcut(item.shortcut);
            action->setShortcutContext(Qt::WindowShortcut);
            connect(action, &QAction::triggered, this, [this, command] { commands_(command); });
            actions_.insert(command, action);
        }
    }
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    QMainWindow::closeEvent(event);
    emit closed();
}

} // namespace tavrinox
