#pragma once

// The main window: the menu bar of the program's commands above the root content. It has one
// fixed size (the content's), carries the identifier by which the program finds it, and is
// hidden, never destroyed, when the user closes it.

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>

#include "app/ui/components/DesignedAlertSheet.h"
#include "app/ui/mainwindow/MainWindowDependencies.h"
#include "app/ui/mainwindow/MainWindowMenu.h"

namespace tavrinox {

class ContentView;

inline constexpr char kMainWindowIdentifier[] = "TavrinoxMainWindow";

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    using CommandHandler = std::function<void(MainWindowCommand)>;

    // What `dependencies` refer to must outlive the window.
    MainWindow(MainWindowDependencies dependencies, CommandHandler commands, QWidget* parent = nullptr);

    ContentView* content() const { return content_; }
    QAction* commandAction(MainWindowCommand command) const;

    // Identifier, title and the fixed size; safe to repeat.
    void configure();
    // The notice on screen, or null.
    DesignedAlertSheet* shownNotice() const { return notice_; }

signals:
    // After the user (or the program) closed the window.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void rebuildMenuBar();
    // Tells the next notice in a sheet over the window, one at a time, while the window shows.
    void tellNextNotice();

    const InterfaceTexts& texts_;
    CommandHandler commands_;
    WindowNotices& notices_;
    QPointer<DesignedAlertSheet> notice_;
    ContentView* content_;
    QHash<MainWindowCommand, QAction*> actions_;
};

} // namespace tavrinox
