/*
 * Checks the button's colours, size, label fitting and pointer handling, then how an appearance
 * setting reaches windows and is taken back. Button colours are compared after resolving them for
 * the light scheme, and animated changes are polled until they arrive. An appearance is observed
 * through a property on the window, the palette its children inherit and the scheme that
 * colorSchemeFor reports. The application's palette and appearance are shared by all tests in the
 * process, so a test that changes them for the whole application sets them back before it ends.
 */
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "app/foundation/design/ApplicationAppearance.h"
#include "app/foundation/design/MainWindowAppearanceBridge.h"
#include "app/foundation/design/TavrinoxButton.h"
#include "platform/fake/InMemoryUserDefaults.h"
#include "tests/app/foundation/design/DesignTestSupport.h"
#include "tests/support/QtPrinters.h"

namespace tavrinox {
namespace {

using test::AccessibilityScope;
using Kind = TavrinoxButton::Kind;

// Fixing the scheme keeps expected and actual colours independent of the desktop the tests run on.
QColor light(const DynamicColor& role) { return role.resolve(ColorScheme::light, false); }

// Disabled wins over pressed: a disabled button looks the same with the pointer down. Pressing an
// enabled one changes its fill only, so the border of a pressed primary button keeps the unpressed
// accent.
TEST(TavrinoxButton, LookPerKindAndState)
{
    struct Case {
        Kind kind;
        bool enabled;
        bool pressed;
        DynamicColor fill;
        DynamicColor border;
        // A plain colour and not a role, because the label of an enabled primary button is a fixed
        // white.
        QColor label;
    };
    const Case cases[] = {
        {Kind::primary, true, false, TavrinoxColor::accentFill(), TavrinoxColor::accentFill(), Qt::white},
        {Kind::primary, true, true, TavrinoxColor::accentFillPressed(), TavrinoxColor::accentFill(), Qt::white},
        {Kind::primary, false, false, TavrinoxColor::disabledFill(), TavrinoxColor::cardBorder(),
         light(TavrinoxColor::textTertiary())},
        {Kind::primary, false, true, TavrinoxColor::disabledFill(), TavrinoxColor::cardBorder(),
         light(TavrinoxColor::textTertiary())},
        {Kind::secondary, true, false, TavrinoxColor::controlBackground(), TavrinoxColor::controlBorder(),
         light(TavrinoxColor::textPrimary())},
        {Kind::secondary, true, true, TavrinoxColor::pressedFill(), TavrinoxColor::controlBorder(),
         light(TavrinoxColor::textPrimary())},
        {Kind::secondary, false, true, TavrinoxColor::controlBackground(), TavrinoxColor::controlBorder(),
         light(TavrinoxColor::textTertiary())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "primary " << (c.kind == Kind::primary) << " enabled " << c.enabled
                                        << " pressed " << c.pressed);
        const auto look = TavrinoxButton::look(c.kind, c.enabled, c.pressed);
        EXPECT_EQ(light(look.fill), light(c.fill));
        EXPECT_EQ(light(look.border), light(c.border));
        EXPECT_EQ(light(look.label), c.label);
        // White labels stay white in dark windows.
        if (c.kind == Kind::primary && c.enabled) {
            // Resolved for dark as well, since the light value alone cannot tell a fixed white
            // from a role that is white only in light windows.
            EXPECT_EQ(look.label.resolve(ColorScheme::dark, false), QColor(Qt::white));
        }
    }
}

TEST(TavrinoxButton, SizesFollowPaddingMinimumHeightAndMinWidth)
{
    TavrinoxButton primary(Kind::primary, QStringLiteral("Go"));
    primary.setMinWidth(120);
    // "Go" with its padding is narrower than 120, so the minimum width decides.
    EXPECT_EQ(primary.sizeHint().width(), 120);
    EXPECT_EQ(primary.sizeHint().height(), 32);

    TavrinoxButton secondary(Kind::secondary, QStringLiteral("Open Folder"));
    // Measured with the button's own font, so the test holds whatever font is installed. The same
    // measure serves the primary button below, which relies on both kinds sharing a font.
    const int text = QFontMetrics(secondary.font()).horizontalAdvance(QStringLiteral("Open Folder"));
    // Padding adds 28 to the text in a secondary button and 32 in a primary one. The tolerance of
    // 1 absorbs rounding of the text width.
    EXPECT_NEAR(secondary.sizeHint().width(), text + 28, 1);
    TavrinoxButton wide(Kind::primary, QStringLiteral("Open Folder"));
    EXPECT_NEAR(wide.sizeHint().width(), text + 32, 1);
}

TEST(TavrinoxButton, LongLabelShrinksTo85PercentThenElides)
{
    TavrinoxButton button(Kind::primary, QStringLiteral("Capture the whole scrolling region"));
    const int natural = button.sizeHint().width();
    button.resize(natural, 32);
    EXPECT_DOUBLE_EQ(button.labelScale(), 1.0);
    EXPECT_FALSE(button.isLabelElided());
    // The padding of 32 is taken off first because only the text shrinks. With a natural width of
    // 232 the text has 200; this resize gives 216, leaving 184, a scale of 0.92.
    button.resize(static_cast<int>((natural - 32) * 0.92) + 32, 32);
    EXPECT_GT(button.labelScale(), 0.85);
    EXPECT_LT(button.labelScale(), 1.0);
    EXPECT_FALSE(button.isLabelElided());
    // Half the text width would need a scale of 0.5. The scale stops at 0.85 and the rest of the
    // label is cut with an ellipsis.
    button.resize((natural - 32) / 2 + 32, 32);
    EXPECT_DOUBLE_EQ(button.labelScale(), 0.85);
    EXPECT_TRUE(button.isLabelElided());
}

TEST(TavrinoxButton, PressScalesAndDarkensUnlessReduceMotion)
{
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce);
        // Set before the button exists and kept until the end of the round, so press and release
        // run under the same motion setting.
        AccessibilityScope scope(reduce);
        QWidget window;
        auto* button = new TavrinoxButton(Kind::primary, QStringLiteral("Capture"), &window);
        button->resize(120, 32);
        window.show();
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(60, 16));
        // With reduced motion the values are read straight after the press, without waiting, which
        // proves that no animation runs. The other branch has to poll.
        if (reduce) {
            // The colour changes at once and nothing scales.
            EXPECT_EQ(button->currentFill(), light(TavrinoxColor::accentFillPressed()));
            EXPECT_EQ(button->currentScale(), 1.0);
        } else {
            // The comparison is exact, so the animation must land on the end value itself. The
            // fill is read only after that, when it has had time to arrive too.
            EXPECT_TRUE(test::waitUntil([&] { return button->currentScale() == TavrinoxButton::kPressedScale; }));
            EXPECT_EQ(button->currentFill(), light(TavrinoxColor::accentFillPressed()));
        }
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(60, 16));
        EXPECT_TRUE(test::waitUntil([&] { return button->currentScale() == 1.0; }));
    }
}

