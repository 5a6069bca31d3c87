/*
 * Drives the export settings page with clicks, keys and presses, and checks stored values, widget
 * texts and drawn pixels. The stored defaults are the shared state: the page writes them when the
 * user edits and follows them when a test writes them directly. Structural changes arrive through
 * a scheduled rebuild, so tests settle the page and then look widgets up again by name. The later
 * tests show the page, or a token button alone, in light and dark and compare grabbed images with
 * the design's colours. Carrying over the legacy frame setting is tested on settings alone,
 * without a page.
 */
#include "app/ui/settings/export/ExportSettingsPage.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/foundation/design/MainWindowAppearanceBridge.h"
#include "app/foundation/settings/SettingsKeys.h"
#include "app/foundation/design/TavrinoxButton.h"
#include "app/foundation/design/TavrinoxColor.h"
#include "app/settings/AppSettings.h"
#include "app/ui/components/ComponentSupport.h"
#include "app/ui/components/DesignedAlertSheet.h"
#include "app/ui/components/DesignedCard.h"
#include "app/ui/components/DesignedPage.h"
#include "app/ui/components/DesignedRows.h"
#include "app/ui/components/LineLimitedText.h"
#include "app/foundation/models/CaptureFolders.h"
#include "app/foundation/models/CaptureStatusModel.h"
#include "app/output/CaptureStatusTexts.h"
#include "app/ui/settings/export/ExportPageControls.h"
#include "tests/app/foundation/design/DesignTestSupport.h"
#include "tests/app/ui/PageTestSupport.h"
#include "tests/support/AwaitTask.h"
#include "tests/support/Eventually.h"
#include "tests/support/PageDependenciesFixture.h"
#include "tests/support/ForeignFolder.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TextContrast.h"

