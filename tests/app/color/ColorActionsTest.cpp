/*
 * Runs colour picks through a complete AppState whose platform services are fakes, then checks the
 * traces a pick leaves: status line, clipboard, recent list, stored settings, log entries and the
 * reactivated application. The fixture paints a red desktop on a fake display, and each test calls
 * h.build() once the fakes are set. Picks made through the overlay finish asynchronously, so those
 * tests wait for a visible result before checking the rest. The last two tests skip the overlay
 * and hand samples straight to the state.
 */
#include "app/color/ColorPickerOverlayController.h"
#include "app/foundation/AppSettingsStore.h"
#include "core/shortcuts/KeyCode.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

#include <gtest/gtest.h>

#include "tests/app/foundation/state/AppStateHarness.h"
#include "tests/support/ColorSamples.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/Eventually.h"

namespace tavrinox {
namespace {

using test::hexes;
using test::sampleOf;

class ColorActionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QScreen* screen = QGuiApplication::primaryScreen();
        ASSERT_NE(screen, nullptr);
        const QRect g = screen->geometry();
        auto& provider = *h.fakes.provider;
        provider.capabilitiesValue.imageInRect = true;
        provider.screenList = {WindowSystemScreen{5, Rect(0, 0, g.width(), g.height()), 1}};
        // The screen's Qt name leads to display 5, the same ID as in screenList, so the real
        // QScreen and the fake display describe one screen.
        provider.screenDisplayIDs.insert(screen->name(), 5);
        provider.desktop = QImage(g.size(), QImage::Format_RGB32);
        provider.desktop.fill(QColor(255, 0, 0));
        provider.desktopFrame = Rect(0, 0, g.width(), g.height());
        // The application in front before the pick; the first test expects process 4242 to be
        // activated again afterwards.
        h.fakes.workspace->frontmost = RunningApplication{4242, 7, QStringLiteral("editor")};
    }

    // Returns null when no overlay window appears in time, so callers must check the pointer.
    // ASSERT macros cannot be used here because the function returns a value.
    ColorPickerOverlayView* openPicker(AppState& state)
    {
        state.requestColorPicker();
        ColorPickerOverlayController& picker = state.colorPickerOverlayController();
        if (!test::waitUntil([&] { return !picker.windows().isEmpty(); })) {
            return nullptr;
        }
        return picker.windows().first()->contentView();
    }

    void click(ColorPickerOverlayView* v)
    {
        // The press alone confirms the pick, so no release is sent. The exact point does not
        // matter, as the desktop is red throughout.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(4, 4), v->mapToGlobal(QPointF(4, 4)), Qt::LeftButton,
                          Qt::LeftButton, {});
        QCoreApplication::sendEvent(v, &press);
    }

    test::AppStateHarness h{{{QStringLiteral("general.language.v1"), QStringLiteral("spanish")}}};
};

TEST_F(ColorActionsTest, ConfirmedPickCopiesRecordsStoresAndReturnsToTheApplication)
{
    AppState& state = h.build();
    ColorPickerOverlayView* v = openPicker(state);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(state.lastStatus(), state.strings().text(AppStringKey::colorPicker));
    click(v);
    // The status starts with the sample's description and ends with the copied text, so only the
    // end is compared.
    ASSERT_TRUE(test::waitUntil([&] { return state.lastStatus().endsWith(state.strings().text(AppStringKey::copiedColor)); }));
    EXPECT_EQ(h.fakes.pasteboard->contents.value(Pasteboard::textType()), QByteArray("#FF0000"));
    ASSERT_FALSE(state.recentColorSamples().isEmpty());
    EXPECT_EQ(state.recentColorSamples().first().color.hexString(), "#FF0000");
    EXPECT_EQ(state.lastColorSample()->color.hexString(), "#FF0000");
    const std::optional<PersistedColorState> stored = state.appSettingsStore().loadColorState();
    ASSERT_TRUE(stored);
    EXPECT_EQ(hexes(stored->recentSamples), QStringList{"#FF0000"});
    EXPECT_EQ(h.entry(QStringLiteral("Color picker sample selected"))->metadata.value(QStringLiteral("hex")), "#FF0000");
    ASSERT_FALSE(h.fakes.workspace->activations.isEmpty());
    EXPECT_EQ(h.fakes.workspace->activations.last().processIdentifier, 4242);
}

TEST_F(ColorActionsTest, EscapeResetsTheStatusAndRecordsNothing)
{
    AppState& state = h.build();
    ASSERT_NE(openPicker(state), nullptr);
    h.fakes.hotkeys->press(KeyCode::escape, 0);
    ASSERT_TRUE(test::waitUntil([&] { return state.lastStatus() == state.strings().text(AppStringKey::ready); }));
    EXPECT_TRUE(state.recentColorSamples().isEmpty());
    EXPECT_TRUE(h.fakes.pasteboard->contents.isEmpty());
    EXPECT_TRUE(h.entry(QStringLiteral("Operation cancelled by user")));
}

TEST_F(ColorActionsTest, SupersededPickReportsNothing)
{
    AppState& state = h.build();
    ASSERT_NE(openPicker(state), nullptr);
    ColorPickerOverlayView* second = openPicker(state);
    ASSERT_NE(second, nullptr);
    // Gives a late report from the first pick time to show up; without it the two checks below
    // could pass too early.
    test::AppStateHarness::settle();
    EXPECT_FALSE(h.entry(QStringLiteral("Operation cancelled by user")));
    EXPECT_EQ(state.lastStatus(), state.strings().text(AppStringKey::colorPicker));
    click(second);
    ASSERT_TRUE(test::waitUntil([&] { return !state.recentColorSamples().isEmpty(); }));
    // One clear means that only the second pick wrote to the clipboard.
    EXPECT_EQ(h.fakes.pasteboard->clearCount, 1);
}

TEST_F(ColorActionsTest, ReselectingARecentColourKeepsTheListAndClipboard)
{
    AppState& state = h.build();
    const ColorSample blue = sampleOf(0, 0, 255, ColorEncoding::displayP3, "Blue");
    state.recordColorSample(sampleOf(0, 255, 0));
    state.recordColorSample(blue);
    state.recordColorSample(sampleOf(255, 0, 0));
    state.selectRecentColorSample(blue);
    // Newest first: green, blue and red were recorded in that order, giving red, blue, green.
    // Selecting blue again leaves it in the middle instead of moving it to the front.
    EXPECT_EQ(hexes(state.recentColorSamples()), (QStringList{"#FF0000", "#0000FF", "#00FF00"}));
    EXPECT_EQ(state.lastColorSample(), blue);
    EXPECT_EQ(state.colorEncoding(), ColorEncoding::displayP3);
    EXPECT_EQ(state.lastStatus(), "Blue #0000FF RGB(0, 0, 255)");
    EXPECT_TRUE(h.fakes.pasteboard->contents.isEmpty());
    EXPECT_EQ(state.appSettingsStore().loadColorState()->selectedSample, blue);
}

TEST_F(ColorActionsTest, SpanishStatusOfAPickedBlue)
{
    AppState& state = h.build();
    state.handlePickedColorSample(sampleOf(0, 0, 255, ColorEncoding::sRGB, "Blue"));
    EXPECT_EQ(state.lastStatus(), "Blue #0000FF RGB(0, 0, 255) copiado");
}

} // namespace
} // namespace tavrinox