TEST(TavrinoxButton, DisabledButtonsIgnoreThePointer)
{
    // Reduced motion makes colour changes immediate, so a disabled button that wrongly reacted
    // would show it at once and not slip through before an animation had begun.
    AccessibilityScope scope(true);
    QWidget window;
    auto* secondary = new TavrinoxButton(Kind::secondary, QStringLiteral("Off"), &window);
    secondary->resize(80, 32);
    secondary->setEnabled(false);
    window.show();
    QTest::mousePress(secondary, Qt::LeftButton, {}, QPoint(40, 16));
    EXPECT_EQ(secondary->currentFill(), light(TavrinoxColor::controlBackground()));
    EXPECT_EQ(secondary->currentLabelColor(), light(TavrinoxColor::textTertiary()));
}

TEST(TavrinoxButton, RoundedCornersAreOutsideTheHitArea)
{
    QWidget window;
    auto* button = new TavrinoxButton(Kind::primary, QStringLiteral("Capture"), &window);
    button->resize(120, 32);
    window.show();
    int clicks = 0;
    QObject::connect(button, &QAbstractButton::clicked, [&] { ++clicks; });
    // (0, 0) would mean the centre to QTest.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(clicks, 0);
    // Also one pixel below the top edge, but halfway along it, where the shape reaches the edge.
    // The earlier miss is therefore due to the rounded corner and not to the closeness of the
    // edge.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(60, 1));
    EXPECT_EQ(clicks, 1);
}

