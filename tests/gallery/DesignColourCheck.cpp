/*
 * Grabs a widget tree as an image and samples it on a grid, crediting each sampled point to the
 * designed surface that shows there and counting the colours per surface. Colours that fill enough
 * of a surface are compared with the design tokens resolved for the given scheme, and those that
 * match none become text findings. Points on labels, buttons and other widgets that are neither
 * surfaces nor containers are left out, so only fills are judged.
 */
#include "tests/gallery/DesignColourCheck.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QImage>
#include <QMenu>
#include <QWidget>

#include <typeinfo>

#include "app/foundation/design/TavrinoxColor.h"
#include "app/ui/about/AboutInfoSheet.h"
#include "app/ui/components/DesignedAlertSheet.h"
#include "app/ui/components/DesignedCard.h"
#include "app/ui/components/DesignedPage.h"
#include "app/ui/mainwindow/MainWindowSidebar.h"
#include "app/permissions/onboarding/OnboardingView.h"

namespace tavrinox::gallery {

namespace {

// In widget coordinates, not image pixels: one sample stands for a 4 by 4 square, so the minimum
// of 20 samples below means about 320 square units of one colour.
constexpr int kStep = 4;
constexpr int kTolerance = 3;

// A token missing from this list is treated as off-design wherever it fills a surface, so a new
// fill colour has to be added here too.
QList<DynamicColor> allTokens()
{
    using namespace TavrinoxColor;
    return {textPrimary(),      textSecondary(),   controlBackground(), controlBorder(),   cardBackground(),
            cardBorder(),       pageBackground(),  accent(),            border(),          panelBackground(),
            textTertiary(),     danger(),          accentFill(),        accentFillPressed(), dangerBackground(),
            pressedFill(),      hoverFill(),       dangerBorder(),      success(),         sidebarBackground(),
            windowBackground(), textMuted(),       sidebarSelection(),  accentBorder(),    subtleFill(),
            accentBackground(), warning(),         tileBackground(),    accentWash(),      insetBackground(),
            keycapBorder(),     disabledFill()};
}

QColor over(const QColor& top, const QColor& bottom)
{
    // Source-over blending that assumes an opaque bottom, so the result is opaque: black at alpha
    // 0.5 over white gives mid grey.
    const double a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + bottom.redF() * (1 - a)),
                            float(top.greenF() * a + bottom.greenF() * (1 - a)),
                            float(top.blueF() * a + bottom.blueF() * (1 - a)));
}

// The token colours as they can show: opaque ones as they are, translucent ones over any opaque one.
QList<QColor> tokenColours(ColorScheme scheme)
{
    // Split first, because each translucent token needs the complete opaque list beneath it: 3
    // opaque and 2 translucent tokens yield 3 + 2 × 3 = 9 colours.
    QList<QColor> opaque, translucent;
    for (const DynamicColor& token : allTokens()) {
        const QColor c = token.resolve(scheme);
        (c.alpha() == 255 ? opaque : translucent).append(c);
    }
    QList<QColor> all = opaque;
    for (const QColor& top : translucent) {
        for (const QColor& bottom : opaque) {
            all.append(over(top, bottom));
        }
    }
    return all;
}

bool isToken(QRgb pixel, const QList<QColor>& tokens)
{
    // This constructor ignores the alpha bits, so the masked key from the sampling loop still
    // gives an opaque colour.
    const QColor c(pixel);
    return std::any_of(tokens.cbegin(), tokens.cend(), [&](const QColor& t) {
        return std::abs(c.red() - t.red()) <= kTolerance && std::abs(c.green() - t.green()) <= kTolerance
            && std::abs(c.blue() - t.blue()) <= kTolerance;
    });
}

bool isSurface(const QWidget* w)
{
    // Widgets of other classes can opt in through the dynamic property.
    return dynamic_cast<const DesignedPage*>(w) || dynamic_cast<const MainWindowSidebar*>(w)
        || dynamic_cast<const DesignedCard*>(w) || dynamic_cast<const AboutInfoSheet*>(w)
        || dynamic_cast<const OnboardingView*>(w) || dynamic_cast<const DesignedAlertSheet*>(w)
        || qobject_cast<const QMenu*>(w) || qobject_cast<const QAbstractScrollArea*>(w)
        || w->property("tavrinox.gallery.surface").toBool();
}

// A plain container or a scroll area's viewport: part of the surface it lies on, whether it lets
// the surface show through or fills itself (with the palette, which is how a surface goes grey).
bool isContainer(const QWidget* w)
{
    // The exact type is compared because a cast would accept every widget, labels and buttons
    // included.
    return typeid(*w) == typeid(QWidget) || w->objectName() == QLatin1String("qt_scrollarea_viewport");
}

QString describe(const QWidget* w)
{
    QString name = QString::fromLatin1(w->metaObject()->className());
    if (name == QLatin1String("QWidget")) {
        // A subclass without its own meta-object also reports "QWidget" here; the runtime type
        // name tells it apart.
        name = QString::fromLatin1(typeid(*w).name());
    }
    if (!w->objectName().isEmpty()) {
        name += QLatin1Char('#') + w->objectName();
    }
    return name;
}

} // namespace

QStringList findOffDesignColours(QWidget* root, ColorScheme scheme)
{
    const QImage image = root->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal ratio = image.devicePixelRatio();
    const QList<QColor> tokens = tokenColours(scheme);
    // Every free point of a surface: the deepest widget there is the surface itself or a
    // container that lets it show through.
    QHash<QWidget*, QHash<QRgb, int>> counts;
    QHash<QWidget*, int> totals;
    for (int y = 2; y < root->height() - 2; y += kStep) {
        for (int x = 2; x < root->width() - 2; x += kStep) {
            QWidget* w = root->childAt(x, y);
            if (!w) {
                w = root;
            }
            // Climbs from a container to the surface it lies on, stopping at the first widget that
            // is neither, or at the root.
            while (w && w != root && !isSurface(w) && isContainer(w)) {
                w = w->parentWidget();
            }
            if (!w || !isSurface(w)) {
                continue;
            }
            // Off the rounded edges and borders of the surface.
            const QPoint local = w->mapFrom(root, QPoint(x, y));
            if (!w->rect().adjusted(6, 6, -6, -6).contains(local)) {
                continue;
            }
            // The image is in device pixels: at ratio 2, point (10, 6) reads pixel (20, 12).
            const QRgb pixel = image.pixel(int(x * ratio), int(y * ratio)) & 0xFFFFFF;
            ++counts[w][pixel];
            ++totals[w];
        }
    }
    QStringList findings;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const int total = totals.value(it.key());
        for (auto c = it.value().cbegin(); c != it.value().cend(); ++c) {
            // Both limits must hold: of 500 points a colour needs 50, but of 150 it needs 20, not
            // 15. Several colours of one surface can each be reported.
            if (c.value() * 10 >= total && c.value() >= 20 && !isToken(c.key(), tokens)) {
                findings.append(QStringLiteral("%1 filled with %2 (%3 of %4 points), not a design colour")
                                    .arg(describe(it.key()), QColor(c.key()).name())
                                    .arg(c.value())
                                    .arg(total));
            }
        }
    }
    return findings;
}

} // namespace tavrinox::gallery
