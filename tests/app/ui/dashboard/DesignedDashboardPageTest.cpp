/*
 * Exercises the dashboard page through its widgets, found by object name or title, and compares
 * what the page shows with what the fake services recorded and what the models and stored defaults
 * hold. Actions that should redraw the page run inside changes(), whose result is asserted before
 * the page is read again. Because a redraw can replace the widgets, rows are looked up anew after
 * a change instead of being kept. Work that ends later, such as moving files to the trash, is
 * awaited with eventuallyEqual or waitUntil, while settleEvents gives unwanted late effects the
 * chance to appear.
 */
#include "app/ui/dashboard/DesignedDashboardPage.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>

#include <gtest/gtest.h>

#include "app/capture/flow/CaptureFlowController.h"
#include "app/foundation/models/CaptureActions.h"
#include "app/foundation/models/CaptureFolders.h"
#include "app/foundation/models/CaptureStatusModel.h"
#include "app/foundation/models/LaunchAtLoginModel.h"
#include "app/foundation/shortcuts/ShortcutBindings.h"
#include "app/settings/AppSettings.h"
#include "app/settings/InterfaceTexts.h"
#include "app/ui/components/DesignedAlertSheet.h"
#include "app/ui/components/DesignedCard.h"
#include "app/ui/components/DesignedPage.h"
#include "app/ui/components/DesignedTiles.h"
#include "app/ui/components/TavrinoxSymbolButton.h"
#include "app/ui/dashboard/DashboardCompactActionButton.h"
#include "tests/app/ui/PageTestSupport.h"
#include "tests/support/QtPrinters.h"

namespace tavrinox {
namespace {

using test::inPage;

// Starts a page for each test and adds two lookups by visible title. The titles follow the
// interface language, so after a switch to Korean the Korean title has to be passed. Both lookups
// return null when nothing matches.
class DashboardPage : public test::PageTest<DesignedDashboardPage, AppNavigationSection::dashboard> {
protected:
    void SetUp() override { start(); }
    DesignedToggleRow* toggleRow(const QString& title) const
    {
        // The rows carry no meta-object of their own, so look them up by their C++ type.
        for (QWidget* widget : page->content()->findChildren<QWidget*>()) {
            auto* row = dynamic_cast<DesignedToggleRow*>(widget);
            if (row && row->titleLabel()->text() == title) {
                return row;
            }
        }
        return nullptr;
    }
    DashboardCompactActionButton* captureButton(const QString& title) const
    {
        // Unlike the toggle rows, these buttons can be searched for by their own type, so no cast
        // is needed.
        for (auto* button : page->content()->findChildren<DashboardCompactActionButton*>()) {
            if (button->text() == title) {
                return button;
            }
        }
        return nullptr;
    }
};

TEST_F(DashboardPage, StatusCardShowsOnlyWhileARecoveryIsPending)
{
    EXPECT_EQ(inPage(*page, "dashboardStatusCard"), nullptr);
    ASSERT_TRUE(changes([&] {
        deps->captureStatus.setLastStatus(QStringLiteral("Could not read the log"));
        deps->captureStatus.setPendingRecoveryAction(AppRecoveryAction::revealDebugLog);
    }));
    auto* status = inPage<QWidget>(*page, "dashboardStatusText");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->accessibleName(), QStringLiteral("Could not read the log"));
    auto* button = inPage<TavrinoxSymbolButton>(*page, "dashboardRecoveryButton");
    ASSERT_NE(button, nullptr);
    // Icon and title both follow the kind of recovery. The title is compared through
    // recoveryActionTitle, so a new wording needs no change here.
    EXPECT_EQ(button->systemImage(), QStringLiteral("doc.text.magnifyingglass"));
    EXPECT_EQ(button->text(), recoveryActionTitle(AppRecoveryAction::revealDebugLog, AppLanguage::english));
    test::savePageImages(*page, QStringLiteral("dashboard-status"));

    button->click();
    // The fake revealer records the request instead of opening anything, and it has the log's URL
    // as soon as click() returns.
    EXPECT_EQ(h->fakes.revealer->revealed, QStringList{deps->log.fileURL()});

    // A new status while the card shows is shown at once.
    ASSERT_TRUE(changes([&] { deps->captureStatus.setLastStatus(QStringLiteral("Still failing")); }));
    EXPECT_EQ(inPage<QWidget>(*page, "dashboardStatusText")->accessibleName(), QStringLiteral("Still failing"));

