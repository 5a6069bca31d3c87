// The Permissions page: each row's badge and button for its state, what the buttons call, and
// that the page follows the program's state without being rebuilt by its host.

#include "app/ui/settings/DesignedPermissionsPage.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLabel>

#include <gtest/gtest.h>

#include "app/foundation/models/CaptureFolders.h"
#include "app/permissions/PermissionStatusController.h"
#include "app/settings/AppSettings.h"
#include "app/foundation/design/TavrinoxFont.h"
#include "app/ui/components/ComponentSupport.h"
#include "app/ui/components/LineLimitedText.h"
#include "tests/support/PageDependenciesFixture.h"
#include "tests/support/AwaitTask.h"
#include "tests/support/Eventually.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempDir.h"

namespace tavrinox {
namespace {

using Status = NotificationAuthorizationStatus;
using Page = DesignedPermissionsPage;

// Works on the page's static functions with raw numbers, so no page is built. The look and the
// action come from two separate functions that must agree: "Open Settings" has to go with
// openSettings, or the button would do something other than it says. A value outside 0 to 4, here
// 7, is treated like 0.
TEST(DesignedPermissionsPage, NotificationRowByStatus)
{
    struct Case {
        int raw;
        bool ready;
        const char* status;
        const char* symbol;
        const char* button;
        const char* buttonSymbol;
        Page::NotificationButtonAction action;
    };
    const Case cases[] = {
        {0, false, "Optional", "info.circle.fill", "Request notification access", "arrow.up.right",
         Page::NotificationButtonAction::requestAccess},
        {1, false, "Optional", "info.circle.fill", "Open Settings", "arrow.up.right",
         Page::NotificationButtonAction::openSettings},
        {2, true, "Allowed", "checkmark.circle.fill", "Recheck", "arrow.clockwise",
         Page::NotificationButtonAction::requestAccess},
        {3, true, "Allowed", "checkmark.circle.fill", "Recheck", "arrow.clockwise",
         Page::NotificationButtonAction::requestAccess},
        {4, true, "Allowed", "checkmark.circle.fill", "Recheck", "arrow.clockwise",
         Page::NotificationButtonAction::requestAccess},
        {7, false, "Optional", "info.circle.fill", "Request notification access", "arrow.up.right",
         Page::NotificationButtonAction::requestAccess},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        const auto status = static_cast<Status>(c.raw);
        const PermissionRowLook look = Page::notificationsLook(status, AppLanguage::english);
        EXPECT_EQ(look.ready, c.ready);
        EXPECT_EQ(look.statusText, c.status);
        EXPECT_EQ(look.statusSymbol, c.symbol);
        EXPECT_EQ(look.buttonTitle, c.button);
        EXPECT_EQ(look.buttonSymbol, c.buttonSymbol);
        EXPECT_EQ(Page::notificationButtonAction(status), c.action);
    }
}

TEST(DesignedPermissionsPage, ScreenAndFolderRows)
{
    const PermissionRowLook granted = Page::screenRecordingLook(true, AppLanguage::english);
    EXPECT_EQ(granted.statusText, "Allowed");
    // The guidance it opens says what grants access; it opens no settings.
    EXPECT_EQ(granted.buttonTitle, "Learn more");
    EXPECT_EQ(granted.buttonSymbol, "arrow.clockwise");
    // Only the texts follow the language; the symbol names are identifiers and stay the same.
    const PermissionRowLook missing = Page::screenRecordingLook(false, AppLanguage::japanese);
    EXPECT_EQ(missing.statusText, QString::fromUtf8("設定が必要"));
    EXPECT_EQ(missing.statusSymbol, "exclamationmark.circle.fill");
    EXPECT_EQ(missing.buttonSymbol, "arrow.up.right");
    EXPECT_EQ(Page::folderLook(false, AppLanguage::english).statusText, "Needs setup");
    EXPECT_EQ(Page::folderLook(true, AppLanguage::english).buttonTitle, "Choose...");
}

// Goes through the row first because the button name "action" is shared by several rows. Returns
// null when the row or its button is missing, which a polling caller has to check before using it.
QAbstractButton* rowButton(QWidget& page, const char* row)
{
    QWidget* found = page.findChild<QWidget*>(QString::fromLatin1(row));
    return found ? found->findChild<QAbstractButton*>(QStringLiteral("action")) : nullptr;
}

// A missing row or label gives an empty string, so a poll simply goes on waiting and a direct
// comparison fails with a readable difference instead of a crash.
QString rowStatus(QWidget& page, const char* row)
{
    QWidget* found = page.findChild<QWidget*>(QString::fromLatin1(row));
    auto* label = found ? found->findChild<TokenLabel*>(QStringLiteral("statusText")) : nullptr;
    return label ? label->text() : QString();
}

// On Linux a folder needs setup only when captures cannot be written into it; a folder never
// chosen in the folder chooser (the default) is fine when it can be written or created.
TEST(DesignedPermissionsPage, FolderRowNeedsSetupOnlyWhenTheFolderCannotBeWritten)
{
    test::TempDir dir;
    // An ordinary file serves as the obstacle: it is no folder itself, and no folder can be
    // created below it, so "a-file/Tavrinox" fails while "Pictures/Tavrinox" could still be made.
    QFile blocker(dir.file("a-file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ASSERT_TRUE(QDir().mkpath(dir.file("existing")));
    struct Case {
        const char* name;
        QString saveFolder;
        const char* status;
    } cases[] = {
        {"an existing folder", dir.file("existing"), "Allowed"},
        {"a folder still to be created", dir.file("Pictures/Tavrinox"), "Allowed"},
        {"a file in the way", dir.file("a-file/Tavrinox"), "Needs setup"},
        {"a file instead of a folder", dir.file("a-file"), "Needs setup"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new program for each case, with the folder already stored before it is built.
        test::PageDependenciesFixture h({{"saveDirectoryPath", c.saveFolder}});
        DetailPageDependencies& deps = h.build().pages;
        // Makes sure the status below is about this very folder. A program that had fallen back to
        // another one could show "Allowed" for the wrong reason.
        ASSERT_EQ(deps.captureFolders.saveDirectory(), c.saveFolder);
        Page page(deps.permissions, deps.texts, deps.captureFolders);
        EXPECT_EQ(rowStatus(page, "tavrinox.permissions.folder"), c.status);
    }
}

// One page lives through the whole test while the fakes, the settings and the buttons change the
// state beneath it. The steps build on each other: the request counter, for example, must still be
// 0 after the denied click for the later request to make it 1.
TEST(DesignedPermissionsPage, ButtonsCallTheirActionsAndThePageFollowsTheState)
{
    test::PageDependenciesFixture h;
    // Set before the program is built, so the page starts with capture not allowed and
    // notifications denied.
    h.fakes.access->granted = false;
    h.fakes.notifications->status = Status::denied;
    DetailPageDependencies& deps = h.build().pages;
    int settingsOpened = 0;
    // The handler belongs to the class, not to one page, and refers to the local counter, so it is
    // cleared again at the end.
    Page::setOpenNotificationSettingsHandler([&] { ++settingsOpened; });
    deps.permissions.refreshNotificationAuthorizationStatus();
    // The status arrives asynchronously. Waiting for it here means the page is created with
    // notifications already denied.
    ASSERT_TRUE(
        test::eventuallyEqual([&] { return deps.permissions.notificationAuthorizationStatus(); }, Status::denied));

    Page page(deps.permissions, deps.texts, deps.captureFolders);
    EXPECT_EQ(rowStatus(page, "tavrinox.permissions.screenRecording"), "Needs setup");
    EXPECT_EQ(rowStatus(page, "tavrinox.permissions.notifications"), "Optional");
    // The default folder was never chosen, and it works: nothing to set up.
    EXPECT_EQ(rowStatus(page, "tavrinox.permissions.folder"), "Allowed");

    rowButton(page, "tavrinox.permissions.screenRecording")->click();
    EXPECT_EQ(h.guidanceRequests(), 1);

    // Denied: the desktop's notification settings, no request.
    rowButton(page, "tavrinox.permissions.notifications")->click();
    EXPECT_EQ(settingsOpened, 1);
    EXPECT_EQ(h.fakes.notifications->authorizationRequests, 0);

    // Recheck publishes the new snapshot and the page shows it.
    h.fakes.access->granted = true;
    // This button stands for the page as a whole, so it is found by its own name and not through a
    // row.
    page.findChild<QAbstractButton*>(QStringLiteral("tavrinox.permissions.recheck"))->click();
    EXPECT_TRUE(test::eventuallyEqual([&] { return rowStatus(page, "tavrinox.permissions.screenRecording"); },
                                      QStringLiteral("Allowed")));

    // Not determined: the button asks.
    h.fakes.notifications->status = Status::notDetermined;
    deps.permissions.refreshNotificationAuthorizationStatus();
    ASSERT_TRUE(test::eventuallyEqual(
        [&] {
            // Fetched anew on each poll and checked for null, as the row may change while the
            // event loop runs.
            auto* button = rowButton(page, "tavrinox.permissions.notifications");
            return button ? button->text() : QString();
        },
        QStringLiteral("Request notification access")));
    rowButton(page, "tavrinox.permissions.notifications")->click();
    // Exactly one request in total: the click in the denied state must not have added any.
    EXPECT_TRUE(test::eventuallyEqual([&] { return h.fakes.notifications->authorizationRequests; }, 1));
    EXPECT_TRUE(test::eventuallyEqual([&] { return rowStatus(page, "tavrinox.permissions.notifications"); },
                                      QStringLiteral("Allowed")));

    // A chosen folder is used as it is (no app folder inside) and shown at once.
    const QString folder = h.dir.file("home/Shots");
    // The folder is created first, so that it counts as writable once it is chosen.
    ASSERT_TRUE(QDir().mkpath(folder));
    h.fakes.picker->answer = folder;
    rowButton(page, "tavrinox.permissions.folder")->click();
    EXPECT_TRUE(test::eventuallyEqual([&] { return rowStatus(page, "tavrinox.permissions.folder"); },
                                      QStringLiteral("Allowed")));
    EXPECT_EQ(deps.captureFolders.saveDirectory(), folder);

    // Only the language changes, so the same state has to reappear translated on the page that is
    // already open.
    deps.settings.setLanguage(AppLanguage::spanish);
    EXPECT_TRUE(test::eventuallyEqual([&] { return rowStatus(page, "tavrinox.permissions.folder"); },
                                      QStringLiteral("Permitido")));
    // Left in place, the handler would keep a reference to a counter that ends with this test.
    Page::setOpenNotificationSettingsHandler({});
}

// Handling one event can post others, as a layout does, so the queue is run several times. The
// number of rounds is fixed and no condition is checked.
void settle()
{
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents();
    }
}

// The path is too long for two lines, so its middle gives way: the beginning says where the folder
// is, and the end names it. The checks read the lines the widget really shows and then compare
// them with its size.
TEST(DesignedPermissionsPage, ALongSaveFolderPathIsCutInTheMiddleOnTwoLinesAtMost)
{
    test::PageDependenciesFixture h;
    DetailPageDependencies& deps = h.build().pages;
    const QString relative = QStringLiteral("Screenshots of every project this year/Client work for the second half/"
                                            "Reviews and handovers with the design team/Tavrinox");
    // Lies in the fixture's home folder, which is why the shown path begins with "~".
    const QString deep = h.dir.file(QStringLiteral("home/") + relative);
    ASSERT_TRUE(QDir().mkpath(deep));
    h.fakes.picker->answer = deep;
    // Choosing is a task, so it is awaited; the page is then built with the long path already set.
    ASSERT_TRUE(test::awaitTask(deps.captureFolders.chooseSaveDirectory(false)));

    Page page(deps.permissions, deps.texts, deps.captureFolders);
    page.resize(471, 900);
    page.show();
    // Wrapping depends on the real width, which the widget has only after it is resized, shown and
    // laid out.
    settle();
    auto* detail = page.findChild<QWidget*>(QStringLiteral("tavrinox.permissions.folder"))
                       ->findChild<LineLimitedText*>(QStringLiteral("detail"));
    ASSERT_NE(detail, nullptr);
    const QStringList lines = detail->shownLines();
    // Ends the test on any other count, since the checks below describe a text of two lines.
    ASSERT_EQ(lines.size(), 2);
    const QString shown = lines.join(QString());
    EXPECT_TRUE(shown.startsWith(QStringLiteral("~/Screenshots"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("/Tavrinox"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
    // Both lines are in view, none cut at the widget's edge.
    EXPECT_GE(detail->height(), 2 * QFontMetrics(detail->font()).lineSpacing());
    for (const QString& line : lines) {
        EXPECT_LE(QFontMetrics(detail->font()).horizontalAdvance(line), detail->width());
    }
    // The part that was cut out can still be read in the tooltip, which holds the whole display
    // path.
    EXPECT_EQ(detail->toolTip(), deps.captureFolders.saveDirectoryDisplayPath());
}

// Widths are fractions of the path's measured length, so the cases hold for any font. At 0.6 two
// lines offer 1.2 times the length, enough for the text and an early break; at 0.4 they offer only
// 0.8, so something must be cut. A single line at 0.5 has to be cut as well.
TEST(MiddleElidedText, WrapsFirstAndCutsTheMiddleOnlyWhenTheLinesRunOut)
{
    const QFont font = TavrinoxFont::caption();
    const QString path = QStringLiteral("~/Pictures/Screenshots/Projects/2026/Client/Reviews/Tavrinox");
    const qreal full = QFontMetricsF(font).horizontalAdvance(path);
    struct Case {
        const char* name;
        qreal width;
        int maximumLines;
        int lines;
        bool cut;
    };
    const Case cases[] = {
        {"fits on one line", full + 2, 2, 1, false},
        {"wraps onto two", full * 0.6, 2, 2, false},
        {"needs three: cut in the middle", full * 0.4, 2, 2, true},
        {"one line only", full * 0.5, 1, 1, true},
    };
    for (const Case& c : cases) {
        const QStringList lines = middleElidedLines(path, font, c.width, c.maximumLines);
        EXPECT_EQ(lines.size(), c.lines) << c.name;
        // Joined without a separator, so an uncut path reads as it did before wrapping and the
        // ellipsis is found on whichever line it fell.
        const QString joined = lines.join(QString());
        EXPECT_EQ(joined.contains(QChar(0x2026)), c.cut) << c.name;
        EXPECT_TRUE(joined.startsWith(QStringLiteral("~/P"))) << c.name;
        EXPECT_TRUE(joined.endsWith(QStringLiteral("Tavrinox"))) << c.name;
    }
}

// Runs in five languages because text lengths differ, and a longer button title leaves less width
// for the text beside it. A squeezed label shows itself by its height, as it wraps onto many short
// lines.
TEST(DesignedPermissionsPage, NoTextIsSqueezedIntoANarrowColumnBesideItsButton)
{
    for (const AppLanguage language : {AppLanguage::english, AppLanguage::simplifiedChinese, AppLanguage::japanese,
                                       AppLanguage::spanish, AppLanguage::korean}) {
        SCOPED_TRACE(rawValue(language).toStdString());
        test::PageDependenciesFixture h({{"general.language.v1", rawValue(language)}});
        DetailPageDependencies& deps = h.build().pages;
        Page page(deps.permissions, deps.texts, deps.captureFolders);
        page.resize(471, 900);  // the main window's page column
        page.show();
        settle();
        for (QLabel* label : page.findChildren<QLabel*>()) {
            // Hidden and empty labels have no lines to judge, and a label without word wrap cannot
            // grow taller in a narrow column.
            if (!label->isVisible() || !label->wordWrap() || label->text().isEmpty()) {
                continue;
            }
            // Whole lines only: with a spacing of 16, a label 40 high counts as 2, so a small
            // margin does not add a line.
            const int lines = label->height() / QFontMetrics(label->font()).lineSpacing();
            EXPECT_LE(lines, 3) << label->text().toStdString() << " in " << label->width() << " px";
        }
    }
}

} // namespace
} // namespace tavrinox