// Appearance bridge ---------------------------------------------------------------------------------------

class PaletteChangeCounter : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::PaletteChange) {
            ++count;
        }
        // Returning false lets the event go on to the window, so counting does not alter what is
        // being tested.
        return false;
    }
};

TEST(MainWindowAppearanceBridge, SameSettingTwiceChangesNothing)
{
    QWidget window;
    PaletteChangeCounter counter;
    window.installEventFilter(&counter);
    MainWindowAppearanceBridge::apply(AppAppearance::dark, &window);
    EXPECT_EQ(window.property(kAppearancePropertyName).toString(), QStringLiteral("dark"));
    // The number of palette events for one change is not fixed by the test; it only has to be
    // above zero, and the second, equal setting must add none.
    const int afterFirst = counter.count;
    EXPECT_GT(afterFirst, 0);
    MainWindowAppearanceBridge::apply(AppAppearance::dark, &window);
    EXPECT_EQ(counter.count, afterFirst);
    // A null window is accepted and does nothing.
    MainWindowAppearanceBridge::apply(AppAppearance::system, nullptr);
}

TEST(MainWindowAppearanceBridge, DarkThenSystemHandsTheWindowBack)
{
    QWidget window;
    QWidget child(&window);
    // Taken before any change, to compare with once the window is handed back.
    const QColor desktopWindow = QApplication::palette().color(QPalette::Window);
    // The child is passed, but the setting belongs to the window around it, which is why applying
    // system to the window below also releases the child.
    MainWindowAppearanceBridge::apply(AppAppearance::dark, &child);
    EXPECT_EQ(colorSchemeFor(&child), ColorScheme::dark);
    EXPECT_EQ(child.palette().color(QPalette::Window), QColor(0x0A, 0x0B, 0x0D));
    MainWindowAppearanceBridge::apply(AppAppearance::system, &window);
    // Following the system is expressed by having no property at all, not by a property with the
    // value system.
    EXPECT_FALSE(window.property(kAppearancePropertyName).isValid());
    EXPECT_EQ(colorSchemeFor(&child), systemColorScheme());
    EXPECT_EQ(child.palette().color(QPalette::Window), desktopWindow);
}

TEST(MainWindowAppearanceBridge, ForcedLightWinsOverDarkDesktop)
{
    const QPalette saved = QApplication::palette();
    // The second colour is the window background. A dark one makes the desktop count as dark, so
    // the white page below can only come from the forced setting.
    QApplication::setPalette(QPalette(Qt::white, QColor(0x20, 0x20, 0x20)));
    QWidget window;
    MainWindowAppearanceBridge::apply(AppAppearance::light, &window);
    EXPECT_EQ(TavrinoxColor::pageBackground().resolve(&window), QColor(Qt::white));
    // Later tests in the same process would otherwise start from this dark palette.
    QApplication::setPalette(saved);
}

TEST(MainWindowAppearanceBridge, HostViewAppliesWhenMovedIntoAWindow)
{
    auto* host = new MainWindowAppearanceBridge::AppearanceHostView(AppAppearance::dark);
    // The host view exists only to carry the setting, so it must take no room in a layout.
    EXPECT_EQ(host->size(), QSize(0, 0));
    QWidget window;
    EXPECT_FALSE(window.property(kAppearancePropertyName).isValid());
    // Being given a parent is what triggers the change; until then the host has no window to act
    // on. The window also becomes its owner.
    host->setParent(&window);
    EXPECT_EQ(window.property(kAppearancePropertyName).toString(), QStringLiteral("dark"));
    host->setAppearancePreference(AppAppearance::light);
    EXPECT_EQ(window.property(kAppearancePropertyName).toString(), QStringLiteral("light"));
    EXPECT_EQ(host->appearancePreference(), AppAppearance::light);
}