    // Only the action is cleared, with no call that empties the status text: the card hinges on
    // the pending action and not on there being a status.
    ASSERT_TRUE(changes([&] { deps->captureStatus.setPendingRecoveryAction(std::nullopt); }));
    EXPECT_EQ(inPage(*page, "dashboardStatusCard"), nullptr);
}

TEST_F(DashboardPage, SwitchesStoreTheirKeysAndProgramSwitchesShowWhatTheActionLeft)
{
    InMemoryUserDefaults& defaults = *h->fakes.defaults;
    DesignedToggleRow* quick = toggleRow(QStringLiteral("Quick capture"));
    ASSERT_NE(quick, nullptr);
    EXPECT_FALSE(quick->toggle()->isChecked());
    EXPECT_EQ(quick->toggle()->accessibleDescription(), QStringLiteral("Off"));
    ASSERT_TRUE(changes([&] { quick->toggle()->click(); }));
    EXPECT_EQ(defaults.object(QStringLiteral("capture.quickRegionCapture.v1")), QVariant(true));
    // Looked up again because the change may have replaced the row that quick points to.
    EXPECT_TRUE(toggleRow(QStringLiteral("Quick capture"))->toggle()->isChecked());
    EXPECT_EQ(toggleRow(QStringLiteral("Quick capture"))->toggle()->accessibleDescription(), QStringLiteral("On"));

    DesignedToggleRow* annotation = toggleRow(QStringLiteral("Open annotation after capture"));
    // This switch starts on, the opposite of Quick capture, so its click covers storing false as
    // the first one covers storing true.
    EXPECT_TRUE(annotation->toggle()->isChecked());
    ASSERT_TRUE(changes([&] { annotation->toggle()->click(); }));
    EXPECT_EQ(defaults.object(QStringLiteral("export.openAnnotation.v1")), QVariant(false));

    // A refused login item: the switch goes back to what the login model holds, the status tells why.
    h->fakes.loginItem->registerError = QStringLiteral("The desktop refused the autostart entry.");
    ASSERT_TRUE(changes([&] { toggleRow(QStringLiteral("Open at login"))->toggle()->click(); }));
    // Exactly one call: putting the switch back after the refusal must not act like a click and
    // ask the login item for anything more.
    EXPECT_EQ(h->fakes.loginItem->calls, QStringList{QStringLiteral("register")});
    EXPECT_FALSE(deps->launchAtLogin.launchAtLogin());
    EXPECT_FALSE(toggleRow(QStringLiteral("Open at login"))->toggle()->isChecked());
    EXPECT_FALSE(deps->captureStatus.lastStatus().isEmpty());

    // The extra shadow is the stored style; a change made elsewhere shows at once.
    const QStringList keysBefore = defaults.keys();
    ASSERT_TRUE(changes([&] { toggleRow(QStringLiteral("Draw extra shadow"))->toggle()->click(); }));
    EXPECT_TRUE(deps->settings.screenshotStyle().presentationCardEnabled());
    EXPECT_TRUE(toggleRow(QStringLiteral("Draw extra shadow"))->toggle()->isChecked());
    // Goes through the capture actions and not the switch, so the row has to follow the stored
    // style rather than its own last click.
    ASSERT_TRUE(changes([&] { deps->captureActions.setPresentationCardEnabled(false); }));
    EXPECT_FALSE(toggleRow(QStringLiteral("Draw extra shadow"))->toggle()->isChecked());
    // Turning the shadow on and off may add no key but screenshotStyle. A separate key for the
    // shadow would be a second place holding the same setting, and this loop would name it.
    for (const QString& key : defaults.keys()) {
        EXPECT_TRUE(keysBefore.contains(key) || key == QStringLiteral("screenshotStyle")) << key.toStdString();
    }
}

TEST_F(DashboardPage, RegionButtonLogsAndStartsARegionCaptureWhateverTheDefaultMethod)
{
    // A stored default other than region makes the check meaningful: if the button followed the
    // default, the logged action would be "window".
    h->fakes.defaults->setString(QStringLiteral("capture.defaultMethod.v1"), QStringLiteral("window"));
    captureButton(QStringLiteral("Region"))->click();
    const auto entry = h->entry(QStringLiteral("Capture requested"));
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->metadata.value(QStringLiteral("action")), QStringLiteral("region"));
    // The flow ran (and, without displays, failed): the status line moved on from its title.
    EXPECT_NE(deps->captureStatus.lastStatus(), QString());
    deps->captures.beginCaptureSession();

