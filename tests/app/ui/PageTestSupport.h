#pragma once

// Small helpers for driving the main-window pages offscreen: one page shown over the program's
// objects, finding a control of the current build by name, choosing a menu entry of a menu row,
// and saving a look at a page.

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QString>
#include <QWidget>

#include "app/foundation/AppAppearance.h"
#include "app/foundation/design/MainWindowAppearanceBridge.h"
#include "app/ui/components/ComponentSupport.h"
#include "app/ui/components/DesignedRows.h"
#include "app/ui/components/ObservingPage.h"
#include "app/ui/mainwindow/DetailPageFactory.h"
#include "tests/support/Eventually.h"
#include "tests/support/PageDependenciesFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace tavrinox::test {

// The named widget of the page's current build (the previous build may still await deletion).
template <typename T = QWidget>
T* inPage(const ObservingPage& page, const QString& name)
{
    return page.content() ? page.content()->findChild<T*>(name) : nullptr;
}

inline QStringList menuTexts(DesignedMenuRow* row)
{
    QMenu menu;
    row->menuButton()->fillMenu(menu);
    QStringList texts;
    for (QAction* action : menu.actions()) {
        texts.append(action->text());
    }
    return texts;
}

// The entries of the row's menu that carry a check mark, as a click would show them.
inline QStringList markedMenuEntries(DesignedMenuRow* row)
{
    QMenu menu;
    row->menuButton()->fillMenu(menu);
    QStringList texts;
    for (QAction* action : menu.actions()) {
        if (action->isCheckable() && action->isChecked()) {
            texts.append(action->text());
        }
    }
    return texts;
}

// Fills the row's menu as a click would and triggers the entry labelled `text`; false without one.
inline bool chooseMenuEntry(DesignedMenuRow* row, const QString& text)
{
    QMenu menu;
    row->menuButton()->fillMenu(menu);
    for (QAction* action : menu.actions()) {
        if (action->text() == text) {
            action->trigger();
            return true;
        }
    }
    return false;
}

// Runs the events a change posted (rebuilds, layouts, deferred deletions).
inline void settleEvents()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
    }
}

// Waits for the rebuild that a change asked for (the page rebuilds on the next event-loop turn).
inline bool settled(const ObservingPage& page, int rebuildsBefore)
{
    return waitUntil([&] { return page.rebuildCount() > rebuildsBefore; });
}

// Makes the change and waits for the rebuild it asks for.
template <typename Change>
bool rebuildsAfter(const ObservingPage& page, Change&& change)
{
    const int before = page.rebuildCount();
    change();
    return settled(page, before);
}

// TAVRINOX_PAGE_IMAGES=<folder> saves `<name>-light.png` and `<name>-dark.png` of the page
// there, tall enough to show all of it, to look at.
inline void savePageImages(ObservingPage& page, const QString& name, int height = 1800)
{
    const QString folder = qEnvironmentVariable("TAVRINOX_PAGE_IMAGES");
    if (folder.isEmpty()) {
        return;
    }
    const QSize size = page.size();
    page.resize(471, height);
    for (AppAppearance appearance : {AppAppearance::light, AppAppearance::dark}) {
        MainWindowAppearanceBridge::apply(appearance, &page);
        page.rebuildNow();
        for (int i = 0; i < 10; ++i) {
            QApplication::processEvents();
        }
        page.grab().save(folder + QLatin1Char('/') + name
                         + (appearance == AppAppearance::dark ? QStringLiteral("-dark.png") : QStringLiteral("-light.png")));
    }
    MainWindowAppearanceBridge::apply(AppAppearance::system, &page);
    page.resize(size);
}

// The page of `section` over the program's objects, built as the main window builds it and shown
// at the page column's size.
template <typename Page, AppNavigationSection section>
class PageTest : public ::testing::Test {
protected:
    void start(UserDefaults::Values values = {})
    {
        h = std::make_unique<PageDependenciesFixture>(std::move(values));
        deps = &h->build().pages;
        page.reset(&dynamic_cast<Page&>(*makeDetailPage(section, *deps)));
        page->resize(471, 700);
        page->show();
    }
    void TearDown() override
    {
        page.reset();
        settleEvents();
    }
    bool changes(const std::function<void()>& change) { return rebuildsAfter(*page, change); }

    std::unique_ptr<PageDependenciesFixture> h;
    DetailPageDependencies* deps = nullptr;
    std::unique_ptr<Page> page;
};

} // namespace tavrinox::test
