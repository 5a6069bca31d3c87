/*
 * Clicks through the diagnostics page and checks what it then shows and what reached the fakes
 * behind it. Each test fills a DiagnosticsFixture with stored defaults and builds the page over
 * the fixture's objects, so the fixture is declared first and outlives the page. A click can
 * change the store at once while the widgets follow in a scheduled rebuild, so tests settle the
 * page before they look at the result. Widgets are then looked up again by name or title, since a
 * rebuild may have replaced them.
 */
#include "app/ui/settings/diagnostics/DesignedDebugPage.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QLabel>

#include <gtest/gtest.h>

#include "app/ui/components/ComponentSupport.h"
#include "app/ui/components/DesignedPage.h"
#include "app/ui/components/DesignedRows.h"
#include "app/ui/components/DesignedTiles.h"
#include "tests/support/DiagnosticsFixture.h"
#include "tests/support/Eventually.h"
#include "tests/support/QtPrinters.h"

namespace tavrinox {
namespace {

UserDefaults::Values initial(bool debug, const char* language = "english")
{
    // The language is given as its stored raw value, and rows are later found by translated title,
    // so it decides which titles infoDetail can match.
    return {{QStringLiteral("general.language.v1"), QString::fromLatin1(language)},
            {QStringLiteral("debug.mode.enabled.v1"), debug}};
}

// Widgets of a class without its own meta-object (findChildren would match every widget).
template <typename T>
QList<T*> all(const QWidget* root)
{
    QList<T*> found;
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if (auto* typed = dynamic_cast<T*>(widget)) {
            found.append(typed);
        }
    }
    return found;
}

// The page as the main window builds it, over the objects it is handed.
std::unique_ptr<DesignedDebugPage> debugPage(test::DiagnosticsFixture& f)
{
    // C++ wants designated initializers in declaration order, so a new source goes in at the place
    // where DebugPageSources declares it.
    return std::make_unique<DesignedDebugPage>(f.settings, DebugPageSources{.log = f.log,
                                                                           .permissions = f.permissions,
                                                                           .status = f.status,
                                                                           .folders = f.folders,
                                                                           .actions = f.actions});
}

void settle(DesignedDebugPage& page)
{
    // ASSERT leaves only this helper: after a timeout the failure is recorded and the calling test
    // goes on with the old widgets.
    ASSERT_TRUE(test::waitUntil([&] { return !page.isRebuildScheduled(); }));
}

QString infoDetail(const DesignedDebugPage& page, const QString& title)
{
    for (DesignedInfoRow* row : all<DesignedInfoRow>(page.page())) {
        if (row->titleLabel()->text() == title) {
            return row->detailLabel()->text();
        }
    }
    // A marker instead of an empty string, so a missing row cannot be mistaken for a row whose
    // detail is empty.
    return QStringLiteral("<no row>");
}

TEST(DesignedDebugPage, SwitchingDebugModeOnShowsTheLogAndTilesAndOffHidesThem)
{
    test::DiagnosticsFixture f(initial(false));
    const auto owned = debugPage(f);
    DesignedDebugPage& page = *owned;
    EXPECT_EQ(all<DesignedInfoRow>(page.page()).size(), 5);
    EXPECT_NE(page.page()->findChild<QWidget*>("loggingOffCard"), nullptr);
    EXPECT_TRUE(page.page()->findChildren<DesignedActionTile*>().isEmpty());
    EXPECT_EQ(page.page()->findChild<QLabel*>("recentLogsText"), nullptr);

    // The stored flag is checked before settling because it changes within the click; the tiles
    // and the log text need the rebuild.
    page.page()->findChild<QAbstractButton*>("enableDebugMode")->click();
    EXPECT_TRUE(f.fakes.defaults->boolForKey("debug.mode.enabled.v1"));
    settle(page);
    EXPECT_EQ(page.page()->findChildren<DesignedActionTile*>().size(), 4);
    auto* logs = page.page()->findChild<QLabel*>("recentLogsText");
    ASSERT_NE(logs, nullptr);
    // The newest entry comes first, and section('\n', 0, 0) cuts out that line: "b\na" gives "b".
    EXPECT_TRUE(logs->text().section('\n', 0, 0).contains("Debug mode enabled"));
    EXPECT_EQ(page.page()->findChild<QWidget*>("loggingOffCard"), nullptr);

    // Clear Logs empties the list and the files; the rebuilt page holds only the new entry.
    page.page()->findChild<QAbstractButton*>("clearDebugLogs")->click();
    settle(page);
    EXPECT_TRUE(page.page()->findChild<QLabel*>("recentLogsText")->text().startsWith(
        f.log.recentLogsText().section('\n', 0, 0)));
    EXPECT_TRUE(f.log.recentLogsText().section('\n', 0, 0).contains("Debug log cleared"));

    page.page()->findChild<QAbstractButton*>("debugModeSwitch")->click();
    EXPECT_FALSE(f.fakes.defaults->boolForKey("debug.mode.enabled.v1"));
    settle(page);
    EXPECT_TRUE(page.page()->findChildren<DesignedActionTile*>().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(f.log.fileURL()));
}

TEST(DesignedDebugPage, RowsShowTheLogPathToTheUserAndThePermissionAfterARefresh)
{
    test::DiagnosticsFixture f(initial(true));
    // The fake is changed before the snapshot is refreshed, and both before the page is built, so
    // the first build already shows the denied state.
    f.fakes.access->granted = false;
    f.permissions.refreshPermissionSnapshot();
    const auto owned = debugPage(f);
    DesignedDebugPage& page = *owned;
    settle(page);

    // The user of this computer reads where the log is; only the copied report is redacted.
    EXPECT_EQ(infoDetail(page, "Log file"), f.log.fileURL());
    // The home folder ends in a slash here, yet the result keeps exactly one slash after the
    // tilde.
    EXPECT_EQ(DesignedDebugPage::displayedLogFilePath("/home/ana/.local/state/Tavrinox/debug.log", "/home/ana/"),
              "~/.local/state/Tavrinox/debug.log");
    EXPECT_EQ(infoDetail(page, "Data path"), QFileInfo(f.folders.saveDirectory()).fileName());
    EXPECT_EQ(infoDetail(page, "Runtime mode"), "Release");
    EXPECT_EQ(infoDetail(page, "Screen capture"), "Needs setup");

    f.fakes.access->granted = true;
    page.page()->findChild<QAbstractButton*>("refreshDiagnostics")->click();
    settle(page);
    EXPECT_EQ(infoDetail(page, "Screen capture"), "Allowed");

    page.page()->findChild<QAbstractButton*>("copyDebugReport")->click();
    const QString report = QString::fromUtf8(f.fakes.pasteboard->contents.value(Pasteboard::textType()));
    EXPECT_TRUE(report.contains("logFile: <redacted-path>/debug.log"));
    // Searches the whole report, so the folder may not slip in through another line either.
    EXPECT_FALSE(report.contains(f.log.logFolder()));

    page.page()->findChild<QAbstractButton*>("revealDebugLog")->click();
    EXPECT_EQ(f.fakes.revealer->revealed, QStringList{f.log.fileURL()});
}

TEST(DesignedDebugPage, JapaneseTitlesKeepTheReleaseWord)
{
    test::DiagnosticsFixture f(initial(false, "japanese"));
    const auto owned = debugPage(f);
    DesignedDebugPage& page = *owned;
    EXPECT_EQ(page.page()->titleLabel()->text(), "診断");
    EXPECT_EQ(page.page()->subtitleLabel()->text(), "診断");
    EXPECT_EQ(infoDetail(page, "実行モード"), "Release");
    // The page shares these settings with the fixture, so a change made outside it has to bring
    // the new titles.
    f.settings.setLanguage(AppLanguage::english);
    settle(page);
    EXPECT_EQ(page.page()->titleLabel()->text(), "Diagnostics");
}

} // namespace
} // namespace tavrinox