    // The region capture above produced no image, so there is nothing recent to open and the
    // button answers with a hint in the status.
    captureButton(QStringLiteral("Last capture"))->click();
    EXPECT_EQ(deps->captureStatus.lastStatus(), QStringLiteral("No recent capture yet. Start a region capture first."));
}

TEST_F(DashboardPage, FormatRowReadsOnlyExactFormatsAndWarnsForJpg)
{
    // A lambda and not a pointer, because each change of format may rebuild the row.
    auto formatRow = [&] { return inPage<DesignedMenuRow>(*page, "dashboardImageFormatRow"); };
    EXPECT_EQ(formatRow()->menuButton()->text(), QStringLiteral("PNG"));
    EXPECT_EQ(inPage(*page, "dashboardJpgWarning"), nullptr);
    EXPECT_EQ(test::menuTexts(formatRow()), (QStringList{"PNG", "JPG", "WEBP", "PDF"}));
    // The menu marks the format the row shows, and only that one.
    EXPECT_EQ(test::markedMenuEntries(formatRow()), QStringList{"PNG"});

    // A change made on another page shows here at once.
    ASSERT_TRUE(changes([&] { h->fakes.defaults->setString(QStringLiteral("export.format.v1"), QStringLiteral("jpg")); }));
    EXPECT_EQ(formatRow()->menuButton()->text(), QStringLiteral("JPG"));
    EXPECT_NE(inPage(*page, "dashboardJpgWarning"), nullptr);
    EXPECT_EQ(test::markedMenuEntries(formatRow()), QStringList{"JPG"});

    // The stored value has to match exactly. "jpg" was accepted above, but "JPG", though it is the
    // title in the menu, is not a known value, so the row falls back to PNG and the warning goes
    // away.
    ASSERT_TRUE(changes([&] { h->fakes.defaults->setString(QStringLiteral("export.format.v1"), QStringLiteral("JPG")); }));
    EXPECT_EQ(formatRow()->menuButton()->text(), QStringLiteral("PNG"));
    EXPECT_EQ(inPage(*page, "dashboardJpgWarning"), nullptr);
    EXPECT_EQ(test::markedMenuEntries(formatRow()), QStringList{"PNG"});

    // A failing ASSERT inside the lambda leaves only the lambda, which must therefore return void;
    // the outer ASSERT decides whether the test goes on.
    ASSERT_TRUE(changes([&] { ASSERT_TRUE(test::chooseMenuEntry(formatRow(), QStringLiteral("WEBP"))); }));
    // The menu entry reads WEBP, but the lower-case value is stored, in the same form as the "jpg"
    // that was read above.
    EXPECT_EQ(h->fakes.defaults->stringForKey(QStringLiteral("export.format.v1")), QStringLiteral("webp"));
    EXPECT_EQ(formatRow()->menuButton()->text(), QStringLiteral("WEBP"));
    EXPECT_EQ(test::markedMenuEntries(formatRow()), QStringList{"WEBP"});
}

