#include "core/image/Bitmap.h"
#include "core/style/CornerMask.h"
#include "core/style/ShadowBlur.h"
#include "core/style/TransparentImageRenderer.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <limits>

using namespace tavrinox;

namespace {

QImage filled(int w, int h, QColor color)
{
    QImage image = makeBitmap(w, h);
    image.fill(color);
    return image;
}

TransparentImageRendererError::Code renderError(const QImage& image, const ScreenshotStyle& style)
{
    try {
        TransparentImageRenderer().render(image, style);
    } catch (const TransparentImageRendererError& e) {
        return e.code();
    }
    ADD_FAILURE() << "no error";
    return {};
}

} // namespace

TEST(TransparentImageRenderer, WithoutCardEffectReturnsTheVeryInput)
{
    const QImage image = filled(20, 10, Qt::red);
    const ScreenshotStyle styles[] = {
        ScreenshotStyle::unmodified,
        {36, ShadowStyle::presentationCard, BackgroundStyle::white, ScreenshotCardEffect::none},
    };
    for (const ScreenshotStyle& style : styles) {
        const QImage out = TransparentImageRenderer().render(image, style);
        EXPECT_EQ(out.cacheKey(), image.cacheKey());
        EXPECT_EQ(out.constBits(), image.constBits());
    }
}

TEST(TransparentImageRenderer, PresentationCardOnWhite)
{
    const QImage image = filled(100, 80, Qt::red);
    const qint64 key = image.cacheKey();
    const QImage out = TransparentImageRenderer().render(image, ScreenshotStyle::presentationCard);
    ASSERT_EQ(out.size(), QSize(172, 152));
    EXPECT_EQ(out.format(), kBitmapFormat);
    EXPECT_EQ(image.cacheKey(), key);
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::red));
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
            ASSERT_EQ(qAlpha(out.pixel(x, y)), 255) << x << "," << y;
        }
    }
    const int p = 36;
    EXPECT_EQ(out.pixelColor(p + 50, p + 40), QColor(Qt::red));
    EXPECT_EQ(out.pixelColor(p + 36, p), QColor(Qt::red));  // where the top edge leaves the corner
    EXPECT_GT(qGreen(out.pixel(p, p)), 150);                // the corner itself is cut away
    EXPECT_GE(qGreen(out.pixel(0, 0)), 250);                // the shadow fades out within the padding
    const int beside = qGreen(out.pixel(p - 2, p + 40));    // the shadow just left of the card
    EXPECT_LT(beside, 235);
    EXPECT_GT(beside, 160);
    EXPECT_EQ(qRed(out.pixel(p - 2, p + 40)), beside);      // black shadow on white: grey
}

TEST(TransparentImageRenderer, PaddingAndCanvasSize)
{
    struct Case { ShadowStyle shadow; int padding; };
    const RGBAColor black{0, 0, 0, 1};
    const Case cases[] = {
        {ShadowStyle::presentationCard, 36},
        {ShadowStyle{40, 0, 0, 0, black}, 0},
        {ShadowStyle{0, 5, 5, 0.5, black}, 0},
        {ShadowStyle{10, 10, -20, 0.5, black}, 29},
        {ShadowStyle{1, 0.2, 0, 0.5, black}, 2},
    };
    const QImage image = filled(30, 20, Qt::blue);
    for (const Case& c : cases) {
        EXPECT_EQ(TransparentImageRenderer::padding(c.shadow), c.padding) << c.shadow.blur;
        const QImage out = TransparentImageRenderer().render(
            image, {0, c.shadow, BackgroundStyle::transparent, ScreenshotCardEffect::presentation});
        EXPECT_EQ(out.size(), QSize(30 + 2 * c.padding, 20 + 2 * c.padding)) << c.shadow.blur;
    }
}