namespace tavrinox {
namespace {

namespace Keys = ExportPreferenceKeys;

// Finds by object name first and casts afterwards, so null means either no such widget or one of
// another type. Checks that something is absent are therefore strictest with T = QWidget, which
// cannot fail on the type.
template <typename T>
T* child(const ExportSettingsPage& page, const QString& name)
{
    return dynamic_cast<T*>(page.page()->findChild<QWidget*>(name));
}

// The dynamic_cast also finds classes without Q_OBJECT, for which findChildren could not tell the
// type. The order is that of findChildren, and tests rely on it when they index the save tiles:
// the local folder comes first.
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

// Builds the page and lets a pending rebuild run.
void settle(ExportSettingsPage& page)
{
    // On a timeout the ASSERT returns from this helper only, so the caller carries on and its
    // later failures may stem from this one.
    ASSERT_TRUE(test::waitUntil([&] { return !page.isRebuildScheduled(); }));
}

TEST(ExportSettingsPage, FreshDefaultsShowTheSavedFolderTemplateAndSwitches)
{
    test::PageDependenciesFixture h;
    // deps is a reference into what the fixture built, so h has to stay declared before the page
    // and be destroyed after it.
    DetailPageDependencies& deps = h.build().pages;
    // The last argument tells the page whether it runs sandboxed; true leaves only the local tile.
    ExportSettingsPage page(deps.settings, deps.captureFolders, false);

    EXPECT_EQ(page.page()->titleLabel()->text(), "Export");
    QList<ExportInlineSelectionOption*> tiles = all<ExportInlineSelectionOption>(page.page());
    ASSERT_EQ(tiles.size(), 3);
    EXPECT_TRUE(tiles[0]->isSelected());
    EXPECT_EQ(tiles[0]->text(), "Local folder");
    // The tile has room for the folder's last component only, while saveLocationPath() gives the
    // display path: for /a/b/Shots the tile reads "Shots".
    EXPECT_EQ(tiles[0]->detail(), QFileInfo(deps.captureFolders.saveDirectory()).fileName());
    EXPECT_FALSE(tiles[1]->isSelected() || tiles[2]->isSelected());
    EXPECT_EQ(page.saveLocationPath(), deps.captureFolders.saveDirectoryDisplayPath());
    EXPECT_EQ(child<QLineEdit>(page, "filenameTemplate")->text(), "Tavrinox_{date}_{time}");
    // The date and time in the example change from run to run, so only its fixed start and its
    // extension are compared.
    EXPECT_TRUE(child<LineLimitedText>(page, "fileNameExample")->text().startsWith("Example: Tavrinox_"));
    EXPECT_TRUE(child<LineLimitedText>(page, "fileNameExample")->text().endsWith(".png"));
    for (const QString& key : {Keys::copyToClipboard, Keys::saveToLocal, Keys::openAnnotation, Keys::showNotification}) {
        EXPECT_TRUE(child<QAbstractButton>(page, "switch." + key)->isChecked()) << key.toStdString();
    }
    auto* format = child<DesignedMenuRow>(page, "exportFormatRow");
    EXPECT_EQ(format->menuButton()->text(), "PNG");
    EXPECT_EQ(format->detailLabel()->text(), "Transparent");
    // Quality belongs to formats such as JPG; with PNG the section is not built at all, rather
    // than hidden.
    EXPECT_EQ(child<QWidget>(page, "qualitySection"), nullptr);
}

TEST(ExportSettingsPage, PresetTilesStoreTheirPresetAndTheOpenButtonOpensWhereCapturesGo)
{
    test::PageDependenciesFixture h;
    DetailPageDependencies& deps = h.build().pages;
    ExportSettingsPage page(deps.settings, deps.captureFolders, false);
    child<QAbstractButton>(page, "savePreset.desktop")->click();
    settle(page);
    EXPECT_EQ(h.fakes.defaults->stringForKey(Keys::savePreset), "desktop");
    EXPECT_EQ(page.saveLocationPath(), "~/Desktop");
    EXPECT_TRUE(child<ExportInlineSelectionOption>(page, "savePreset.desktop")->isSelected());

    // A folder that does not exist is asked about, not opened (MissingFolderSheet).
    child<QAbstractButton>(page, "openSaveFolder")->click();
    // The sheet hangs under the page object itself and not under page.page(), where child()
    // searches, so it is looked up directly.
    auto* sheet = page.findChild<DesignedAlertSheet*>(QStringLiteral("missingFolderSheet"));
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->message().startsWith("~/Desktop does not exist"));
    EXPECT_TRUE(h.fakes.folderOpener->opened.isEmpty());
    // Rejecting only closes the question. The test makes the folder itself below, so that the next
    // click finds it and opens it without asking.
    sheet->reject();

    // Both folders are made now: Desktop for the next click, and the local save folder for the
    // last step, which would otherwise meet the missing folder question again.
    for (const QString& folder : {h.dir.path() + "/home/Desktop", deps.captureFolders.saveDirectory()}) {
        ASSERT_TRUE(QDir().mkpath(folder));
    }
    child<QAbstractButton>(page, "openSaveFolder")->click();
    EXPECT_EQ(h.fakes.folderOpener->opened, QStringList{h.dir.path() + "/home/Desktop"});

    // A folder that cannot be opened is reported, and the page still shows the stored preset.
    h.fakes.folderOpener->succeeds = false;
    child<QAbstractButton>(page, "openSaveFolder")->click();
    // Either form of report will do, a recovery action on offer or a status text, so the test does
    // not tie the page to one of them.
    EXPECT_TRUE(deps.captureStatus.pendingRecoveryAction().has_value() || !deps.captureStatus.lastStatus().isEmpty());
    settle(page);
    EXPECT_TRUE(child<ExportInlineSelectionOption>(page, "savePreset.desktop")->isSelected());
    EXPECT_EQ(h.fakes.defaults->stringForKey(Keys::savePreset), "desktop");