TEST_F(DashboardPage, CleanupAsksFirstAndMovesOnlyAfterConfirmation)
{
    // One own capture older than any period, and an unrelated file.
    QDir().mkpath(deps->captureFolders.saveDirectory());
    const QString old = deps->captureFolders.saveDirectory() + QStringLiteral("/Tavrinox_20200101_101010.png");
    const QString other = deps->captureFolders.saveDirectory() + QStringLiteral("/holiday.png");
    // Both files get the same content and the same age, so only the name can be what spares
    // holiday.png.
    for (const QString& path : {old, other}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        file.flush();  // the write must not touch the time set below
        ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2020, 1, 1), QTime(10, 10)), QFileDevice::FileModificationTime));
    }
    auto cleanupRow = [&] { return inPage<DesignedMenuRow>(*page, "dashboardCleanupRow"); };
    EXPECT_EQ(cleanupRow()->menuButton()->text(), QStringLiteral("Choose…"));
    EXPECT_EQ(test::menuTexts(cleanupRow()), (QStringList{"7 days", "1 month", "6 months", "1 year"}));
    EXPECT_EQ(test::markedMenuEntries(cleanupRow()), QStringList{});

    ASSERT_TRUE(test::chooseMenuEntry(cleanupRow(), QStringLiteral("1 month")));
    // The chosen period is held on the page while the sheet is open. Each way out, whether Cancel,
    // reject() or Move, has to clear it, or a later confirmation could start from a stale choice.
    EXPECT_EQ(page->pendingCleanupPeriod(), CaptureCleanupPeriod::oneMonth);
    DesignedAlertSheet* box = page->cleanupConfirmation();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->title(), QStringLiteral("Move old captures to Trash?"));
    EXPECT_EQ(box->message(),
              QStringLiteral("Images and PDFs older than 1 month in the save folder will be moved to Trash."));
    box->findChild<QAbstractButton*>(QStringLiteral("dashboardCleanupCancel"))->click();
    EXPECT_EQ(page->pendingCleanupPeriod(), std::nullopt);
    // Lets queued work run before the trash is checked, so that a move started by mistake would be
    // seen and not missed.
    test::settleEvents();
    EXPECT_TRUE(h->fakes.trash->trashed().isEmpty());

    // Escape dismisses like Cancel.
    ASSERT_TRUE(test::chooseMenuEntry(cleanupRow(), QStringLiteral("7 days")));
    ASSERT_NE(page->cleanupConfirmation(), nullptr);
    // Calls reject() directly, so no key event has to reach the sheet.
    page->cleanupConfirmation()->reject();
    EXPECT_EQ(page->pendingCleanupPeriod(), std::nullopt);

    ASSERT_TRUE(test::chooseMenuEntry(cleanupRow(), QStringLiteral("1 year")));
    page->cleanupConfirmation()->findChild<QAbstractButton*>(QStringLiteral("dashboardCleanupMove"))->click();
    // The pending period is cleared at once, whereas the move itself ends later; that is why the
    // trash and the status are awaited below.
    EXPECT_EQ(page->pendingCleanupPeriod(), std::nullopt);
    // The list must equal the one old capture, which also proves that holiday.png stayed where it
    // was.
    EXPECT_TRUE(test::eventuallyEqual([&] { return h->fakes.trash->trashed(); }, QStringList{old}));
    EXPECT_TRUE(test::eventuallyEqual([&] { return deps->captureStatus.lastStatus(); },
                                      QStringLiteral("Moved 1 old captures to Trash")));
    // The row never shows a chosen period.
    EXPECT_TRUE(test::waitUntil([&] { return cleanupRow() != nullptr; }));
    EXPECT_EQ(cleanupRow()->menuButton()->text(), QStringLiteral("Choose…"));
    // Cancelled periods leave no mark; the one moved is marked.
    EXPECT_EQ(test::markedMenuEntries(cleanupRow()), QStringList{"1 year"});
}

// The page can close (the main window with it) while its confirmation is open: the box, a child
// of the page, goes with it and neither its end nor anything after reaches the page.
TEST_F(DashboardPage, ClosingWhileTheCleanupConfirmationIsOpenEndsCleanly)
{
    auto cleanupRow = [&] { return inPage<DesignedMenuRow>(*page, "dashboardCleanupRow"); };
    ASSERT_TRUE(test::chooseMenuEntry(cleanupRow(), QStringLiteral("1 month")));
    // A QPointer turns null when its object is destroyed, which a plain pointer could not show
    // after the page is gone.
    QPointer<DesignedAlertSheet> box = page->cleanupConfirmation();
    ASSERT_NE(box, nullptr);
    page.reset();
    EXPECT_TRUE(box.isNull());
    // Runs whatever was still queued while the page no longer exists, so a late callback would
    // strike here, inside this test.
    test::settleEvents();
    EXPECT_TRUE(h->fakes.trash->trashed().isEmpty());
}

TEST_F(DashboardPage, CollapsingTheCardIsStored)
{
    auto* card = inPage<DesignedDisclosureCard>(*page, "dashboardAdvancedSettings");
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->isExpanded());
    ASSERT_TRUE(changes([&] { card->headerButton()->click(); }));
    EXPECT_EQ(h->fakes.defaults->object(QStringLiteral("ui.dashboard.advancedExpanded.v2")), QVariant(false));
    // Read from a fresh lookup: if the redraw built a new card, that card has to start from the
    // stored false and not from expanded.
    EXPECT_FALSE(inPage<DesignedDisclosureCard>(*page, "dashboardAdvancedSettings")->isExpanded());
}

