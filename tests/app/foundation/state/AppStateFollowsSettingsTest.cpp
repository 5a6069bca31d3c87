// The state publishes no copy of a setting: a value stored by another hand (a page, another
// process) is the one its getters give, and its change signal fires.

#include <QSignalSpy>

#include <gtest/gtest.h>

#include "app/foundation/settings/SettingsKeys.h"
#include "app/settings/AppSettings.h"
#include "tests/app/foundation/state/AppStateHarness.h"
#include "tests/support/QtPrinters.h"

using namespace tavrinox;
using test::AppStateHarness;

// The pages draw their texts from the language setting: a language stored by another hand is
// taken on by the program's state too, so the pages and the tray speak one language.
TEST(AppStateFollowsSettings, ALanguageStoredElsewhere)
{
    AppStateHarness h({{SettingsKeys::language, QStringLiteral("english")}});
    AppState& state = h.build();
    QSignalSpy strings(&state, &AppState::stringsChanged);
    state.settings().setLanguage(AppLanguage::spanish);
    EXPECT_EQ(state.language(), AppLanguage::spanish);
    EXPECT_EQ(state.strings().language, AppLanguage::spanish);
    EXPECT_EQ(strings.count(), 1);

    state.setLanguage(AppLanguage::korean);
    EXPECT_EQ(state.settings().language(), AppLanguage::korean);
    EXPECT_EQ(strings.count(), 2);
}

TEST(AppStateFollowsSettings, AStyleStoredElsewhere)
{
    AppStateHarness h({{SettingsKeys::language, QStringLiteral("english")}});
    AppState& state = h.build();
    QSignalSpy changed(&state, &AppState::styleChanged);
    const ScreenshotStyle rounded = ScreenshotStyle::make(12, ShadowStyle{}, BackgroundStyle::transparent,
                                                          ScreenshotCardEffect::presentation);
    state.settings().setScreenshotStyle(rounded);
    EXPECT_EQ(state.style(), rounded);
    EXPECT_EQ(changed.count(), 1);

    // The card switch changes the stored style, keeping what another hand wrote into it.
    state.setPresentationCardEnabled(false);
    ScreenshotStyle expected = rounded;
    expected.setPresentationCardEnabled(false);
    EXPECT_EQ(state.settings().screenshotStyle(), expected);
    EXPECT_EQ(state.style().cornerRadius, 12);
    EXPECT_EQ(changed.count(), 2);
}