TEST(TransparentImageRenderer, CornerMaskLimitsRadiusAndCoversStraightEdges)
{
    const CornerMask mask(50, 30, 36);
    EXPECT_EQ(mask.radius(), 15);
    struct Case { int x, y; int soft; };
    const Case cases[] = {
        {0, 0, 0}, {49, 0, 0}, {0, 29, 0}, {49, 29, 0},  // corners cut
        {25, 0, 255}, {15, 0, 255}, {34, 29, 255}, {25, 15, 255},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mask.soft(c.x, c.y), c.soft) << c.x << "," << c.y;
    }
    // The arc is antialiased and mirrored exactly into the four corners.
    EXPECT_GT(mask.soft(0, 15), 240);  // the sides are half circles now
    const int partial = mask.soft(4, 4);
    EXPECT_GT(partial, 0);
    EXPECT_LT(partial, 255);
    EXPECT_EQ(mask.soft(45, 4), partial);
    EXPECT_EQ(mask.soft(4, 25), partial);
    EXPECT_EQ(mask.soft(45, 25), partial);
    EXPECT_TRUE(mask.hard(4, 4));
    EXPECT_FALSE(mask.hard(1, 1));
    EXPECT_EQ(CornerMask(10, 10, 0).soft(0, 0), 255);
}

TEST(TransparentImageRenderer, TransparentBackgroundKeepsCardAndSurroundClear)
{
    // Left half opaque green, right half fully transparent.
    QImage image = makeBitmap(60, 40);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 30; ++x) {
            image.setPixelColor(x, y, Qt::green);
        }
    }
    const ScreenshotStyle style{12, ShadowStyle{8, 0, 0, 0.5, RGBAColor{0, 0, 0, 1}},
                                BackgroundStyle::transparent, ScreenshotCardEffect::presentation};
    const QImage out = TransparentImageRenderer().render(image, style);
    const int p = 8;  // ceil(8 × 0.9)
    ASSERT_EQ(out.size(), QSize(76, 56));
    EXPECT_EQ(qAlpha(out.pixel(0, 0)), 0);                       // outside the shadow
    EXPECT_GT(qAlpha(out.pixel(p - 1, p + 20)), 0);               // the shadow beside the card
    EXPECT_EQ(out.pixel(p + 45, p + 20), 0u);                     // the image's own transparency
    EXPECT_EQ(out.pixel(p + 59, p + 20), 0u);
    EXPECT_EQ(out.pixelColor(p + 10, p + 20), QColor(Qt::green));
    // The cut corner lies outside the card: the shadow shows there, the image does not.
    EXPECT_GT(qAlpha(out.pixel(p, p)), 0);
    EXPECT_EQ(qGreen(out.pixel(p, p)), 0);
}

TEST(TransparentImageRenderer, ShadowOffsetMovesRightAndDown)
{
    const QImage image = filled(40, 40, Qt::white);
    const ScreenshotStyle style{0, ShadowStyle{4, 10, 20, 1, RGBAColor{0, 0, 0, 1}}, BackgroundStyle::transparent,
                                ScreenshotCardEffect::presentation};
    const QImage out = TransparentImageRenderer().render(image, style);
    const int p = 24;  // ceil(3.6 + 20)
    ASSERT_EQ(out.size(), QSize(88, 88));
    // The shadow's edges sit half-covered where the moved card's edges are.
    const int midY = p + 20 + 20;
    const int midX = p + 10 + 20;
    const auto alphaAt = [&](int x, int y) { return qAlpha(out.pixel(x, y)); };
    EXPECT_NEAR((alphaAt(p + 49, midY) + alphaAt(p + 50, midY)) / 2.0, 127.5, 8);  // right edge
    EXPECT_NEAR((alphaAt(midX, p + 59) + alphaAt(midX, p + 60)) / 2.0, 127.5, 8);  // bottom edge
    EXPECT_GT(qAlpha(out.pixel(p + 40 + 5, midY)), 240);
    EXPECT_LT(qAlpha(out.pixel(p + 40 + 15, midY)), 15);
    EXPECT_EQ(qAlpha(out.pixel(p - 1, midY)), 0);                     // nothing to the left
    EXPECT_EQ(qAlpha(out.pixel(midX, p - 1)), 0);                     // nor above
}