TEST_F(DashboardPage, ShortcutOverviewListsSevenActionsAndFollowsChanges)
{
    // Rows are numbered from 0, so 0 to 6 must exist and 7 must not, which pins the count at
    // seven.
    for (int i = 0; i < 7; ++i) {
        EXPECT_NE(inPage(*page, QStringLiteral("dashboardShortcutRow%1").arg(i)), nullptr) << i;
    }
    EXPECT_EQ(inPage(*page, QStringLiteral("dashboardShortcutRow7")), nullptr);
    EXPECT_EQ(inPage(*page, "dashboardShortcutRow0")->accessibleName(), QStringLiteral("Default capture, Ctrl+Super+S"));
    // An action without a shortcut shows the prompt in place of the keys. The title is taken from
    // the same texts as the page, so only the suffix is fixed here.
    EXPECT_EQ(inPage(*page, "dashboardShortcutRow6")->accessibleName(),
              title(CaptureAction::openRecentCapture, deps->texts.strings()) + QStringLiteral(", Set shortcut"));

    // Keeps the key code of the default and changes only label and modifiers. The row prints the
    // label, with option shown as Alt, hence Ctrl+Alt+X.
    const Shortcut changed(Shortcut::defaultWindowCapture.keyCode, QStringLiteral("X"),
                           ShortcutModifiers::control | ShortcutModifiers::option);
    ASSERT_TRUE(changes([&] { deps->shortcuts.update(QStringLiteral("window"), changed); }));
    EXPECT_EQ(inPage(*page, "dashboardShortcutRow1")->accessibleName(), QStringLiteral("Window, Ctrl+Alt+X"));

    // Edit shortcuts selects the Shortcuts section once; pressed again it writes nothing.
    int writes = 0;
    // Counts writes to this one key, as the comparison adds 1 when it is true and 0 otherwise. The
    // callback refers to the local counter, so the observation must not outlive it.
    UserDefaults::Observation observation = h->fakes.defaults->observe([&](const QString& key) {
        writes += key == QStringLiteral("selectedNavigationSection");
    });
    inPage<QAbstractButton>(*page, "dashboardEditShortcuts")->click();
    inPage<QAbstractButton>(*page, "dashboardEditShortcuts")->click();
    observation.reset();
    EXPECT_EQ(h->fakes.defaults->stringForKey(QStringLiteral("selectedNavigationSection")), QStringLiteral("shortcuts"));
    EXPECT_EQ(writes, 1);
}

TEST_F(DashboardPage, SaveLocationIsTheFolderCapturesGoTo)
{
    auto name = [&] { return inPage<QLabel>(*page, "dashboardSaveFolderName")->text(); };
    EXPECT_EQ(name(), QFileInfo(deps->captureFolders.saveDirectory()).fileName());
    ASSERT_TRUE(changes([&] {
        h->fakes.defaults->setString(QStringLiteral("export.savePreset.v1"), QStringLiteral("downloads"));
    }));
    EXPECT_EQ(name(), QStringLiteral("Downloads"));
    // The home folder is shortened to a tilde in the path, while the name above is only the last
    // part of it.
    EXPECT_EQ(inPage<QWidget>(*page, "dashboardSaveFolderPath")->accessibleName(), QStringLiteral("~/Downloads"));

    // Open opens the folder the name shows, for the save folder and for another preset alike.
    const QString downloadsFolder = *deps->captureFolders.userFolders()->downloads;
    // Both folders have to exist first, because opening a missing one brings up a sheet instead of
    // reaching the folder opener.
    for (const QString& folder : {downloadsFolder, deps->captureFolders.saveDirectory()}) {
        ASSERT_TRUE(QDir().mkpath(folder));
    }
    inPage<QAbstractButton>(*page, "dashboardOpenSaveFolder")->click();
    ASSERT_EQ(h->fakes.folderOpener->opened.size(), 1);
    // Compares only the folder's name, to match what the page displays.
    EXPECT_EQ(QFileInfo(h->fakes.folderOpener->opened.constFirst()).fileName(), QStringLiteral("Downloads"));
    ASSERT_TRUE(changes([&] {
        h->fakes.defaults->setString(QStringLiteral("export.savePreset.v1"), QStringLiteral("local"));
    }));
    inPage<QAbstractButton>(*page, "dashboardOpenSaveFolder")->click();
    // The opener keeps its earlier entries, so the second request is the last one in the list.
    EXPECT_EQ(h->fakes.folderOpener->opened.constLast(), deps->captureFolders.saveDirectory());
    test::savePageImages(*page, QStringLiteral("dashboard"));
}

