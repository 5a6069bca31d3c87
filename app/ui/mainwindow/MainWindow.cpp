#include "app/ui/mainwindow/MainWindow.h"

#include <algorithm>

#include <QCloseEvent>
#include <QMenu>
#include <QPointer>
#include <QMenuBar>
#include <QTimer>

#include "app/foundation/ProductInfo.h"
#include "app/settings/InterfaceTexts.h"
#include "app/ui/components/DesignedAlertSheet.h"
#include "app/ui/mainwindow/ContentView.h"

namespace tavrinox {

MainWindow::MainWindow(MainWindowDependencies dependencies, CommandHandler commands, QWidget* parent)
    : QMainWindow(parent), texts_(dependencies.pages.texts), commands_(std::move(commands)),
      notices_(dependencies.windowNotices), content_(new ContentView(dependencies))
{
    connect(&notices_, &WindowNotices::added, this, &MainWindow::tellNextNotice);
    setCentralWidget(content_);
    // A native menu bar would vanish into a desktop's global menu where none is shown.
    menuBar()->setNativeMenuBar(false);
    rebuildMenuBar();
    connect(&texts_, &InterfaceTexts::changed, this, &MainWindow::rebuildMenuBar);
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
    for (const MainWindowMenu& menu : mainWindowMenus(texts_.language())) {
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

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // After the window is on screen, so the sheet has a window to sit on.
    QTimer::singleShot(0, this, [this] { tellNextNotice(); });
}

void MainWindow::tellNextNotice()
{
    if (!isVisible() || notice_) {
        return;
    }
    const std::optional<WindowNotice> notice = notices_.take();
    if (!notice) {
        return;
    }
    const AppLanguage language = texts_.language();
    auto* sheet = new DesignedAlertSheet(windowNoticeTitle(*notice, language), windowNoticeMessage(*notice, language), this);
    sheet->setObjectName(QStringLiteral("windowNotice"));
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setDefaultButton(sheet->addButton(LocalizedText{"OK", "好", "OK", "Aceptar", "확인"}.in(language),
                                             DesignedAlertSheet::Role::action, QStringLiteral("windowNoticeOK")));
    // Answered is done with, though the sheet is deleted only later: the next notice must not wait for that.
    connect(sheet, &QDialog::finished, this, [this] {
        notice_ = nullptr;
        QTimer::singleShot(0, this, [this] { tellNextNotice(); });
    });
    notice_ = sheet;
    sheet->open();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    QMainWindow::closeEvent(event);
    emit closed();
}

} // namespace tavrinox