TEST(TransparentImageRenderer, BlurApproximatesGaussian)
{
    // A step edge blurred with radius 8 (sigma 4): half at the edge, about 84 % one sigma inside.
    QImage plane(64, 64, QImage::Format_Alpha8);
    plane.fill(0);
    for (int y = 0; y < 64; ++y) {
        std::fill_n(plane.scanLine(y) + 32, 32, uchar(255));
    }
    blurCoverage(plane.bits(), plane.width(), plane.height(), plane.bytesPerLine(), 8);
    const uchar* row = plane.constScanLine(32);
    EXPECT_NEAR((row[31] + row[32]) / 2.0, 127.5, 6);
    EXPECT_NEAR(row[32 + 4], 0.84 * 255, 10);
    EXPECT_NEAR(row[31 - 4], 0.16 * 255, 10);
    EXPECT_EQ(row[0], 0);
    EXPECT_LT(row[63], 200);  // the far edge fades against the zero outside
}

TEST(TransparentImageRenderer, BlurIsTheSameAcrossRepeatedRowsAndTransposed)
{
    // Rows 10...69 repeat one pattern (rows are skipped where their window sees only equal
    // rows); the transposed plane has no repeated rows. Both must blur alike.
    const int w = 50, h = 80;
    QImage plane(w, h, QImage::Format_Alpha8);
    plane.fill(0);
    for (int y = 10; y < 70; ++y) {
        for (int x = 5; x < 45; ++x) {
            plane.scanLine(y)[x] = uchar((x * 37) % 256);
        }
    }
    QImage transposed(h, w, QImage::Format_Alpha8);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            transposed.scanLine(x)[y] = plane.constScanLine(y)[x];
        }
    }
    for (const double radius : {3.0, 9.0, 40.0}) {
        QImage a = plane.copy();
        QImage b = transposed.copy();
        blurCoverage(a.bits(), w, h, a.bytesPerLine(), radius);
        blurCoverage(b.bits(), h, w, b.bytesPerLine(), radius);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                ASSERT_NEAR(a.constScanLine(y)[x], b.constScanLine(x)[y], 2) << radius << " at " << x << "," << y;
            }
        }
    }
}

TEST(TransparentImageRenderer, BadStylesAndImagesFailCleanly)
{
    using Code = TransparentImageRendererError::Code;
    const QImage image = filled(10, 10, Qt::red);
    const double inf = std::numeric_limits<double>::infinity();
    const RGBAColor black{0, 0, 0, 1};
    EXPECT_EQ(renderError(QImage(), ScreenshotStyle::presentationCard), Code::cannotCreateContext);
    EXPECT_EQ(renderError(image, {0, ShadowStyle{inf, 0, 0, 1, black}, BackgroundStyle::white,
                                  ScreenshotCardEffect::presentation}),
              Code::cannotCreateContext);
    EXPECT_EQ(renderError(image, {0, ShadowStyle{1e12, 0, 0, 1, black}, BackgroundStyle::white,
                                  ScreenshotCardEffect::presentation}),
              Code::cannotCreateContext);
    EXPECT_EQ(renderError(image, {0, ShadowStyle{2, std::nan(""), 0, 1, black}, BackgroundStyle::white,
                                  ScreenshotCardEffect::presentation}),
              Code::cannotCreateContext);
    // Unclamped stored numbers still draw: an infinite radius is half the side, colours are clamped.
    const QImage out = TransparentImageRenderer().render(
        image, {inf, ShadowStyle{2, 0, 0, 7, RGBAColor{-1, 2, 0, 9}}, BackgroundStyle::white,
                ScreenshotCardEffect::presentation});
    ASSERT_EQ(out.size(), QSize(14, 14));
    EXPECT_EQ(out.pixelColor(7, 7), QColor(Qt::red));
    EXPECT_EQ(qGreen(out.pixel(2, 2)), 255);  // the corner is cut by a radius of 5
    EXPECT_EQ(qGreen(out.pixel(1, 7)), 255);  // a green shadow on white
    EXPECT_LT(qRed(out.pixel(1, 7)), 250);
}