// Open on a folder that does not exist (a Downloads folder never made) says so and offers to
// create it or to choose another; nothing is reported as a failure and nothing is opened first.
TEST_F(DashboardPage, OpeningAMissingFolderOffersToCreateItOrChooseAnother)
{
    const QString downloads = *deps->captureFolders.userFolders()->downloads;
    // The whole test rests on this folder being absent; if it existed, Open would go straight to
    // the opener and no sheet would appear.
    ASSERT_FALSE(QFileInfo::exists(downloads));
    ASSERT_TRUE(changes([&] {
        h->fakes.defaults->setString(QStringLiteral("export.savePreset.v1"), QStringLiteral("downloads"));
    }));
    // Returns the sheet, or null when none came up. The sheet is there as soon as click() returns,
    // so opening it does not block the test.
    auto open = [&] {
        inPage<QAbstractButton>(*page, "dashboardOpenSaveFolder")->click();
        return page->findChild<DesignedAlertSheet*>(QStringLiteral("missingFolderSheet"));
    };
    // Settles after the click so that the sheet's end and the work it starts are finished before
    // the test looks again. Otherwise the next open() might find the old sheet by its name.
    auto answer = [&](DesignedAlertSheet* sheet, const char* button) {
        sheet->findChild<QAbstractButton*>(QString::fromLatin1(button))->click();
        test::settleEvents();
    };

    DesignedAlertSheet* sheet = open();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->title(), QStringLiteral("Folder not found"));
    EXPECT_EQ(sheet->message(), QStringLiteral("~/Downloads does not exist, so it cannot be opened. Create it, or "
                                               "choose another folder for your captures."));
    EXPECT_TRUE(h->fakes.folderOpener->opened.isEmpty());
    EXPECT_EQ(deps->captureStatus.pendingRecoveryAction(), std::nullopt);
    answer(sheet, "missingFolderCancel");
    EXPECT_FALSE(QFileInfo::exists(downloads));
    EXPECT_TRUE(h->fakes.folderOpener->opened.isEmpty());

    // Create makes the folder, private to the user, and opens it.
    answer(open(), "missingFolderCreate");
    EXPECT_TRUE(QFileInfo(downloads).isDir());
    // In Qt's permission flags each hexadecimal digit is one class of users, and 0x0077 covers
    // group and others. Flags of 0x7700 give 0 and pass; 0x7755, readable by all, give 0x0055 and
    // fail.
    EXPECT_EQ(QFile::permissions(downloads) & 0x0077, QFileDevice::Permissions());
    EXPECT_EQ(h->fakes.folderOpener->opened, QStringList{downloads});
    EXPECT_EQ(deps->captureStatus.lastStatus(), QStringLiteral("Opened ~/Downloads"));

    // Choose another: the chosen folder becomes the save folder and captures go there.
    ASSERT_TRUE(QDir(downloads).removeRecursively());
    const QString chosen = h->dir.path() + QStringLiteral("/elsewhere");
    ASSERT_TRUE(QDir().mkpath(chosen));
    // Has to be set before the button is pressed, because the fake picker answers from it.
    h->fakes.picker->answer = chosen;
    ASSERT_TRUE(changes([&] { answer(open(), "missingFolderChooseAnother"); }));
    EXPECT_EQ(deps->captureFolders.saveDirectory(), chosen);
    // Choosing a folder also moves the preset from downloads to local; the name shown follows the
    // preset, so it would otherwise stay at Downloads.
    EXPECT_EQ(h->fakes.defaults->stringForKey(QStringLiteral("export.savePreset.v1")), QStringLiteral("local"));
    EXPECT_EQ(inPage<QLabel>(*page, "dashboardSaveFolderName")->text(), QStringLiteral("elsewhere"));
}

TEST_F(DashboardPage, LanguageChangeRedrawsEveryTextAndKeepsTheScrollPosition)
{
    auto* scroll = static_cast<DesignedPage*>(page->content());
    // A scroll bar clamps to its range, so the page has to be at least this much taller than its
    // view for the position to hold.
    scroll->verticalScrollBar()->setValue(200);
    ASSERT_TRUE(changes([&] { deps->settings.setLanguage(AppLanguage::korean); }));
    // Fetched again because the redraw may have replaced the content that scroll points to.
    auto* korean = static_cast<DesignedPage*>(page->content());
    EXPECT_EQ(korean->titleLabel()->text(), QStringLiteral("홈"));
    EXPECT_EQ(toggleRow(QStringLiteral("빠른 캡처"))->toggle()->accessibleDescription(), QStringLiteral("꺼짐"));
    // A newly filled page may not have its full scroll range yet, so the position is awaited and
    // not read once.
    EXPECT_TRUE(test::eventuallyEqual([&] { return korean->verticalScrollBar()->value(); }, 200));
    test::savePageImages(*page, QStringLiteral("dashboard-korean"));
}

} // namespace
} // namespace tavrinox
