#pragma once

// The main window: the menu bar of the program's commands above the root content. It has one
// fixed size (the content's), carries the identifier by which the program finds it, and is
// hidden, never destroyed, when the user closes it.

#include <QMainWindow>

#include <functional>
#include <memory>

#include "app/foundation/InterfaceTexts.h"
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

signals:
    // After the user (or the program) closed the window.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void rebuildMenuBar();

    InterfaceTexts texts_;
    CommandHandler commands_;
    ContentView* content_;
    QHash<MainWindowCommand, QAction*> actions_;
};

} // namespace tavrinox
