/*
 * Tests the layers that draw a selection, first as state and then as pixels. update() works out
 * veil, outline, hairline, label and instruction from its arguments, and paint() draws the result.
 * The early tests read the layers after update(); the later ones paint into an image and look at
 * pixels. The regions that the layers report, changedRegion between two states and the chrome and
 * clear regions of one state, are held against painted pixels, since a caller that repaints or
 * composes in parts depends on them.
 */
#include "app/capture/selection/ScreenshotSelectionLayers.h"
#include "app/capture/selection/WindowSystemBackdropPresenter.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "tests/support/GeometryPrinters.h"
#include "tests/support/QtPrinters.h"

namespace tavrinox {
namespace {

// The panel's area in points, and the size of the painted images before scaling.
const QRectF kBounds(0, 0, 400, 300);

TEST(ScreenshotSelectionLayers, WithoutASelectionOnlyTheVeilAndTheInstructionShow)
{
    ScreenshotSelectionLayers layers;
    // After the selection come two switches, for the veil and for outline and label together, then
    // instruction, bounds, corner radius and scale.
    layers.update(std::nullopt, true, true, QStringLiteral("Drag"), kBounds, 6, 2);
    EXPECT_FALSE(layers.dimming().hidden);
    EXPECT_EQ(layers.dimming().path.boundingRect(), kBounds);
    EXPECT_TRUE(layers.dimming().path.contains(QPointF(200, 150)));  // no hole
    EXPECT_TRUE(layers.primary().hidden);
    EXPECT_TRUE(layers.accent().hidden);
    EXPECT_TRUE(layers.labelBackground().hidden);
    EXPECT_TRUE(layers.label().hidden);
    EXPECT_FALSE(layers.instruction().hidden);
    EXPECT_EQ(layers.instruction().frame.topLeft(), QPointF(24, 24));
    EXPECT_EQ(layers.contentsScale(), 2);
}

TEST(ScreenshotSelectionLayers, SelectionCutsAHoleAndIsOutlinedWithItsSize)
{
    ScreenshotSelectionLayers layers;
    layers.update(Rect(50, 40, 120.7, 80.2), true, true, std::nullopt, kBounds, 6, 1);
    EXPECT_FALSE(layers.dimming().path.contains(QPointF(100, 80)));  // the hole
    EXPECT_TRUE(layers.dimming().path.contains(QPointF(20, 20)));
    EXPECT_FALSE(layers.primary().hidden);
    EXPECT_EQ(layers.primary().lineWidth, 2);
    EXPECT_EQ(layers.accent().lineWidth, 1);
    // The hairline runs 1 point outside the outline.
    EXPECT_EQ(layers.accent().path.boundingRect(), QRectF(49, 39, 122.7, 82.2));
    // The label cuts fractions off and does not round: 120.7 reads 120. The outline's path keeps
    // them.
    EXPECT_EQ(layers.label().text, QStringLiteral("120 x 80"));
    EXPECT_TRUE(layers.instruction().hidden);
}

TEST(ScreenshotSelectionLayers, LabelPlateHangsBelowTheSelectionAndStaysOnThePanel)
{
    // Measured at run time because font metrics differ between machines; the expected plate is
    // built from it.
    const qreal textHeight = QFontMetricsF(ScreenshotSelectionLayers::labelFont()).height();
    // The plate starts 8 below the selection: 20 + 100 + 8 = 128. A selection ending at 300 would
    // put it at 308, outside the panel, so it moves up until 8 points are free beneath it: 300 -
    // (textHeight + 10) - 8.
    struct Case {
        const char* name;
        Rect selection;
        qreal plateTop;
        QString text;
        bool atTheRightEdge = false;
    } cases[] = {
        {"below", Rect(10, 20, 640, 100), 128, QStringLiteral("640 x 100")},
        {"touching the bottom edge", Rect(10, 200, 30, 100), 300 - textHeight - 18, QStringLiteral("30 x 100")},
        {"half a point", Rect(10, 20, 0.5, 0.5), 28.5, QStringLiteral("0 x 0")},
        // The part of a drag across screens that is kept can be a narrow strip at a screen's edge.
        {"a narrow strip at the right edge", Rect(kBounds.width() - 6, 20, 6, 100), 128, QStringLiteral("6 x 100"), true},
    };
    for (const Case& c : cases) {
        ScreenshotSelectionLayers layers;
        layers.update(c.selection, true, true, std::nullopt, kBounds, 6, 1);
        const QRectF plate = layers.labelBackground().frame;
        EXPECT_DOUBLE_EQ(plate.top(), c.plateTop) << c.name;
        // The strip starts at 394 and the plate is wider than the 6 points left there, so it moves
        // left until it ends at 400. Elsewhere it lines up with the selection's left edge.
        if (c.atTheRightEdge) {
            EXPECT_DOUBLE_EQ(plate.right(), kBounds.width()) << c.name;
        } else {
            EXPECT_DOUBLE_EQ(plate.left(), c.selection.minX()) << c.name;
        }
        EXPECT_DOUBLE_EQ(plate.height(), textHeight + 10) << c.name;
        // The text is inset by 8 at the sides and by 5 above and below, which accounts for the 10
        // in the plate's height.
        EXPECT_EQ(layers.label().frame, plate.adjusted(8, 5, -8, -5)) << c.name;
        EXPECT_EQ(layers.label().text, c.text) << c.name;
        EXPECT_EQ(layers.labelBackground().cornerRadius, 6) << c.name;
    }
}

TEST(ScreenshotSelectionLayers, OptionsHideTheirLayers)
{
    ScreenshotSelectionLayers layers;
    layers.update(Rect(10, 10, 50, 50), false, true, std::nullopt, kBounds, 22, 1);
    EXPECT_TRUE(layers.dimming().hidden);
    EXPECT_FALSE(layers.primary().hidden);
    EXPECT_FALSE(layers.label().hidden);
    // The same object is updated again: this call has to bring the veil back as well as hide the
    // outline, so nothing of the earlier state may stick.
    layers.update(Rect(10, 10, 50, 50), true, false, std::nullopt, kBounds, 22, 1);
    EXPECT_FALSE(layers.dimming().hidden);
    EXPECT_TRUE(layers.primary().hidden);
    EXPECT_TRUE(layers.label().hidden);
}

// Opaque white with one pixel per point: the veil shows as grey, and a pixel that nothing was
// drawn on stays exactly white.
QImage paintedOver(const ScreenshotSelectionLayers& layers)
{
    QImage image(kBounds.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    layers.paint(painter);
    return image;
}

TEST(ScreenshotSelectionLayers, PaintsTheVeilOutsideAndLeavesTheInsideUntouched)
{
    ScreenshotSelectionLayers layers;
    layers.update(Rect(100, 50, 200, 150), true, true, std::nullopt, kBounds, 6, 1);
    const QImage image = paintedOver(layers);
    EXPECT_EQ(image.pixel(200, 120), qRgb(255, 255, 255));
    // White under black at 0.46.
    const QColor veiled = image.pixelColor(20, 20);
    // 255 x 0.54 = 137.7.
    EXPECT_NEAR(veiled.red(), 138, 1);
    EXPECT_EQ(veiled.red(), veiled.blue());
    // The outline sits on the selection's edge: light, and darker just outside.
    EXPECT_GT(qGray(image.pixel(200, 50)), 200);
    // Under 120 is darker than the 138 of the veil alone, so the hairline must reach this pixel.
    EXPECT_LT(qGray(image.pixel(200, 48)), 120);
}

// Every pixel that differs between two states lies in the region reported as changed.
TEST(ScreenshotSelectionLayers, ChangedRegionCoversEveryChangedPixel)
{
    const std::optional<QString> drag = QStringLiteral("Drag to select a region. Press Esc to cancel.");
    struct State {
        std::optional<Rect> selection;
        std::optional<QString> instruction;
        qreal radius;
    };
    // Steps that a pick can go through. In "label pushed up" the selection's end moves from 260 to
    // 299, and 299 + 8 = 307 no longer fits in 300. In "shrinking past the start" the rectangle
    // ends up on the other side of (100, 100).
    struct Case {
        const char* name;
        State before, after;
    } cases[] = {
        {"first press", {std::nullopt, drag, 6}, {Rect(100, 100, 0, 0), drag, 6}},
        {"growing", {Rect(100, 100, 40, 30), drag, 6}, {Rect(100, 100, 180, 120), drag, 6}},
        {"shrinking past the start", {Rect(100, 100, 180, 120), drag, 6}, {Rect(60, 70, 40, 30), drag, 6}},
        {"label pushed up", {Rect(10, 200, 80, 60), drag, 6}, {Rect(10, 200, 80, 99), drag, 6}},
        {"frozen", {Rect(30, 40, 200, 100), drag, 6}, {Rect(30, 40, 200, 100), std::nullopt, 6}},
        {"window to window", {Rect(0, 0, 300, 200), drag, 22}, {Rect(150, 120, 240, 170), drag, 22}},
        {"window gone", {Rect(150, 120, 240, 170), drag, 22}, {std::nullopt, drag, 22}},
    };
    for (const Case& c : cases) {
        ScreenshotSelectionLayers before, after;
        before.update(c.before.selection, true, true, c.before.instruction, kBounds, c.before.radius, 1);
        // The later state starts as a copy of the earlier one, so update() runs over existing
        // layers and not over empty ones.
        after = before;
        after.update(c.after.selection, true, true, c.after.instruction, kBounds, c.after.radius, 1);
        const QRegion changed = ScreenshotSelectionLayers::changedRegion(before, after);
        const QImage a = paintedOver(before), b = paintedOver(after);
        int outside = 0;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                // The region may include pixels that did not change. A changed pixel outside it is
                // what counts, because it would stay stale if the region alone were repainted.
                if (a.pixel(x, y) != b.pixel(x, y) && !changed.contains(QPoint(x, y))) {
                    ++outside;
                }
            }
        }
        EXPECT_EQ(outside, 0) << c.name;
        // An upper limit: the region's bounding box may cover no more than the panel's 120000
        // points.
        EXPECT_LT(changed.boundingRect().width() * changed.boundingRect().height(), 400 * 300 + 1) << c.name;
    }
}

// What a panel shown by the window system leaves to its background or to the plain frozen
// screen must be exactly that: outside the chrome region the layers paint nothing but the veil,
// inside the clear region nothing at all, at every scale the device pixels are counted in.
TEST(ScreenshotSelectionLayers, OutsideTheChromeTheyPaintOnlyThePlainVeilOrNothing)
{
    const std::optional<QString> drag = QStringLiteral("Drag to select a region. Press Esc to cancel.");
    struct Case {
        const char* name;
        std::optional<Rect> selection;
        std::optional<QString> instruction;
        qreal radius;
    } cases[] = {
        {"no selection", std::nullopt, drag, 6},
        {"a point pressed", Rect(100, 100, 0, 0), drag, 6},
        {"a region", Rect(100, 50, 200, 150), drag, 6},
        {"a thin region", Rect(40, 60, 300, 9), drag, 6},
        {"label at the bottom edge", Rect(10, 200, 80, 99), std::nullopt, 6},
        {"a window", Rect(0, 0, 400, 300), std::nullopt, 22},
    };
    // This value is not premultiplied but the image is, so qPremultiply below brings the two
    // together.
    const QRgb veil = ScreenshotSelectionLayers::dimmingColor().rgba();
    // A scale of 1.5 puts edges between device pixels: the thin region ends at 60 + 9 = 69 points,
    // which is 103.5.
    for (const qreal scale : {1.0, 1.5, 2.0}) {
        for (const Case& c : cases) {
            ScreenshotSelectionLayers layers;
            layers.update(c.selection, true, true, c.instruction, kBounds, c.radius, scale);
            // 600 x 450 pixels at scale 1.5. It starts out transparent, so a pixel that nothing is
            // drawn on keeps alpha 0.
            QImage image((kBounds.size() * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            // Set before the painter begins, so that the layers go on drawing in points at each
            // scale.
            image.setDevicePixelRatio(scale);
            {
                // The inner block ends the painter before the pixels are read.
                QPainter painter(&image);
                layers.paint(painter);
            }
            // The layers report their regions in points while the loop counts device pixels, so
            // both are converted before the lookup.
            const QRegion chrome = WindowSystemBackdropPresenter::devicePixelsOf(layers.chromeRegion(), scale);
            const QRegion clear = WindowSystemBackdropPresenter::devicePixelsOf(layers.clearRegion(), scale);
            int wrong = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const QPoint p(x, y);
                    // Anything may be drawn inside the chrome, so it is not checked. Asking for it
                    // first also lets it win where the clear region overlaps it.
                    if (chrome.contains(p)) {
                        continue;
                    }
                    const QRgb pixel = image.pixel(p);
                    const QRgb want = clear.contains(p) ? qRgba(0, 0, 0, 0) : qPremultiply(veil);
                    // Alpha may be off by one from rounding. Red must match exactly, which catches
                    // light chrome spilling over the black veil. A true condition adds 1 to the
                    // count.
                    wrong += std::abs(qAlpha(pixel) - qAlpha(want)) > 1 || qRed(pixel) != qRed(want);
                }
            }
            EXPECT_EQ(wrong, 0) << c.name << " at " << scale;
        }
    }
}

} // namespace
} // namespace tavrinox
