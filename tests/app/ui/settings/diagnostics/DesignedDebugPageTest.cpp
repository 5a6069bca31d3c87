#include "app/ui/settings/diagnostics/DesignedDebugPage.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QLabel>

#include <gtest/gtest.h>

#include "app/foundation/program/MainWindowComposition.h"
#include "app/ui/components/ComponentSupport.h"
#include "app/ui/components/DesignedPage.h"
#include "app/ui/components/DesignedRows.h"
#include "app/ui/components/DesignedTiles.h"
#include "tests/app/foundation/state/AppStateHarness.h"
#include "tests/support/Eventually.h"
#include "tests/support/QtPrinters.h"

namespace tavrinox {
namespace {

UserDefaults::Values initial(bool debug, const char* language = "english")
{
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

// The page as the main window builds it, over the whole program.
std::unique_ptr<DesignedDebugPage> debugPage(AppState& state)
{
    return std::make_unique<DesignedDebugPage>(state.settings(),
                                               DebugPageSources{.log = state.debugLogStore(),
                                                                .permissions = state.permissionStatusController(),
                                                                .status = state.captureStatus(),
                                                                .folders = state.captureFolders(),
                                                                .actions = state.supportActions()});
}

void settle(DesignedDebugPage& page)
{
    ASSERT_TRUE(test::waitUntil([&] { return !page.isRebuildScheduled(); }));
}

QString infoDetail(const DesignedDebugPage& page, const QString& title)
{
    for (DesignedInfoRow* row : all<DesignedInfoRow>(page.page())) {
        if (row->titleLabel()->text() == title) {
            return row->detailLabel()->text();
        }
    }
    return QStringLiteral("<no row>");
}

TEST(DesignedDebugPage, SwitchingDebugModeOnShowsTheLogAndTilesAndOffHidesThem)
{
    test::AppStateHarness h(initial(false));
    AppState& state = h.build();
    const auto owned = debugPage(state);
    DesignedDebugPage& page = *owned;
    EXPECT_EQ(all<DesignedInfoRow>(page.page()).size(), 5);
    EXPECT_NE(page.page()->findChild<QWidget*>("loggingOffCard"), nullptr);
    EXPECT_TRUE(page.page()->findChildren<DesignedActionTile*>().isEmpty());
    EXPECT_EQ(page.page()->findChild<QLabel*>("recentLogsText"), nullptr);

    page.page()->findChild<QAbstractButton*>("enableDebugMode")->click();
    EXPECT_TRUE(h.fakes.defaults->boolForKey("debug.mode.enabled.v1"));
    settle(page);
    EXPECT_EQ(page.page()->findChildren<DesignedActionTile*>().size(), 4);
    auto* logs = page.page()->findChild<QLabel*>("recentLogsText");
    ASSERT_NE(logs, nullptr);
    EXPECT_TRUE(logs->text().section('\n', 0, 0).contains("Debug mode enabled"));
    EXPECT_EQ(page.page()->findChild<QWidget*>("loggingOffCard"), nullptr);

    // Clear Logs empties the list and the files; the rebuilt page holds only the new entry.
    page.page()->findChild<QAbstractButton*>("clearDebugLogs")->click();
    settle(page);
    EXPECT_TRUE(page.page()->findChild<QLabel*>("recentLogsText")->text().startsWith(
        state.debugLogStore().recentLogsText().section('\n', 0, 0)));
    EXPECT_TRUE(state.debugLogStore().recentLogsText().section('\n', 0, 0).contains("Debug log cleared"));

    page.page()->findChild<QAbstractButton*>("debugModeSwitch")->click();
    EXPECT_FALSE(h.fakes.defaults->boolForKey("debug.mode.enabled.v1"));
    settle(page);
    EXPECT_TRUE(page.page()->findChildren<DesignedActionTile*>().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(state.debugLogStore().fileURL()));
}

TEST(DesignedDebugPage, RowsShowTheLogPathToTheUserAndThePermissionAfterARefresh)
{
    test::AppStateHarness h(initial(true));
    h.fakes.access->granted = false;
    AppState& state = h.build();
    state.refreshPermissionSnapshot();
    const auto owned = debugPage(state);
    DesignedDebugPage& page = *owned;
    settle(page);

    // The user of this computer reads where the log is; only the copied report is redacted.
    EXPECT_EQ(infoDetail(page, "Log file"), state.debugLogStore().fileURL());
    EXPECT_EQ(DesignedDebugPage::displayedLogFilePath("/home/ana/.local/state/Tavrinox/debug.log", "/home/ana/"),
              "~/.local/state/Tavrinox/debug.log");
    EXPECT_EQ(infoDetail(page, "Data path"), QFileInfo(state.saveDirectory()).fileName());
    EXPECT_EQ(infoDetail(page, "Runtime mode"), "Release");
    EXPECT_EQ(infoDetail(page, "Screen capture"), "Needs setup");

    h.fakes.access->granted = true;
    page.page()->findChild<QAbstractButton*>("refreshDiagnostics")->click();
    settle(page);
    EXPECT_EQ(infoDetail(page, "Screen capture"), "Allowed");

    page.page()->findChild<QAbstractButton*>("copyDebugReport")->click();
    const QString report = QString::fromUtf8(h.fakes.pasteboard->contents.value(Pasteboard::textType()));
    EXPECT_TRUE(report.contains("logFile: <redacted-path>/debug.log"));
    EXPECT_FALSE(report.contains(state.debugLogStore().logFolder()));

    page.page()->findChild<QAbstractButton*>("revealDebugLog")->click();
    EXPECT_EQ(h.fakes.revealer->revealed, QStringList{state.debugLogStore().fileURL()});
}

TEST(DesignedDebugPage, JapaneseTitlesKeepTheReleaseWord)
{
    test::AppStateHarness h(initial(false, "japanese"));
    AppState& state = h.build();
    const auto owned = debugPage(state);
    DesignedDebugPage& page = *owned;
    EXPECT_EQ(page.page()->titleLabel()->text(), "診断");
    EXPECT_EQ(page.page()->subtitleLabel()->text(), "診断");
    EXPECT_EQ(infoDetail(page, "実行モード"), "Release");
    // English last: the interface language also sets the process locale for later tests.
    state.setLanguage(AppLanguage::english);
    settle(page);
    EXPECT_EQ(page.page()->titleLabel()->text(), "Diagnostics");
}

} // namespace
} // namespace tavrinox