    h.fakes.folderOpener->succeeds = true;
    child<QAbstractButton>(page, "savePreset.local")->click();
    settle(page);
    child<QAbstractButton>(page, "openSaveFolder")->click();
    // The list still holds the earlier Desktop folder, so only its last entry belongs to this
    // click.
    EXPECT_EQ(h.fakes.folderOpener->opened.last(), deps.captureFolders.saveDirectory());
}

// A pasted template of any length (here 100,000 characters without a space) keeps the page in
// its column: the example line wraps anywhere and is cut after a few lines, so every control
// stays in the window.
TEST(ExportSettingsPage, AHugeTemplateKeepsThePageInItsColumn)
{
    const QString huge = QString(100000, QLatin1Char('x'));
    test::PageDependenciesFixture h({{Keys::filenameTemplate, huge}});
    DetailPageDependencies& deps = h.build().pages;
    ExportSettingsPage page(deps.settings, deps.captureFolders, false);
    page.resize(471, 700);
    page.show();
    // Setting out wrapped text can post further layout requests, so several rounds of events run
    // before sizes are read.
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(child<QLineEdit>(page, "filenameTemplate")->text(), huge);
    auto* example = child<LineLimitedText>(page, "fileNameExample");
    // The limit follows the label's own font instead of a fixed height: with a line spacing of 17
    // the example may be at most 51 high.
    EXPECT_LE(example->height(), 3 * QFontMetrics(example->font()).lineSpacing());
    const int column = page.page()->viewport()->width();
    // Nothing asks for more room than the column: the main window sizes its page to the hint.
    EXPECT_LE(page.minimumSizeHint().width(), 471);
    // The scroll area's content may not be wider than its viewport, or the page would have to
    // scroll sideways.
    EXPECT_LE(page.page()->widget()->width(), column);
    for (const char* name : {"resetFilenameTemplate", "fileNameExample", "filenameTemplate", "openSaveFolder"}) {
        auto* widget = child<QWidget>(page, QLatin1String(name));
        ASSERT_NE(widget, nullptr) << name;
        // Positions are taken relative to the viewport because the widgets sit at different
        // depths. QRect::right() is left + width - 1, so a widget at 0 that is 400 wide ends at
        // 399.
        const QRect inPage(widget->mapTo(page.page()->viewport(), QPoint(0, 0)), widget->size());
        EXPECT_GE(inPage.left(), 0) << name;
        EXPECT_LE(inPage.right(), column) << name;
    }
}

TEST(ExportSettingsPage, SandboxedShowsOnlyLocalWithoutRewritingTheStoredPreset)
{
    test::PageDependenciesFixture h({{Keys::savePreset, QStringLiteral("desktop")}});
    DetailPageDependencies& deps = h.build().pages;
    ExportSettingsPage page(deps.settings, deps.captureFolders, true);
    const QList<ExportInlineSelectionOption*> tiles = all<ExportInlineSelectionOption>(page.page());
    ASSERT_EQ(tiles.size(), 1);
    // The local tile counts as selected although "desktop" is stored: the page works out what to
    // show and leaves the key as it was, so the choice is still there for a page that is not
    // sandboxed.
    EXPECT_TRUE(tiles[0]->isSelected());
    EXPECT_EQ(page.saveLocationPath(), deps.captureFolders.saveDirectoryDisplayPath());
    EXPECT_EQ(h.fakes.defaults->stringForKey(Keys::savePreset), "desktop");
}

// Captures saved into another user's folder are readable by that user: the page says so under
// the folder, and only then.
TEST(ExportSettingsPage, ASaveFolderOfAnotherUserIsNamedUnderThePath)
{
    const test::ForeignFolder foreign;
    for (const bool foreignFolder : {false, true}) {
        SCOPED_TRACE(foreignFolder ? "another user's folder" : "own folder");
        test::PageDependenciesFixture h(foreignFolder
                                            ? UserDefaults::Values{{AppSettingsKeys::saveDirectoryPath, foreign.link()}}
                                            : UserDefaults::Values{});
        DetailPageDependencies& deps = h.build().pages;
        // With the folder in place, a missing warning in the first round comes from its owner and
        // not from a folder that does not exist.
        QDir().mkpath(deps.captureFolders.saveDirectory());
        ExportSettingsPage page(deps.settings, deps.captureFolders, false);
        auto* warning = child<QLabel>(page, "saveFolderOwnerWarning");
        if (!foreignFolder) {
            EXPECT_EQ(warning, nullptr);
            continue;
        }
        ASSERT_NE(warning, nullptr);
        // The expected text comes from the same function for this owner, and the check after it
        // makes sure that the name really stands in it, in brackets.
        EXPECT_EQ(warning->text(), foreignSaveFolderWarning(foreign.owner(), AppLanguage::english));
        EXPECT_TRUE(warning->text().contains(u'(' + foreign.owner() + u')'));
    }
}

TEST(ExportSettingsPage, CancellingTheFolderChooserKeepsThePresetAndAChoiceSelectsLocal)
{
    // Starting from "downloads" tells the two outcomes apart: a cancelled chooser must leave that
    // value, and a chosen folder must replace it with "local".
    test::PageDependenciesFixture h({{Keys::savePreset, QStringLiteral("downloads")}});
    DetailPageDependencies& deps = h.build().pages;
    ExportSettingsPage page(deps.settings, deps.captureFolders, false);
    const QString before = deps.captureFolders.saveDirectory();

    // No value stands for a cancelled chooser. chooseSaveFolder() is asynchronous, so awaitTask
    // sees it through before the store is read.
    h.fakes.picker->answer = std::nullopt;
    test::awaitTask(page.chooseSaveFolder());
    EXPECT_EQ(deps.captureFolders.saveDirectory(), before);
    EXPECT_EQ(h.fakes.defaults->stringForKey(Keys::savePreset), "downloads");

    // The folder lies under the fixture's home, which is why the path shown at the end shortens to
    // "~/Chosen".
    const QString chosen = h.dir.path() + "/home/Chosen";
    QDir().mkpath(chosen);
    h.fakes.picker->answer = chosen;
    test::awaitTask(page.chooseSaveFolder());
    EXPECT_EQ(deps.captureFolders.saveDirectory(), chosen);
    EXPECT_EQ(h.fakes.defaults->stringForKey(Keys::savePreset), "local");
    settle(page);
    EXPECT_EQ(page.saveLocationPath(), "~/Chosen");
}

TEST(ExportSettingsPage, TokensResetAndEditsStoreTheTemplateAsTyped)
{
    // The template is stored but empty, which differs from not being stored: the field shows it as
    // it is, while the example falls back to the usual prefix.
    test::PageDependenciesFixture h({{Keys::filenameTemplate, QString()}});
    DetailPageDependencies& deps = h.build().pages;
    ExportSettingsPage page(deps.settings, deps.captureFolders, false);
    EXPECT_EQ(child<QLineEdit>(page, "filenameTemplate")->text(), "");
    EXPECT_TRUE(child<LineLimitedText>(page, "fileNameExample")->text().startsWith("Example: Tavrinox_"));

    // A token added to an empty template first brings in the prefix, so "" becomes
    // "Tavrinox_{date}". Later tokens are joined with an underscore, and a repeated one is added
    // again.
    child<QAbstractButton>(page, "token.{date}")->click();
    EXPECT_EQ(h.fakes.defaults->stringForKey(Keys::filenameTemplate), "Tavrinox_{date}");
    child<QAbstractButton>(page, "token.{time}")->click();
    // Clicked without settling in between, so the second click has to build on the stored template
    // and not on widgets from an earlier build.
    child<QAbstractButton>(page, "token.{time}")->click();
    EXPECT_EQ(h.fakes.defaults->stringForKey(Keys::filenameTemplate), "Tavrinox_{date}_{time}_{time}");
    settle(page);
    EXPECT_EQ(child<QLineEdit>(page, "filenameTemplate")->text(), "Tavrinox_{date}_{time}_{time}");

    // Typing stores each edit; the field is not rebuilt under the cursor, the example follows.
    QLineEdit* field = child<QLineEdit>(page, "filenameTemplate");
    field->clear();
    QTest::keyClicks(field, "shot ");
    // The trailing space is stored as typed, but the example drops it and reads "shot.png" and not
    // "shot .png".
    EXPECT_EQ(h.fakes.defaults->stringForKey(Keys::filenameTemplate), "shot ");
    settle(page);
    // Compares the pointers: the field must be the very same widget after settling, since a new
    // one would lose the cursor in the middle of typing.
    EXPECT_EQ(child<QLineEdit>(page, "filenameTemplate"), field);
    EXPECT_EQ(child<LineLimitedText>(page, "fileNameExample")->text(), "Example: shot.png");
    // The template already ends in a space, so no underscore is put in: "shot " and the token give
    // "shot {source}".
    child<QAbstractButton>(page, "token.{source}")->click();
    EXPECT_EQ(h.fakes.defaults->stringForKey(Keys::filenameTemplate), "shot {source}");

    child<QAbstractButton>(page, "resetFilenameTemplate")->click();
    EXPECT_EQ(h.fakes.defaults->stringForKey(Keys::filenameTemplate), "Tavrinox_{date}_{time}");
}

TEST(ExportSettingsPage, FormatMenuAndQualityStoreWhatTheUserChose)
{
    // This is the key that a click on the disclosure's header stores, so the page starts with the
    // card open.
    test::PageDependenciesFixture h({{SettingsKeys::exportAdvancedExpanded, true}});
    DetailPageDependencies& deps = h.build().pages;
    ExportSettingsPage page(deps.settings, deps.captureFolders, false);

    QMenu menu;
    // Filling a menu owned by the test gives access to the entries without opening a popup, which
    // would wait for a user.
    child<DesignedMenuRow>(page, "exportFormatRow")->menuButton()->fillMenu(menu);
    ASSERT_EQ(menu.actions().size(), 4);
    menu.actions()[1]->trigger();  // JPG
    settle(page);
    EXPECT_EQ(h.fakes.defaults->stringForKey(Keys::format), "jpg");
    auto* format = child<DesignedMenuRow>(page, "exportFormatRow");
    EXPECT_EQ(format->menuButton()->text(), "JPG");
    EXPECT_EQ(test::markedMenuEntries(format), QStringList{"JPG"});
    // Both roles are resolved against the same widget, so the comparison holds in whichever
    // appearance the test runs.
    EXPECT_EQ(format->detailLabel()->colorRole().resolve(format), TavrinoxColor::warning().resolve(format));
    ASSERT_NE(child<QWidget>(page, "qualitySection"), nullptr);
    EXPECT_EQ(child<QLabel>(page, "qualityPercent")->text(), "90%");

    // The keyboard changes the stored quality at once, like a press that ends.
    auto* slider = child<WindowSafeSlider>(page, "qualitySlider");
    // Sent straight to the slider, so the key works without a shown window or keyboard focus. One
    // step is a hundredth: 0.90 becomes 0.91.
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QCoreApplication::sendEvent(slider, &right);
    EXPECT_DOUBLE_EQ(h.fakes.defaults->doubleForKey(Keys::jpgQuality), 0.91);
    EXPECT_EQ(child<QLabel>(page, "qualityPercent")->text(), "91%");

    // A press changes only the draft until it ends.
    slider->resize(300, 24);
    bool began = false;
    // The flag only ever turns on, so it keeps the start of the edit even if the end is signalled
    // before it is read.
    QObject::connect(slider, &WindowSafeSlider::editingChanged, [&](bool on) { began = began || on; });
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(150, 12), slider->mapToGlobal(QPointF(150, 12)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(slider, &press);
    EXPECT_TRUE(began);
    const double draft = page.draftCompressionQuality();
    EXPECT_NE(draft, 0.91);
    // Between press and release the two values must differ: the draft follows the pointer while
    // the store keeps 0.91, and the release then writes the draft.
    EXPECT_DOUBLE_EQ(h.fakes.defaults->doubleForKey(Keys::jpgQuality), 0.91);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(150, 12), slider->mapToGlobal(QPointF(150, 12)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(slider, &release);
    EXPECT_DOUBLE_EQ(h.fakes.defaults->doubleForKey(Keys::jpgQuality), draft);

    // A change made elsewhere shows at once; a value that is no number reads as a dash.
    h.fakes.defaults->setDouble(Keys::jpgQuality, 0.58);
    EXPECT_EQ(child<QLabel>(page, "qualityPercent")->text(), "58%");
    h.fakes.defaults->setDouble(Keys::jpgQuality, std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(child<QLabel>(page, "qualityPercent")->text(), "—");

    // The old entries have to go first. Filled again without this, the menu would hold eight, and
    // index 3 would be the PDF entry from the earlier fill.
    menu.clear();
    child<DesignedMenuRow>(page, "exportFormatRow")->menuButton()->fillMenu(menu);
    menu.actions()[3]->trigger();  // PDF
    settle(page);
    EXPECT_EQ(child<QWidget>(page, "qualitySection"), nullptr);
    EXPECT_EQ(child<DesignedMenuRow>(page, "exportFormatRow")->detailLabel()->text(), "Document sharing");
}

TEST(ExportSettingsPage, SwitchesAndTheDisclosureAreStoredAndFollowChangesMadeElsewhere)
{
    test::PageDependenciesFixture h;
    DetailPageDependencies& deps = h.build().pages;
    ExportSettingsPage page(deps.settings, deps.captureFolders, false);
    for (const QString& key : {Keys::copyToClipboard, Keys::saveToLocal, Keys::openAnnotation, Keys::showNotification}) {
        child<QAbstractButton>(page, "switch." + key)->click();
        EXPECT_FALSE(h.fakes.defaults->boolForKey(key)) << key.toStdString();
        // Settling inside the loop lets the rebuild after one click finish before the next switch
        // is looked up.
        settle(page);
    }
    h.fakes.defaults->setBool(Keys::openAnnotation, true);  // the dashboard, for instance
    settle(page);
    EXPECT_TRUE(child<QAbstractButton>(page, "switch." + Keys::openAnnotation)->isChecked());

    auto* disclosure = child<DesignedDisclosureCard>(page, "moreExportOptions");
    EXPECT_FALSE(disclosure->isExpanded());
    disclosure->headerButton()->click();
    EXPECT_TRUE(h.fakes.defaults->boolForKey(SettingsKeys::exportAdvancedExpanded));
    // An unknown format is shown as PNG but not overwritten, so merely opening the page does not
    // lose what another writer stored.
    h.fakes.defaults->setString(Keys::format, QStringLiteral("gif"));
    settle(page);
    EXPECT_EQ(child<DesignedMenuRow>(page, "exportFormatRow")->menuButton()->text(), "PNG");
    EXPECT_EQ(h.fakes.defaults->stringForKey(Keys::format), "gif");

    deps.settings.setLanguage(AppLanguage::spanish);
    settle(page);
    EXPECT_EQ(page.page()->titleLabel()->text(), "Exportar");
    deps.settings.setLanguage(AppLanguage::english);
}

TEST(ExportSettingsPage, LegacyDeviceFrameIsCarriedOverOnlyWhileTheNewKeyIsAbsent)
{
    // A legacy value of true becomes "macBook" only if no frame is stored. A stored "none" is a
    // choice too and wins over it, and a legacy false writes nothing.
    const struct {
        std::optional<bool> legacy;
        std::optional<QString> frame;
        std::optional<QString> expected;
    } cases[] = {
        {true, std::nullopt, QStringLiteral("macBook")},
        {true, QStringLiteral("none"), QStringLiteral("none")},
        {false, std::nullopt, std::nullopt},
        {std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        UserDefaults::Values initial;
        // An empty optional leaves the key out altogether, which the migration must tell apart
        // from a stored false.
        if (c.legacy) {
            initial.insert(Keys::legacyMacFrame, *c.legacy);
        }
        if (c.frame) {
            initial.insert(Keys::deviceFrame, *c.frame);
        }
        InMemoryUserDefaults defaults(initial);
        AppSettings settings(defaults);
        ExportSettingsPage::migrateLegacyDeviceFrame(settings);
        // An empty expected value means that the new key must still be absent, not that it holds
        // an empty string.
        EXPECT_EQ(defaults.stringForKey(Keys::deviceFrame), c.expected);
        // The migration neither removes nor creates the legacy key, so what it reads is the same
        // on a second run.
        EXPECT_EQ(defaults.object(Keys::legacyMacFrame).has_value(), c.legacy.has_value());
    }
}

} // namespace
} // namespace tavrinox

namespace tavrinox {
namespace {

// The page on its own, drawn in one appearance for the life of the value.
struct PageIn {
    explicit PageIn(AppAppearance appearance)
    {
        page.resize(471, 1400);
        MainWindowAppearanceBridge::apply(appearance, &page);
        page.show();
        settle(page);
    }
    // The body of a destructor runs before the members are destroyed, so the page still exists
    // when its appearance is put back to system.
    ~PageIn() { MainWindowAppearanceBridge::apply(AppAppearance::system, &page); }

    // Members are initialised in this order and destroyed in reverse: deps needs h, and the page
    // needs deps, so the three must not be rearranged.
    test::PageDependenciesFixture h;
    DetailPageDependencies& deps = h.build().pages;
    ExportSettingsPage page{deps.settings, deps.captureFolders, false};
};

TEST(ExportSettingsPage, TheFileNameFieldIsAsTallAndRoundedAsTheButtonsBesideIt)
{
    for (const AppAppearance appearance : {AppAppearance::light, AppAppearance::dark}) {
        PageIn shown(appearance);
        ExportSettingsPage& page = shown.page;
        const ColorScheme scheme = appearance == AppAppearance::dark ? ColorScheme::dark : ColorScheme::light;
        QLineEdit* field = child<QLineEdit>(page, "filenameTemplate");
        EXPECT_EQ(field->height(), child<QAbstractButton>(page, "resetFilenameTemplate")->height());
        EXPECT_EQ(field->height(), child<QAbstractButton>(page, "token.{date}")->height());
        // Drawn in the design's colours: the control border at its edge, the inset fill inside,
        // and the card showing at its rounded corner.
        const QImage image = field->grab().toImage();
        // Halfway down, the left edge is straight, so the pixel at x = 0 is border and not part of
        // a rounded corner.
        const int middle = image.height() / 2;
        // The border (translucent in dark) over the field's fill.
        const QColor border = TavrinoxColor::controlBorder().resolve(scheme);
        const QColor fill = TavrinoxColor::insetBackground().resolve(scheme);
        // Blends one channel of the border over the fill. With an alpha of 0.5, 200 over 100 gives
        // 150; an opaque border gives its own value.
        const auto over = [&](int top, int bottom) { return qRound(top * border.alphaF() + bottom * (1 - border.alphaF())); };
        const QColor edge(over(border.red(), fill.red()), over(border.green(), fill.green()),
                          over(border.blue(), fill.blue()));
        const QColor drawn = image.pixelColor(0, middle);
        // The three channel differences are added up, so the limit of 3 leaves room for a rounding
        // step of one in each channel.
        EXPECT_LE(std::abs(drawn.red() - edge.red()) + std::abs(drawn.green() - edge.green())
                      + std::abs(drawn.blue() - edge.blue()),
                  3)
            << drawn.name().toStdString() << " " << edge.name().toStdString();
        EXPECT_EQ(image.pixelColor(image.width() - 4, middle), TavrinoxColor::insetBackground().resolve(scheme));
        // On a square field the corner pixel would have the plain border colour; a rounded one
        // lets the card show through.
        EXPECT_NE(image.pixelColor(0, 0), TavrinoxColor::controlBorder().resolve(scheme));
    }
}

// A token button is a secondary button: the same fill and border to the edge, the same press.
TEST(TemplateTokenButton, PaintsAndPressesAsASecondaryButton)
{
    test::AccessibilityScope motion(false);
    for (const AppAppearance appearance : {AppAppearance::light, AppAppearance::dark}) {
        SCOPED_TRACE(int(appearance));
        QWidget window;
        MainWindowAppearanceBridge::apply(appearance, &window);
        auto* token = new TemplateTokenButton(QStringLiteral("Date"), QStringLiteral("{date}"), QString(), &window);
        auto* plain = new TavrinoxButton(TavrinoxButton::Kind::secondary, QString(), &window);
        token->resize(token->sizeHint());
        // The plain button takes the token's size, since the images are compared pixel by pixel.
        // The window owns both buttons and both lie at its origin, but grab() draws one widget
        // without what lies over it.
        plain->resize(token->size());
        window.show();
        const QImage tokenImage = token->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage plainImage = plain->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(tokenImage.size(), plainImage.size());
        // The band along the edges, where the label never reaches.
        constexpr int band = 5;
        for (int y = 0; y < tokenImage.height(); ++y) {
            for (int x = 0; x < tokenImage.width(); ++x) {
                const bool edge = x < band || y < band || x >= tokenImage.width() - band
                                  || y >= tokenImage.height() - band;
                if (edge && tokenImage.pixel(x, y) != plainImage.pixel(x, y)) {
                    ADD_FAILURE() << "differs at " << x << "," << y;
                    // break leaves only the inner loop; setting y to the height ends the outer one
                    // too, so a wrong border gives one failure and not one for each pixel.
                    y = tokenImage.height();
                    break;
                }
            }
        }
        QTest::mousePress(token, Qt::LeftButton, {}, token->rect().center());
        // The button stays held during the wait, and the scale must land exactly on the pressed
        // value. The release comes only after that, and the scale must return to exactly 1.
        EXPECT_TRUE(test::waitUntil([&] { return token->currentScale() == TavrinoxButton::kPressedScale; }));
        QTest::mouseRelease(token, Qt::LeftButton, {}, token->rect().center());
        EXPECT_TRUE(test::waitUntil([&] { return token->currentScale() == 1.0; }));
        MainWindowAppearanceBridge::apply(AppAppearance::system, &window);
    }
}

// The strip behind the save tiles is set into its card in either appearance; in dark the inset
// colour is the card's own, and a strip of that colour vanishes.
TEST(ExportSettingsPage, TheStripBehindTheSaveTilesShowsOnItsCardInEveryAppearance)
{
    for (const AppAppearance appearance : {AppAppearance::light, AppAppearance::dark}) {
        SCOPED_TRACE(rawValue(appearance).toStdString());
        PageIn shown(appearance);
        ExportSettingsPage& page = shown.page;
        const ColorScheme scheme = appearance == AppAppearance::dark ? ColorScheme::dark : ColorScheme::light;
        // The strip is reached as the parent of the first tile, so putting another widget between
        // them would move the sample points.
        QWidget* strip = all<ExportInlineSelectionOption>(page.page()).value(0)->parentWidget();
        ASSERT_NE(strip, nullptr);
        const QImage image = page.grab().toImage();
        // Inside the strip's padding above the tiles, and just above the strip on the card.
        const QPoint inStrip = strip->mapTo(&page, QPoint(strip->width() / 2, 3));
        const QPoint onCard = strip->mapTo(&page, QPoint(strip->width() / 2, -4));
        EXPECT_EQ(image.pixelColor(onCard), TavrinoxColor::cardBackground().resolve(scheme));
        EXPECT_NE(image.pixelColor(inStrip), image.pixelColor(onCard));
        // Colours one step apart would already pass the check above, so a least contrast is asked
        // for as well.
        EXPECT_GT(test::colourContrast(image.pixelColor(inStrip), image.pixelColor(onCard)), 1.05);
    }
}

} // namespace
} // namespace tavrinox
