/*
 * Checks the wording and numbers of the contrast cards, then the pixels of the loupe preview. The
 * text tests compare the helper functions with fixed tables. The drawing test renders a preview
 * widget into a transparent image and samples cells at positions taken from the widget's own
 * gridRect and cell size, so the cell samples follow the layout.
 */
#include "app/color/ColorContrastTexts.h"
#include "app/color/ColorLoupePreview.h"
#include "app/foundation/design/TavrinoxColor.h"
#include "core/color/ColorValues.h"
#include "tests/support/QtPrinters.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>

using namespace tavrinox;

TEST(ColorContrastTexts, EachLanguage)
{
    struct Case {
        AppLanguage language;
        const char* light;
        const char* dark;
        const char* ratio;
        const char* pass;
        const char* fail;
    };
    const Case cases[] = {
        {AppLanguage::english, "Light background", "Dark background", "Contrast 4.54 : 1", "Pass", "Fail"},
        {AppLanguage::simplifiedChinese, "浅色背景", "深色背景", "对比度 4.54 : 1", "合格", "不合格"},
        {AppLanguage::japanese, "明るい背景", "暗い背景", "コントラスト 4.54 : 1", "合格", "不合格"},
        {AppLanguage::spanish, "Fondo claro", "Fondo oscuro", "Contraste 4.54 : 1", "Apto", "No apto"},
        {AppLanguage::korean, "밝은 배경", "어두운 배경", "대비 4.54 : 1", "통과", "미통과"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rawValue(c.language).toStdString());
        EXPECT_EQ(contrastCardTitle(ContrastBackground::light, c.language), QString::fromUtf8(c.light));
        EXPECT_EQ(contrastCardTitle(ContrastBackground::dark, c.language), QString::fromUtf8(c.dark));
        // 4.5449 lies just under 4.545, so it shows as 4.54 with two decimals.
        EXPECT_EQ(contrastRatioText(4.5449, c.language), QString::fromUtf8(c.ratio));
        EXPECT_EQ(contrastVerdictText(true, c.language), QString::fromUtf8(c.pass));
        EXPECT_EQ(contrastVerdictText(false, c.language), QString::fromUtf8(c.fail));
    }
    // `system` resolves to one of the five tables.
    const QString systemTitle = contrastCardTitle(ContrastBackground::light, AppLanguage::system);
    // The system language depends on the machine, so the title is compared with the resolved
    // language's title and not with fixed text.
    EXPECT_EQ(systemTitle, contrastCardTitle(ContrastBackground::light, resolvedLanguage(AppLanguage::system)));
}

TEST(ColorContrastTexts, MeasurementsPerCard)
{
    struct Case { double r, g, b; ContrastBackground background; const char* ratio; bool passes; };
    // Ratios are (lighter + 0.05) / (darker + 0.05) in relative luminance: black on white gives
    // 1.05 / 0.05 = 21, red on white 1.05 / 0.2626 = 4.00. The greys 0x76 and 0x77 are
    // neighbouring byte values on either side of the pass limit, 4.54 passing and 4.48 failing.
    const Case cases[] = {
        {0, 0, 0, ContrastBackground::light, "21.00", true},
        {0, 0, 0, ContrastBackground::dark, "1.08", false},
        {1, 0, 0, ContrastBackground::light, "4.00", false},
        {1, 0, 0, ContrastBackground::dark, "4.87", true},
        {0x76 / 255.0, 0x76 / 255.0, 0x76 / 255.0, ContrastBackground::light, "4.54", true},
        {0x77 / 255.0, 0x77 / 255.0, 0x77 / 255.0, ContrastBackground::light, "4.48", false},
    };
    for (const Case& c : cases) {
        const ContrastMeasurement m = measureContrast(c.r, c.g, c.b, c.background);
        EXPECT_EQ(contrastRatioText(m.ratio, AppLanguage::english), QStringLiteral("Contrast %1 : 1").arg(c.ratio));
        EXPECT_EQ(m.passes, c.passes) << c.ratio;
    }
}

