/*
 * Pins down the design tokens: the colour of each listed role per appearance and contrast, the
 * timing and curves of the motion styles, and the pixels that borders cover. Colours are resolved
 * either with explicit arguments or from a widget, whose window may override the application
 * palette. AccessibilityScope fixes the reduced motion and increased contrast settings for a
 * block, so results don't depend on the machine. Motion is tested first as plain curves and then
 * through MotionValue on real widgets. Border tests paint on a transparent image and read back its
 * alpha.
 */
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QWidget>
#include <QVariantAnimation>

#include <gtest/gtest.h>

#include "app/foundation/design/TavrinoxBorder.h"
#include "app/foundation/design/TavrinoxColor.h"
#include "app/foundation/design/TavrinoxMotion.h"
#include "tests/app/design/DesignTestSupport.h"
#include "tests/support/QtPrinters.h"

namespace tavrinox {
namespace {

using test::AccessibilityScope;

// #RRGGBBAA as text, for readable failures.
QString hex(const QColor& c)
{
    // Every channel is padded to two digits, so 10 gives "0A". Alpha comes last, unlike QColor's
    // own #AARRGGBB form, so these strings must not be passed to QColor as they are.
    return QStringLiteral("#%1%2%3%4")
        .arg(c.red(), 2, 16, QLatin1Char('0'))
        .arg(c.green(), 2, 16, QLatin1Char('0'))
        .arg(c.blue(), 2, 16, QLatin1Char('0'))
        .arg(c.alpha(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

struct RoleCase {
    const char* name;
    // A function pointer rather than a colour: the table then holds plain addresses, and the role
    // is built when the test runs, not during static initialisation.
    DynamicColor (*role)();
    const char* light;
    const char* dark;
    const char* lightHighContrast; // same as light for two-variant roles
    const char* darkHighContrast;
};

// Alpha 0x38 = 22 %, 0x14 = 8 %, 0x42 = 26 %, 0x85 = 52 %, 0x24 = 14 %, 0x61 = 38 %, 0x0F = 6 %,
// 0x4D = 30 %, 0x29 = 16 %, 0x33 = 20 %, 0xF5 = 96 %.
const RoleCase kRoles[] = {
    {"textPrimary", TavrinoxColor::textPrimary, "#0A0B0DFF", "#FFFFFFFF", "#0A0B0DFF", "#FFFFFFFF"},
    {"textSecondary", TavrinoxColor::textSecondary, "#5B616EFF", "#A8ACB3FF", "#5B616EFF", "#A8ACB3FF"},
    {"controlBackground", TavrinoxColor::controlBackground, "#FFFFFFFF", "#16181CFF", "#FFFFFFFF", "#16181CFF"},
    {"controlBorder", TavrinoxColor::controlBorder, "#DEE1E6FF", "#FFFFFF38", "#5B616EFF", "#FFFFFF85"},
    {"cardBackground", TavrinoxColor::cardBackground, "#FFFFFFFF", "#16181CFF", "#FFFFFFFF", "#16181CFF"},
    {"cardBorder", TavrinoxColor::cardBorder, "#DEE1E6FF", "#FFFFFF14", "#A8ACB3FF", "#FFFFFF42"},
    {"pageBackground", TavrinoxColor::pageBackground, "#FFFFFFFF", "#0A0B0DFF", "#FFFFFFFF", "#0A0B0DFF"},
    {"accent", TavrinoxColor::accent, "#5E6AD2FF", "#98A2FFFF", "#424EB8FF", "#C2C7FFFF"},
    {"border", TavrinoxColor::border, "#DEE1E6FF", "#FFFFFF24", "#7C828AFF", "#FFFFFF61"},
    {"panelBackground", TavrinoxColor::panelBackground, "#FFFFFFF5", "#16181CF5", "#FFFFFFF5", "#16181CF5"},
    {"textTertiary", TavrinoxColor::textTertiary, "#A8ACB3FF", "#7C828AFF", "#5B616EFF", "#A8ACB3FF"},
    {"danger", TavrinoxColor::danger, "#CF202FFF", "#EF5A67FF", "#CF202FFF", "#EF5A67FF"},
    {"accentFill", TavrinoxColor::accentFill, "#5E6AD2FF", "#5965CFFF", "#424EB8FF", "#4651AEFF"},
    {"accentFillPressed", TavrinoxColor::accentFillPressed, "#505BBFFF", "#4F5BC2FF", "#505BBFFF", "#4F5BC2FF"},
    {"dangerBackground", TavrinoxColor::dangerBackground, "#FFF1F0FF", "#331818FF", "#FFF1F0FF", "#331818FF"},
    {"pressedFill", TavrinoxColor::pressedFill, "#EEF0F3FF", "#FFFFFF14", "#EEF0F3FF", "#FFFFFF14"},
    {"hoverFill", TavrinoxColor::hoverFill, "#F7F7F7FF", "#FFFFFF14", "#F7F7F7FF", "#FFFFFF14"},
    {"dangerBorder", TavrinoxColor::dangerBorder, "#F0B7B1FF", "#672B2BFF", "#F0B7B1FF", "#672B2BFF"},
    {"shadow", TavrinoxColor::shadow, "#00000014", "#0000004D", "#00000014", "#0000004D"},
    {"success", TavrinoxColor::success, "#058A52FF", "#05B169FF", "#047043FF", "#38CE8BFF"},
    {"sidebarBackground", TavrinoxColor::sidebarBackground, "#F7F7F7FF", "#0A0B0DFF", "#F7F7F7FF", "#0A0B0DFF"},
    {"windowBackground", TavrinoxColor::windowBackground, "#FFFFFFFF", "#0A0B0DFF", "#FFFFFFFF", "#0A0B0DFF"},
    {"textMuted", TavrinoxColor::textMuted, "#7C828AFF", "#A8ACB3FF", "#5B616EFF", "#C9CCD1FF"},
    {"sidebarSelection", TavrinoxColor::sidebarSelection, "#EEF0F3FF", "#16181CFF", "#EEF0F3FF", "#16181CFF"},
    {"accentBorder", TavrinoxColor::accentBorder, "#B9BEF0FF", "#3B4482FF", "#B9BEF0FF", "#3B4482FF"},
    {"subtleFill", TavrinoxColor::subtleFill, "#EEF0F3FF", "#FFFFFF0F", "#EEF0F3FF", "#FFFFFF0F"},
    {"accentBackground", TavrinoxColor::accentBackground, "#EEF0FFFF", "#24283FFF", "#EEF0FFFF", "#24283FFF"},
    {"warning", TavrinoxColor::warning, "#835D00FF", "#F4B000FF", "#6C4C00FF", "#FFC738FF"},
    {"tileBackground", TavrinoxColor::tileBackground, "#EEF0F3FF", "#16181CFF", "#EEF0F3FF", "#16181CFF"},
    {"accentWash", TavrinoxColor::accentWash, "#5E6AD229", "#5E6AD233", "#5E6AD229", "#5E6AD233"},
    {"insetBackground", TavrinoxColor::insetBackground, "#F7F7F7FF", "#16181CFF", "#F7F7F7FF", "#16181CFF"},
    {"keycapBorder", TavrinoxColor::keycapBorder, "#DEE1E6FF", "#FFFFFF24", "#7C828AFF", "#FFFFFF61"},
    {"disabledFill", TavrinoxColor::disabledFill, "#EEF0F3FF", "#16181CFF", "#EEF0F3FF", "#16181CFF"},
};

TEST(TavrinoxColor, EveryRoleResolvesPerAppearanceAndContrast)
{
    // Keeps the table from losing a row unnoticed. Adding or removing a role means changing this
    // number too.
    ASSERT_EQ(std::size(kRoles), 33u);
    for (const RoleCase& c : kRoles) {
        SCOPED_TRACE(c.name);
        const DynamicColor role = c.role();
        // Contrast is passed explicitly here, so the system's accessibility setting plays no part
        // in these four lookups.
        EXPECT_EQ(hex(role.resolve(ColorScheme::light, false)), QString::fromLatin1(c.light));
        EXPECT_EQ(hex(role.resolve(ColorScheme::dark, false)), QString::fromLatin1(c.dark));
        EXPECT_EQ(hex(role.resolve(ColorScheme::light, true)), QString::fromLatin1(c.lightHighContrast));
        EXPECT_EQ(hex(role.resolve(ColorScheme::dark, true)), QString::fromLatin1(c.darkHighContrast));
    }
}

TEST(TavrinoxColor, IncreaseContrastIsReadAtEachResolution)
{
    {
        // The first argument is reduced motion and the second increased contrast. The inner braces
        // end this scope before the next one begins, so the two never overlap.
        AccessibilityScope scope(false, false);
        EXPECT_EQ(hex(TavrinoxColor::accent().resolve(ColorScheme::light)), QStringLiteral("#5E6AD2FF"));
    }
    AccessibilityScope scope(false, true);
    // Four-variant roles change at the next resolution; two-variant roles ignore the setting.
    EXPECT_EQ(hex(TavrinoxColor::accent().resolve(ColorScheme::light)), QStringLiteral("#424EB8FF"));
    // Danger has the same light value in both contrast columns of the table, so it shows that the
    // setting leaves such a role alone.
    EXPECT_EQ(hex(TavrinoxColor::danger().resolve(ColorScheme::light)), QStringLiteral("#CF202FFF"));
}

TEST(TavrinoxColor, WidgetFollowsDesktopPaletteUnlessItsWindowIsForced)
{
    // The palette belongs to the whole application, so it is saved here and put back below;
    // otherwise later tests would run with the dark one.
    const QPalette saved = QApplication::palette();
    // The two-colour constructor takes the button colour first and the window colour second. The
    // dark #202020 window colour is what makes the scheme dark; white is just the button.
    QApplication::setPalette(QPalette(Qt::white, QColor(0x20, 0x20, 0x20)));
    QWidget window;
    QWidget child(&window);
    EXPECT_EQ(colorSchemeFor(&child), ColorScheme::dark);
    EXPECT_EQ(hex(TavrinoxColor::textPrimary().resolve(&child)), QStringLiteral("#FFFFFFFF"));
    // The property is set on the window but queried through the child, so the lookup has to go up
    // to the window. It wins over the palette, which is still dark at this point.
    window.setProperty(kAppearancePropertyName, QStringLiteral("light"));
    EXPECT_EQ(colorSchemeFor(&child), ColorScheme::light);
    EXPECT_EQ(hex(TavrinoxColor::textPrimary().resolve(&child)), QStringLiteral("#0A0B0DFF"));
    // Any other appearance name counts as light.
    window.setProperty(kAppearancePropertyName, QStringLiteral("vibrant"));
    EXPECT_EQ(colorSchemeFor(&child), ColorScheme::light);
    QApplication::setPalette(saved);
    // With no widget there is no window to ask, so the system scheme applies. Comparing the two
    // calls holds on a light and on a dark desktop alike.
    EXPECT_EQ(colorSchemeFor(nullptr), systemColorScheme());
}

// Motion -----------------------------------------------------------------------------------------

TEST(TavrinoxMotion, StylesAndTheirReducedForms)
{
    using C = TavrinoxMotion::Animation::Curve;
    using S = TavrinoxMotion::Style;
    // The expected values without reduced motion. A damping of 1 marks a spring that settles
    // without overshoot, and pulse a style that runs back and forth until stopped.
    struct Case {
        S style;
        C curve;
        double seconds;
        double damping;
        bool pulse;
    };
    const Case cases[] = {
        {S::standard, C::spring, 0.22, 1, false},      {S::pageTransition, C::spring, 0.18, 1, false},
        {S::keyPress, C::spring, 0.72, 1, true},       {S::hover, C::easeOut, 0.12, 1, false},
        {S::press, C::easeOut, 0.08, 1, false},        {S::spring, C::spring, 0.34, 0.74, false},
        {S::appear, C::easeOut, 0.2, 1, false},        {S::dismiss, C::easeIn, 0.14, 1, false},
        {S::valueChange, C::spring, 0.16, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.style));
        const auto animation = TavrinoxMotion::animation(c.style, false);
        // Has to be a fatal check, since the lines below dereference the optional.
        ASSERT_TRUE(animation.has_value());
        EXPECT_EQ(animation->curve, c.curve);
        EXPECT_DOUBLE_EQ(animation->seconds, c.seconds);
        EXPECT_DOUBLE_EQ(animation->dampingFraction, c.damping);
        EXPECT_DOUBLE_EQ(animation->blendDuration, 0);
        EXPECT_EQ(animation->repeatsForeverReversing, c.pulse);
        // Reduced motion yields no animation at all for every style, rather than a shorter one.
        EXPECT_FALSE(TavrinoxMotion::animation(c.style, true).has_value());

        // Every curve starts at rest and ends exactly on the target.
        const QEasingCurve easing = animation->easingCurve();
        EXPECT_NEAR(easing.valueForProgress(0), 0, 1e-9);
        // A pulse covers the way out and back in a single pass, so it ends at 0 where the other
        // styles end at 1.
        EXPECT_NEAR(easing.valueForProgress(1), c.pulse ? 0 : 1, 1e-9);
        // Eased curves last exactly their seconds: 0.12 becomes 120 ms. Springs are left out, as
        // their duration is not compared with that value.
        if (c.curve != C::spring) {
            EXPECT_EQ(animation->durationMilliseconds(), qRound(c.seconds * 1000));
        }
    }
}

TEST(TavrinoxMotion, BouncySpringOvershootsAndCriticalSpringDoesNot)
{
    // Samples the curve at 201 evenly spaced points, both ends included, and returns the highest
    // value found, starting from 0.
    auto peak = [](TavrinoxMotion::Style style) {
        const QEasingCurve easing = TavrinoxMotion::animation(style, false)->easingCurve();
        double maximum = 0;
        for (int i = 0; i <= 200; ++i) {
            maximum = std::max(maximum, easing.valueForProgress(i / 200.0));
        }
        return maximum;
    };
    // A spring with damping 0.74 overshoots by about exp(-pi x 0.74 / 0.673), or 3 percent, so its
    // peak near 1.03 clears 1.01. At damping 1 nothing but rounding may exceed the target.
    EXPECT_GT(peak(TavrinoxMotion::Style::spring), 1.01);
    EXPECT_LE(peak(TavrinoxMotion::Style::standard), 1.0 + 1e-9);
}

TEST(TavrinoxMotion, PulseLoopsForeverThereAndBack)
{
    QVariantAnimation animation;
    TavrinoxMotion::configure(animation, *TavrinoxMotion::animation(TavrinoxMotion::Style::keyPress, false));
    // Qt reads a loop count of -1 as endless.
    EXPECT_EQ(animation.loopCount(), -1);
    const QEasingCurve easing = animation.easingCurve();
    // Half way through a pass the pulse is at its peak, and by the end it is back near 0. The next
    // pass therefore starts without a jump.
    EXPECT_NEAR(easing.valueForProgress(0.5), 1.0, 1e-3);
    EXPECT_NEAR(easing.valueForProgress(0.999), 0.0, 1e-2);
}

TEST(MotionValue, AnimatesWhenVisibleAndJumpsUnderReduceMotionOrWhenHidden)
{
    {
        // Reduced motion is switched off explicitly, so the animation runs whatever the desktop is
        // set to.
        AccessibilityScope scope(false);
        QWidget widget;
        // The widget must be visible before the target is set; the last block of this test shows a
        // hidden one jumping straight to the end.
        widget.show();
        MotionValue value(TavrinoxMotion::Style::hover, 0, &widget);
        value.setTarget(1);
        EXPECT_TRUE(value.isAnimating());
        EXPECT_LT(value.value(), 1.0);
        // The exact comparison is intended: the finished animation has to land on 1.0, not merely
        // close to it.
        EXPECT_TRUE(test::waitUntil([&] { return value.value() == 1.0; }));
    }
    {
        AccessibilityScope scope(true);
        QWidget widget;
        widget.show();
        MotionValue value(TavrinoxMotion::Style::hover, 0, &widget);
        value.setTarget(1);
        EXPECT_FALSE(value.isAnimating());
        EXPECT_EQ(value.value(), 1.0);
        // Reduced motion keeps a pulse still.
        MotionValue pulse(TavrinoxMotion::Style::keyPress, 0, &widget);
        pulse.startPulse(1);
        EXPECT_FALSE(pulse.isAnimating());
        EXPECT_EQ(pulse.value(), 0.0);
    }
    {
        AccessibilityScope scope(false);
        // Never shown, so there is nobody to animate for and the value reaches its target inside
        // setTarget, even with reduced motion off.
        QWidget hidden;
        MotionValue value(TavrinoxMotion::Style::standard, 0, &hidden);
        value.setTarget(1);
        EXPECT_EQ(value.value(), 1.0);
    }
}

TEST(MotionValue, PulseRunsUntilStopped)
{
    AccessibilityScope scope(false);
    QWidget widget;
    widget.show();
    MotionValue pulse(TavrinoxMotion::Style::keyPress, 0, &widget);
    pulse.startPulse(1);
    EXPECT_TRUE(pulse.isAnimating());
    QCoreApplication::processEvents();
    // Passing the half-way mark shows that the value really moves, beyond the animation merely
    // being marked as running.
    EXPECT_TRUE(test::waitUntil([&] { return pulse.value() > 0.5; }, 2000));
    pulse.stop();
    EXPECT_FALSE(pulse.isAnimating());
}

// Border -----------------------------------------------------------------------------------------------

TEST(TavrinoxBorder, StrokeIsCentredOnTheOutline)
{
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        // A 1-pixel stroke centred on x = 10 covers 9.5 to 10.5, so it half fills pixels 9 and 10
        // and leaves 8 empty. The painter's block must close before the image is read, so that
        // painting has finished.
        TavrinoxBorder{8, Qt::black, 1}.draw(painter, QRectF(10, 10, 20, 20));
    }
    // Half a pixel outside the left edge is covered, a whole pixel further out is not, and the
    // stroke fills nothing inside.
    EXPECT_GT(qAlpha(image.pixel(9, 20)), 0);
    EXPECT_GT(qAlpha(image.pixel(10, 20)), 0);
    EXPECT_EQ(qAlpha(image.pixel(8, 20)), 0);
    EXPECT_EQ(qAlpha(image.pixel(20, 20)), 0);
    // The corner is rounded: the rectangle's corner pixel stays empty.
    EXPECT_EQ(qAlpha(image.pixel(10, 10)), 0);
}

TEST(TavrinoxBorder, DrawnInsideStaysWithinTheBounds)
{
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        // Here the whole stroke lies within the rectangle: from x = 2 to 3 it fills pixel 2
        // completely, hence alpha 255, with both neighbours empty. Row 17 is the middle of the
        // side, far from the rounded corners.
        TavrinoxBorder{8, Qt::black, 1}.drawInside(painter, QRectF(2, 2, 30, 30));
    }
    EXPECT_EQ(qAlpha(image.pixel(1, 17)), 0);
    EXPECT_EQ(qAlpha(image.pixel(2, 17)), 255);
    EXPECT_EQ(qAlpha(image.pixel(3, 17)), 0);
}

TEST(TavrinoxBorder, ContinuousCornersStayInsideTheCircularCorner)
{
    // The probes at 0.5 from the edges show that the sides stay straight up to the bounds, while
    // (1, 1) falls in the cut-off corner.
    const QPainterPath path = continuousRoundedRect(QRectF(0, 0, 100, 60), 8);
    EXPECT_TRUE(path.contains(QPointF(50, 30)));
    EXPECT_TRUE(path.contains(QPointF(50, 0.5)));
    EXPECT_TRUE(path.contains(QPointF(0.5, 30)));
    EXPECT_FALSE(path.contains(QPointF(1, 1)));
    // The curve meets the circular arc's midpoint (2.34, 2.34) for radius 8.
    EXPECT_TRUE(path.contains(QPointF(3.2, 3.2)));
    // With the point above, this brackets the outline on the diagonal: 8 - 8 / sqrt(2) = 2.34 lies
    // between 1.8 outside and 3.2 inside.
    EXPECT_FALSE(path.contains(QPointF(1.8, 1.8)));
    // A radius larger than the shape is limited to half of its shorter side.
    EXPECT_TRUE(continuousRoundedRect(QRectF(0, 0, 10, 10), 50).contains(QPointF(5, 5)));
}

} // namespace
} // namespace tavrinox
