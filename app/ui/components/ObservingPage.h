#pragma once

// The host of a main-window page that is drawn from the user's settings and the controllers it
// drives: it builds the page once and again whenever a signal it observes fires (a setting's
// change signal, a controller's), so a change made anywhere (tray menu, hot key, another page)
// shows at once. Rebuilds
// are coalesced, keep the scroll position and the focused control (a text field also its cursor),
// and wait while a menu or a modal window of the page is open, so no control is deleted under its
// own handler.

#include <QPointer>
#include <QWidget>

#include <functional>

#include "app/foundation/localization/AppStrings.h"

class QMenu;
class QVBoxLayout;

namespace tavrinox {

class AppSettings;
class DesignedPage;

class ObservingPage : public QWidget {
public:
    ~ObservingPage() override;

    AppSettings& settings() const { return settings_; }
    // The interface texts in the language setting's language.
    AppStrings strings() const;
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
    // Rebuilds whenever the language changes; more with rebuildOn.
    explicit ObservingPage(AppSettings& settings, QWidget* parent = nullptr);
    // Rebuilds whenever `signal` of `sender` fires.
    template <typename Sender, typename Signal>
    void rebuildOn(const Sender* sender, Signal signal)
    {
        connect(sender, signal, this, &ObservingPage::scheduleRebuild);
    }
    // The page's whole content, made anew.
    virtual QWidget* build() = 0;

private:
    void release();

    AppSettings& settings_;
    // Context of the connections that end a hold: a held window may be a child of this page, which
    // QWidget's destructor deletes after this page's own part is gone; this member goes first and
    // takes those connections with it.
    QObject holdContext_;
    QVBoxLayout* layout_;
    QWidget* content_ = nullptr;
    int holds_ = 0;
    bool pending_ = false;
    bool scheduled_ = false;
    int rebuildCount_ = 0;
};

} // namespace tavrinox