namespace {

QImage renderPreview(const RGBColor& color)
{
    ColorLoupePreview preview(color);
    preview.resize(preview.sizeHint());
    QImage image(preview.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // DrawChildren alone leaves out the window background, so pixels the preview does not paint
    // stay transparent and the alpha checks can see them.
    preview.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

QColor cellCentre(const QImage& image, int row, int column, QPointF nudge = {})
{
    const QRectF grid = ColorLoupePreview::gridRect(QRectF(image.rect()));
    // Row and column count from zero at the top left, and x comes from the column. The centre of
    // cell (2, 2) lies 2.5 cell sides right and down from the grid's corner; nudge then shifts the
    // point, for instance off the marker.
    const QPointF p = grid.topLeft() + QPointF((column + 0.5) * ColorLoupePreview::kCellSide,
                                               (row + 0.5) * ColorLoupePreview::kCellSide) + nudge;
    return image.pixelColor(p.toPoint());
}

void expectChannelsNear(const QColor& actual, double r, double g, double b)
{
    // Channels are stored in 8 bits: 0.41 is 104.55 of 255 and has to round, so one and a half
    // steps are allowed. Alpha must match exactly.
    EXPECT_NEAR(actual.redF(), r, 1.5 / 255);
    EXPECT_NEAR(actual.greenF(), g, 1.5 / 255);
    EXPECT_NEAR(actual.blueF(), b, 1.5 / 255);
    EXPECT_EQ(actual.alpha(), 255);
}

} // namespace

TEST(ColorLoupePreview, DrawsShadedCellsClippedToACircle)
{
    const RGBColor color{0.5, 0.2, 0.9, 0.4}; // alpha must not show in the cells
    const QImage image = renderPreview(color);
    // Renders for a person to look at, only when asked for.
    const QString dir = qEnvironmentVariable("TAVRINOX_GALLERY_DIR");
    if (!dir.isEmpty()) {
        image.save(dir + QStringLiteral("/color-loupe-preview.png"));
        renderPreview(RGBColor{1, 1, 1, 1}).save(dir + QStringLiteral("/color-loupe-preview-white.png"));
    }

    ASSERT_EQ(image.size(), QSize(192, 192));
    // The centre cell: sampled beside the marker, which outlines the middle 12 points.
    expectChannelsNear(cellCentre(image, 2, 2, QPointF(8.5, 8.5)), 0.5, 0.2, 0.9);
    // Shading adds or takes 0.09 on each channel. With this colour the results run from 0.11 to
    // 0.99, so clamping at 0 or 1 cannot hide the shift.
    expectChannelsNear(cellCentre(image, 1, 1), 0.5 - 0.09, 0.2 - 0.09, 0.9 - 0.09);
    expectChannelsNear(cellCentre(image, 3, 3), 0.5 + 0.09, 0.2 + 0.09, 0.9 + 0.09);
    expectChannelsNear(cellCentre(image, 2, 0), 0.5 - 0.09, 0.2 - 0.09, 0.9 - 0.09);

    // The grid's corner cell is clipped away: the disc's card colour shows there.
    const ColorLoupePreview probe;
    const QColor card = TavrinoxColor::cardBackground().resolve(&probe);
    // Two points towards the middle from the corner cell's centre: outside the circle that clips
    // the cells, yet still on the opaque disc.
    const QColor corner = cellCentre(image, 0, 0, QPointF(2, 2));
    expectChannelsNear(corner, card.redF(), card.greenF(), card.blueF());
    // Outside the disc only the soft shadow (never opaque) or nothing.
    EXPECT_LT(image.pixelColor(2, 2).alpha(), 10);
    EXPECT_LT(image.pixelColor(96, 190).alpha(), 255);
}

TEST(ColorLoupePreview, SetRgbRedraws)
{
    ColorLoupePreview preview;
    preview.setRgb(RGBColor{0, 1, 0, 1});
    EXPECT_EQ(preview.rgb(), (RGBColor{0, 1, 0, 1}));
}
