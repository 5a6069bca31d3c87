/*
 * Drives the capture settings page through its widgets and checks both what they show and what
 * reaches the fake defaults store. A test begins with start(), passing stored values where the
 * starting state matters, then makes its change inside changes() and reads the page afterwards.
 * The helpers look a widget up by object name at each call, so a reading does not depend on a
 * pointer taken before the change. Some changes come from a click and others from the settings or
 * the defaults directly, because the page has to follow both.
 */
#include "app/ui/settings/DesignedCapturePage.h"

#include <gtest/gtest.h>

#include "app/foundation/models/CaptureActions.h"
#include "app/output/pinned/PinnedOverlayController.h"
#include "app/settings/AppSettings.h"
#include "app/ui/components/DesignedCard.h"
#include "app/ui/components/DesignedTiles.h"
#include "tests/app/ui/PageTestSupport.h"
#include "tests/support/QtPrinters.h"

namespace tavrinox {
namespace {

using test::inPage;

class CapturePage : public test::PageTest<DesignedCapturePage, AppNavigationSection::capture> {
protected:
    // The raw text completes the object name, so tile("window") finds "captureMethod_window". The
    // same text is what a click on that tile stores.
    SelectionTile* tile(const char* raw) const
    {
        return inPage<SelectionTile>(*page, QStringLiteral("captureMethod_") + QLatin1String(raw));
    }
    DesignedToggleRow* row(const char* name) const { return inPage<DesignedToggleRow>(*page, QLatin1String(name)); }
    void expand()
    {
        // A failed ASSERT here leaves only this helper, not the test that called it.
        ASSERT_TRUE(changes([&] { inPage<DesignedDisclosureCard>(*page, "captureMoreOptions")->headerButton()->click(); }));
    }
};

TEST_F(CapturePage, FreshInstallShowsTheDefaults)
{
    start();
    EXPECT_TRUE(tile("region")->isSelected());
    EXPECT_FALSE(tile("window")->isSelected());
    EXPECT_TRUE(row("captureOpenAnnotationRow")->toggle()->isChecked());
    EXPECT_FALSE(inPage<DesignedDisclosureCard>(*page, "captureMoreOptions")->isExpanded());
    expand();
    // Opening the card is remembered. The tests below preload this key to begin with the card
    // already open.
    EXPECT_EQ(h->fakes.defaults->object(QStringLiteral("ui.capture.advancedExpanded.v1")), QVariant(true));
    EXPECT_EQ(inPage<DesignedMenuRow>(*page, "captureImageFormatRow")->menuButton()->text(), QStringLiteral("PNG"));
    EXPECT_EQ(inPage<DesignedMenuRow>(*page, "captureDelayRow")->menuButton()->text(), QStringLiteral("None"));
    EXPECT_FALSE(row("captureIncludePointerRow")->toggle()->isChecked());
    EXPECT_TRUE(row("captureWindowShadowRow")->toggle()->isChecked());
    EXPECT_TRUE(row("captureHidePinsRow")->toggle()->isChecked());
    EXPECT_EQ(inPage(*page, "captureJpgWarning"), nullptr);
    test::savePageImages(*page, QStringLiteral("capture"), 1400);
}

// Showing a value the page does not know must not rewrite it: "tiff" is displayed as PNG but is
// still "tiff" in the store until the user picks a format.
TEST_F(CapturePage, UnknownStoredValuesAreShownAsDefaultsAndKeptUntilChosen)
{
    start({{QStringLiteral("capture.defaultMethod.v1"), QStringLiteral("colorPicker")},
           {QStringLiteral("export.format.v1"), QStringLiteral("tiff")},
           {QStringLiteral("capture.delay.v1"), QStringLiteral("later")},
           {QStringLiteral("ui.capture.advancedExpanded.v1"), true}});
    // An unknown method selects no tile at all, not even region, whereas the two menus below fall
    // back to PNG and None.
    for (const char* raw : {"region", "window", "fullDisplay", "scrolling"}) {
        EXPECT_FALSE(tile(raw)->isSelected()) << raw;
    }
    EXPECT_EQ(inPage<DesignedMenuRow>(*page, "captureImageFormatRow")->menuButton()->text(), QStringLiteral("PNG"));
    EXPECT_EQ(inPage<DesignedMenuRow>(*page, "captureDelayRow")->menuButton()->text(), QStringLiteral("None"));
    EXPECT_EQ(h->fakes.defaults->stringForKey(QStringLiteral("export.format.v1")), QStringLiteral("tiff"));

    ASSERT_TRUE(changes([&] { tile("window")->click(); }));
    EXPECT_EQ(h->fakes.defaults->stringForKey(QStringLiteral("capture.defaultMethod.v1")), QStringLiteral("window"));
    EXPECT_TRUE(tile("window")->isSelected());

    ASSERT_TRUE(changes([&] {
        // This ASSERT returns only from the lambda; the one around changes() is what can end the
        // test.
        ASSERT_TRUE(test::chooseMenuEntry(inPage<DesignedMenuRow>(*page, "captureImageFormatRow"), QStringLiteral("JPG")));
    }));
    EXPECT_EQ(h->fakes.defaults->stringForKey(QStringLiteral("export.format.v1")), QStringLiteral("jpg"));
    EXPECT_NE(inPage(*page, "captureJpgWarning"), nullptr);

    auto* delay = inPage<DesignedMenuRow>(*page, "captureDelayRow");
    EXPECT_EQ(test::menuTexts(delay), (QStringList{"None", "3 sec", "5 sec"}));
    ASSERT_TRUE(changes([&] { ASSERT_TRUE(test::chooseMenuEntry(delay, QStringLiteral("5 sec"))); }));
    // The store holds the bare number as text, not the label "5 sec".
    EXPECT_EQ(h->fakes.defaults->stringForKey(QStringLiteral("capture.delay.v1")), QStringLiteral("5"));
    EXPECT_EQ(inPage<DesignedMenuRow>(*page, "captureDelayRow")->menuButton()->text(), QStringLiteral("5 sec"));
}

// A stored delay the capture honours is shown as what the capture will wait, not as "None".
TEST_F(CapturePage, DelayRowShowsTheDelayTheCaptureApplies)
{
    start({{QStringLiteral("capture.delay.v1"), QStringLiteral("10")},
           {QStringLiteral("ui.capture.advancedExpanded.v1"), true}});
    // Pins down what the capture will wait before comparing the row with it. Ten seconds is not
    // among the menu's entries (None, 3 sec, 5 sec), yet the row has to show it.
    ASSERT_EQ(deps->settings.captureDelay(), 10);
    EXPECT_EQ(inPage<DesignedMenuRow>(*page, "captureDelayRow")->menuButton()->text(), QStringLiteral("10 sec"));
    // Written straight to the defaults while the page is open: a negative delay reads as None.
    ASSERT_TRUE(changes([&] { h->fakes.defaults->setString(QStringLiteral("capture.delay.v1"), QStringLiteral("-3")); }));
    EXPECT_EQ(inPage<DesignedMenuRow>(*page, "captureDelayRow")->menuButton()->text(), QStringLiteral("None"));
}

// The order is caught by an observer that runs when the key is written. Hiding starts on, so at
// that moment the panels must still report true, and false only after the click is done. Telling
// the panels first would record false, and a write that never came would leave the optional empty;
// both fail the comparison.
TEST_F(CapturePage, PinHidingStoresFirstThenTellsThePanels)
{
    start({{QStringLiteral("ui.capture.advancedExpanded.v1"), true}});
    PinnedOverlayController& pins = deps->pinnedPanels;
    std::optional<bool> panelsWhenStored;
    UserDefaults::Observation observation = h->fakes.defaults->observe([&](const QString& key) {
        if (key == QStringLiteral("capture.excludePinnedImages.v1")) {
            panelsWhenStored = pins.panelsExcludedFromCaptures();
        }
    });
    ASSERT_TRUE(changes([&] { row("captureHidePinsRow")->toggle()->click(); }));
    observation.reset();
    EXPECT_EQ(panelsWhenStored, true);  // the panels were told after the setting was written
    EXPECT_EQ(h->fakes.defaults->object(QStringLiteral("capture.excludePinnedImages.v1")), QVariant(false));
    EXPECT_FALSE(pins.panelsExcludedFromCaptures());
    EXPECT_FALSE(row("captureHidePinsRow")->toggle()->isChecked());
}

// Checks the link in both directions: a style changed through the capture actions turns the switch
// on, and a click on the switch changes the style the settings report.
TEST_F(CapturePage, ExtraShadowFollowsTheStoredStyle)
{
    start({{QStringLiteral("ui.capture.advancedExpanded.v1"), true}});
    EXPECT_FALSE(row("captureExtraShadowRow")->toggle()->isChecked());
    ASSERT_TRUE(changes([&] { deps->captureActions.setPresentationCardEnabled(true); }));
    EXPECT_TRUE(row("captureExtraShadowRow")->toggle()->isChecked());
    ASSERT_TRUE(changes([&] { row("captureExtraShadowRow")->toggle()->click(); }));
    EXPECT_FALSE(deps->settings.screenshotStyle().presentationCardEnabled());
}

} // namespace
} // namespace tavrinox
