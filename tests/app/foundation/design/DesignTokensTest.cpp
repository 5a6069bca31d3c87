/*
 * Measures the design layer by its results: contrast ratios from resolved colours, easing curves
 * sampled at chosen progress, and pixels left by drawn borders. The colour tests resolve a role
 * for a scheme and contrast setting, blend translucent layers down to an opaque colour, and then
 * compare numbers or hex text. The motion tests first check the plain animation descriptions, then
 * run live values, which need a shown widget and a turning event loop to advance. Accessibility
 * overrides and the application palette are shared by the whole process, so a test that changes
 * them puts them back or clears them before it ends.
 */
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QWidget>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "app/foundation/design/TavrinoxBorder.h"
#include "app/foundation/design/TavrinoxColor.h"
#include "app/foundation/design/TavrinoxMotion.h"
#include "tests/app/foundation/design/DesignTestSupport.h"
#include "tests/support/QtPrinters.h"

namespace tavrinox {
namespace {

using test::AccessibilityScope;

// #RRGGBBAA as text, for readable failures.
QString hex(const QColor& c)
{
    // Each channel is padded to two digits, so QColor(10, 11, 13) becomes #0A0B0DFF. Without the
    // padding, different colours could give the same text.
    return QStringLiteral("#%1%2%3%4")
        .arg(c.red(), 2, 16, QLatin1Char('0'))
        .arg(c.green(), 2, 16, QLatin1Char('0'))
        .arg(c.blue(), 2, 16, QLatin1Char('0'))
        .arg(c.alpha(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

// Relative luminance and contrast ratio as WCAG 2 defines them.
double luminance(const QColor& c)
{
    // The weights apply to linear light, so each sRGB channel is linearised first. Black gives 0
    // and white gives 1. Alpha is ignored, so a translucent colour has to be blended with over()
    // before it comes here.
    const auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// The order of the arguments does not matter, because the lighter colour is always put on top of
// the fraction. Black against white gives 1.05 / 0.05 = 21, and two equal colours give 1, the
// lowest possible ratio.
double contrast(const QColor& a, const QColor& b)
{
    const double x = luminance(a), y = luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// `top` drawn over the opaque `below`.
QColor over(const QColor& top, const QColor& below)
{
    // The result is opaque, as fromRgbF gets no alpha, so it can serve as `below` for the next
    // layer. Black at alpha 0.5 over white gives 0.5 in each channel. The alpha of `below` is not
    // looked at.
    const double a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + below.redF() * (1 - a)), float(top.greenF() * a + below.greenF() * (1 - a)),
                            float(top.blueF() * a + below.blueF() * (1 - a)));
}

// Every text role reads on every surface text is set on, in both appearances, with and without
// increased contrast: body text at least 7:1, secondary text 4.5:1 (WCAG AA), muted text, the
// accent and the status colours 3:1 (large text and symbols); increased contrast never lowers
// a text's or a border's contrast.
TEST(TavrinoxColor, TextAndBordersKeepTheirContrastOnEverySurfaceInBothAppearances)
{
    // The roles are held as functions, not as colours, so that one table serves each combination
    // of scheme and contrast.
    struct Foreground {
        const char* name;
        DynamicColor (*role)();
        double minimum;  // 1: no floor, only never weaker under increased contrast
    } foregrounds[] = {
        {"textPrimary", TavrinoxColor::textPrimary, 7},  {"textSecondary", TavrinoxColor::textSecondary, 4.5},
        {"textMuted", TavrinoxColor::textMuted, 3},      {"accent", TavrinoxColor::accent, 3},
        {"danger", TavrinoxColor::danger, 3},            {"success", TavrinoxColor::success, 3},
        {"warning", TavrinoxColor::warning, 3},          {"textTertiary", TavrinoxColor::textTertiary, 1},
        {"border", TavrinoxColor::border, 1},            {"controlBorder", TavrinoxColor::controlBorder, 1},
        {"cardBorder", TavrinoxColor::cardBorder, 1},    {"keycapBorder", TavrinoxColor::keycapBorder, 1},
    };
    struct Surface {
        const char* name;
        DynamicColor (*role)();
    } surfaces[] = {
        {"windowBackground", TavrinoxColor::windowBackground}, {"pageBackground", TavrinoxColor::pageBackground},
        {"cardBackground", TavrinoxColor::cardBackground},     {"controlBackground", TavrinoxColor::controlBackground},
        {"panelBackground", TavrinoxColor::panelBackground},   {"sidebarBackground", TavrinoxColor::sidebarBackground},
        {"sidebarSelection", TavrinoxColor::sidebarSelection}, {"tileBackground", TavrinoxColor::tileBackground},
        {"insetBackground", TavrinoxColor::insetBackground},
    };
    // The trace names the scheme and the pair of roles, since one failing expectation is otherwise
    // hard to place among so many combinations.
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        for (const Surface& surface : surfaces) {
            for (const Foreground& foreground : foregrounds) {
                SCOPED_TRACE(std::string(scheme == ColorScheme::light ? "light " : "dark ") + foreground.name + " on " +
                             surface.name);
                // Starts again at 0 for each pair, so the normal pass is held only to its minimum
                // and the increased pass is held to the normal one. This depends on false coming
                // before true in the loop.
                double previous = 0;
                for (const bool increased : {false, true}) {
                    // Layers are blended from the bottom up: the surface over the window
                    // background, then the foreground over that result. A translucent border or
                    // surface is thus measured as it looks on screen, not by its raw colour.
                    const QColor window = TavrinoxColor::windowBackground().resolve(scheme, increased);
                    const QColor below = over(surface.role().resolve(scheme, increased), window);
                    const double ratio = contrast(over(foreground.role().resolve(scheme, increased), below), below);
                    EXPECT_GE(ratio, foreground.minimum) << "increased contrast " << increased;
                    // The small allowance keeps rounding from failing a role whose colours are the
                    // same in both settings.
                    EXPECT_GE(ratio + 1e-9, previous) << "weaker under increased contrast";
                    previous = ratio;
                }
            }
        }
    }
}

// The two appearances are told apart: no text role and no surface resolves alike in both.
TEST(TavrinoxColor, LightAndDarkResolveDifferently)
{
    for (DynamicColor (*role)() : {TavrinoxColor::textPrimary, TavrinoxColor::textSecondary, TavrinoxColor::pageBackground,
                                   TavrinoxColor::windowBackground, TavrinoxColor::cardBackground}) {
        // Both contrast settings are tried, because a role may hold separate colours for increased
        // contrast and those could coincide even where the normal ones differ.
        for (const bool increased : {false, true}) {
            EXPECT_NE(hex(role().resolve(ColorScheme::light, increased)), hex(role().resolve(ColorScheme::dark, increased)));
        }
    }
}

TEST(TavrinoxColor, IncreaseContrastIsReadAtEachResolution)
{
    {
        // The inner block ends this scope before the next one starts. The destructor clears both
        // overrides instead of restoring earlier values, so a scope that outlived the start of
        // another would wipe the other's settings.
        AccessibilityScope scope(false, false);
        EXPECT_EQ(hex(TavrinoxColor::accent().resolve(ColorScheme::light)), QStringLiteral("#5E6AD2FF"));
    }
    AccessibilityScope scope(false, true);
    // Four-variant roles change at the next resolution; two-variant roles ignore the setting.
    EXPECT_EQ(hex(TavrinoxColor::accent().resolve(ColorScheme::light)), QStringLiteral("#424EB8FF"));
    EXPECT_EQ(hex(TavrinoxColor::danger().resolve(ColorScheme::light)), QStringLiteral("#CF202FFF"));
}

TEST(TavrinoxColor, WidgetFollowsDesktopPaletteUnlessItsWindowIsForced)
{
    // The palette belongs to the whole application, so it is saved here and set back below; later
    // tests would otherwise run with a dark desktop.
    const QPalette saved = QApplication::palette();
    // The second argument is the window colour. A grey of 0x20 there makes the desktop palette
    // count as dark.
    QApplication::setPalette(QPalette(Qt::white, QColor(0x20, 0x20, 0x20)));
    QWidget window;
    QWidget child(&window);
    EXPECT_EQ(colorSchemeFor(&child), ColorScheme::dark);
    EXPECT_EQ(hex(TavrinoxColor::textPrimary().resolve(&child)), QStringLiteral("#FFFFFFFF"));
    // The property is set on the window but asked for through the child, which shows that the
    // lookup goes up to the window. It overrides the dark palette that is still in force.
    window.setProperty(kAppearancePropertyName, QStringLiteral("light"));
    EXPECT_EQ(colorSchemeFor(&child), ColorScheme::light);
    EXPECT_EQ(hex(TavrinoxColor::textPrimary().resolve(&child)), QStringLiteral("#0A0B0DFF"));
    // Any other appearance name counts as light.
    window.setProperty(kAppearancePropertyName, QStringLiteral("vibrant"));
    EXPECT_EQ(colorSchemeFor(&child), ColorScheme::light);
    QApplication::setPalette(saved);
    EXPECT_EQ(colorSchemeFor(nullptr), systemColorScheme());
}

// Motion -----------------------------------------------------------------------------------------

TEST(TavrinoxMotion, StylesAndTheirReducedForms)
{
    using C = TavrinoxMotion::Animation::Curve;
    using S = TavrinoxMotion::Style;
    struct Case {
        S style;
        C curve;
        double seconds;
        double damping;
        bool pulse;
    };
    // Only keyPress pulses, and only the spring style is damped below 1, so these two rows are the
    // ones that the overshoot and pulse tests below rely on.
    const Case cases[] = {
        {S::standard, C::spring, 0.22, 1, false},      {S::pageTransition, C::spring, 0.18, 1, false},
        {S::keyPress, C::spring, 0.72, 1, true},       {S::hover, C::easeOut, 0.12, 1, false},
        {S::press, C::easeOut, 0.08, 1, false},        {S::spring, C::spring, 0.34, 0.74, false},
        {S::appear, C::easeOut, 0.2, 1, false},        {S::dismiss, C::easeIn, 0.14, 1, false},
        {S::valueChange, C::spring, 0.16, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.style));
        // The second argument stands for reduced motion. With false each style has an animation;
        // with true, checked further down, it has none, and callers must be ready for an empty
        // result.
        const auto animation = TavrinoxMotion::animation(c.style, false);
        ASSERT_TRUE(animation.has_value());
        EXPECT_EQ(animation->curve, c.curve);
        EXPECT_DOUBLE_EQ(animation->seconds, c.seconds);
        EXPECT_DOUBLE_EQ(animation->dampingFraction, c.damping);
        EXPECT_DOUBLE_EQ(animation->blendDuration, 0);
        EXPECT_EQ(animation->repeatsForeverReversing, c.pulse);
        EXPECT_FALSE(TavrinoxMotion::animation(c.style, true).has_value());

        // Every curve starts at rest and ends exactly on the target.
        const QEasingCurve easing = animation->easingCurve();
        // A pulse covers the way there and back in one run of the curve, so at progress 1 it is
        // back at 0 while the others have reached 1.
        EXPECT_NEAR(easing.valueForProgress(0), 0, 1e-9);
        EXPECT_NEAR(easing.valueForProgress(1), c.pulse ? 0 : 1, 1e-9);
        // Only for the easing curves is the duration compared with the stated seconds, for example
        // 0.12 s and 120 ms for hover. Springs are left out of this comparison.
        if (c.curve != C::spring) {
            EXPECT_EQ(animation->durationMilliseconds(), qRound(c.seconds * 1000));
        }
    }
}

TEST(TavrinoxMotion, BouncySpringOvershootsAndCriticalSpringDoesNot)
{
    // Samples the curve at 201 points, 0.005 apart, and keeps the highest value. An ideal spring
    // damped at 0.74 peaks about 3 percent beyond its target, well clear of the 1.01 asked for
    // below, while one damped at 1 never passes it.
    auto peak = [](TavrinoxMotion::Style style) {
        const QEasingCurve easing = TavrinoxMotion::animation(style, false)->easingCurve();
        double maximum = 0;
        for (int i = 0; i <= 200; ++i) {
            maximum = std::max(maximum, easing.valueForProgress(i / 200.0));
        }
        return maximum;
    };
    EXPECT_GT(peak(TavrinoxMotion::Style::spring), 1.01);
    EXPECT_LE(peak(TavrinoxMotion::Style::standard), 1.0 + 1e-9);
}

TEST(TavrinoxMotion, PulseLoopsForeverThereAndBack)
{
    QVariantAnimation animation;
    // configure() carries both the looping and the curve over to the Qt animation. A loop count of
    // -1 is Qt's way of saying forever.
    TavrinoxMotion::configure(animation, *TavrinoxMotion::animation(TavrinoxMotion::Style::keyPress, false));
    EXPECT_EQ(animation.loopCount(), -1);
    const QEasingCurve easing = animation.easingCurve();
    // The peak is halfway. The second sample is taken at 0.999 and not at 1, so it shows the curve
    // itself coming back down and not merely a fixed end value.
    EXPECT_NEAR(easing.valueForProgress(0.5), 1.0, 1e-3);
    EXPECT_NEAR(easing.valueForProgress(0.999), 0.0, 1e-2);
}

TEST(MotionValue, AnimatesWhenVisibleAndJumpsUnderReduceMotionOrWhenHidden)
{
    {
        AccessibilityScope scope(false);
        QWidget widget;
        // The widget has to be shown before the target is set, since a hidden one makes the value
        // jump, as the last block checks. No events have run when value() is first read, so it is
        // still short of 1.
        widget.show();
        MotionValue value(TavrinoxMotion::Style::hover, 0, &widget);
        value.setTarget(1);
        EXPECT_TRUE(value.isAnimating());
        EXPECT_LT(value.value(), 1.0);
        EXPECT_TRUE(test::waitUntil([&] { return value.value() == 1.0; }));
    }
    {
        // No event loop runs in this block, so the target must be reached inside setTarget()
        // itself.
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
    // A pulse never settles on a final value, so the test waits for it to pass halfway. The wait
    // may last two seconds instead of the default one, which leaves room for this slower style.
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
        // The painter lives in its own block so that it has finished before the pixels are read. A
        // stroke 1 wide centred on x = 10 runs from 9.5 to 10.5, so columns 9 and 10 are each only
        // partly covered and the checks ask for more than 0, not for 255.
        QPainter painter(&image);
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
        // Drawn inside, the stroke fills x from 2 to 3, which is exactly column 2. That column is
        // therefore fully opaque and its neighbours stay empty. Row 17 is halfway down, away from
        // the rounded corners.
        QPainter painter(&image);
        TavrinoxBorder{8, Qt::black, 1}.drawInside(painter, QRectF(2, 2, 30, 30));
    }
    EXPECT_EQ(qAlpha(image.pixel(1, 17)), 0);
    EXPECT_EQ(qAlpha(image.pixel(2, 17)), 255);
    EXPECT_EQ(qAlpha(image.pixel(3, 17)), 0);
}

TEST(TavrinoxBorder, ContinuousCornersStayInsideTheCircularCorner)
{
    // The first three points show that the middle and the straight edges are kept, half a unit in
    // from the border; the later ones probe the corner along its diagonal.
    const QPainterPath path = continuousRoundedRect(QRectF(0, 0, 100, 60), 8);
    EXPECT_TRUE(path.contains(QPointF(50, 30)));
    EXPECT_TRUE(path.contains(QPointF(50, 0.5)));
    EXPECT_TRUE(path.contains(QPointF(0.5, 30)));
    EXPECT_FALSE(path.contains(QPointF(1, 1)));
    // The curve meets the circular arc's midpoint (2.34, 2.34) for radius 8.
    EXPECT_TRUE(path.contains(QPointF(3.2, 3.2)));
    // A circular corner has its centre at (8, 8). This point is about 8.77 from it and so outside,
    // while (3.2, 3.2) is about 6.79 away and inside.
    EXPECT_FALSE(path.contains(QPointF(1.8, 1.8)));
    // A radius larger than the shape is limited to half of its shorter side.
    EXPECT_TRUE(continuousRoundedRect(QRectF(0, 0, 10, 10), 50).contains(QPointF(5, 5)));
}

} // namespace
} // namespace tavrinox
