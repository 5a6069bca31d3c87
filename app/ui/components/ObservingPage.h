#pragma once

// The host of a main-window page that is drawn from AppState and the user's settings: it builds
// the page once and again whenever an observed AppState signal fires or an observed settings key
// changes, so a change made anywhere (tray menu, hot key, another page) shows at once. Rebuilds
// are coalesced, keep the scroll position and the focused control (a text field also its cursor),
// and wait while a menu or a modal window of the page is open, so no control is deleted under its
// own handler.

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <initializer_list>

#include "platform/UserDefaults.h"

class QMenu;
class QVBoxLayout;

namespace tavrinox {

class AppState;
class DesignedPage;

class ObservingPage : public QWidget {
public:
    using StateSignal = void (AppState::*)();

    ~ObservingPage() override;

    AppState& appState() const { return state_; }
    UserDefaults& defaults() const;
    // The page built last.
    QWidget* content() const { return content_; }
    // The page built last as a designed page; null when it is not one.
    DesignedPage* page() const;
    // Builds the page again at once (tests, and the first build).
    void rebuildNow();
    // Asks for a rebuild on the next turn of the event loop.
    void scheduleRebuild();
    int rebuildCount() const { return rebuildCount_; }
    bool isRebuildScheduled() const { return scheduled_; }

    // Menu content that holds rebuilds back while its menu is open.
    std::function<void(QMenu&)> guardedMenu(std::function<void(QMenu&)> fill);
    // Holds rebuilds back while `window` (a dialog of the page) exists.
    void holdRebuildsWhileOpen(QWidget* window);

protected:
    ObservingPage(AppState& state, std::initializer_list<StateSignal> stateSignals, QStringList keys,
                  QWidget* parent = nullptr);
    // The page's whole content, made anew.
    virtual QWidget* build() = 0;

private:
    void release();

    AppState& state_;
    QStringList keys_;
    QVBoxLayout* layout_;
    QWidget* content_ = nullptr;
    int holds_ = 0;
    bool pending_ = false;
    bool scheduled_ = false;
    int rebuildCount_ = 0;
    // Last, so it ends first.
    UserDefaults::Observation observation_;
};

} // namespace tavrinox