// The main window's content is made before the window it goes into, and its host view applies
// the setting to it while it is a window of its own; placed in the main window it must not keep
// that palette over everything inside it when the appearance later changes.
TEST(MainWindowAppearanceBridge, AWidgetPlacedInAWindowGivesUpTheAppearanceItTookAsAWindow)
{
    // The application starts out light, so any dark seen later must come from the host view.
    ApplicationAppearance::apply(AppAppearance::light);
    auto* content = new QWidget;
    auto* label = new QLabel(QStringLiteral("Title"), content);
    // The content has no parent yet, so it is its own window and takes the dark setting itself.
    new MainWindowAppearanceBridge::AppearanceHostView(AppAppearance::dark, content);
    EXPECT_EQ(content->property(kAppearancePropertyName).toString(), QStringLiteral("dark"));
    QWidget window;
    content->setParent(&window);
    window.show();
    EXPECT_FALSE(content->property(kAppearancePropertyName).isValid());
    // The property alone is not enough: a palette set on the content would keep overriding the one
    // passed down from the window.
    EXPECT_FALSE(content->testAttribute(Qt::WA_SetPalette));
    // The label is still dark, but now by inheritance through the content, which no longer has a
    // palette of its own.
    EXPECT_EQ(label->palette().color(QPalette::WindowText), TavrinoxColor::textPrimary().resolve(ColorScheme::dark));
    // The application switches: the label follows it, nothing inside the window holds it back.
    MainWindowAppearanceBridge::applyToAllWindows(AppAppearance::light);
    // Lets events posted by the switch be handled before the label's colour is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(label->palette().color(QPalette::WindowText), TavrinoxColor::textPrimary().resolve(ColorScheme::light));
    MainWindowAppearanceBridge::applyToAllWindows(AppAppearance::system);
}

TEST(MainWindowAppearanceBridge, AllWindowsIncludingPanelsChange)
{
    MainWindowAppearanceBridge::applyToAllWindows(AppAppearance::dark); // no windows: nothing happens
    QWidget main;
    // A top-level window without a parent, so it cannot inherit from the main one and must be
    // reached by itself. Neither window is ever shown, so hidden ones are covered too.
    QWidget panel(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    MainWindowAppearanceBridge::applyToAllWindows(AppAppearance::dark);
    EXPECT_EQ(colorSchemeFor(&main), ColorScheme::dark);
    EXPECT_EQ(colorSchemeFor(&panel), ColorScheme::dark);
    MainWindowAppearanceBridge::applyToAllWindows(AppAppearance::system);
    EXPECT_FALSE(panel.property(kAppearancePropertyName).isValid());
}

// The match is exact and case-sensitive: "Dark" with a capital, an unknown word, a number and a
// missing key all fall back to system, so a damaged setting never forces a scheme.
TEST(MainWindowAppearanceBridge, StoredSettingReadsAsSystemUnlessKnown)
{
    InMemoryUserDefaults defaults;
    EXPECT_EQ(loadAppAppearance(defaults), AppAppearance::system);
    const std::pair<QVariant, AppAppearance> cases[] = {
        {QStringLiteral("dark"), AppAppearance::dark},   {QStringLiteral("light"), AppAppearance::light},
        {QStringLiteral("system"), AppAppearance::system}, {QStringLiteral("Dark"), AppAppearance::system},
        {QStringLiteral("sepia"), AppAppearance::system},  {QVariant(qint64(1)), AppAppearance::system},
    };
    for (const auto& [stored, expected] : cases) {
        SCOPED_TRACE(stored.toString().toStdString());
        defaults.setValue(QStringLiteral("general.appearance.v1"), stored);
        EXPECT_EQ(loadAppAppearance(defaults), expected);
    }
}

} // namespace
} // namespace tavrinox
