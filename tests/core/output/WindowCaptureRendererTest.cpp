/*
 * Checks how a captured window image is trimmed, padded and given a shadow, and how a window's
 * frame is fitted to the pixels captured for it. The rendering tests build their input with
 * windowImage, or fill a faint canvas, and read single pixels back with pixel(). The marked
 * corners prove where the window landed, not just how large the result is. The frame tests are
 * arithmetic on rectangles and need no image.
 */
#include "core/output/WindowCaptureRenderer.h"
#include "core/image/Bitmap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tavrinox;

namespace {
// A width x height canvas with an opaque window inset by the margins; the window's top-left
// pixel is red, its top-right pixel half-transparent blue, the rest grey.
QImage windowImage(int width, int height, int left, int top, int right, int bottom)
{
    QImage image = makeBitmap(width, height);
    for (int y = top; y < height - bottom; ++y) {
        uchar* line = image.scanLine(y);
        for (int x = left; x < width - right; ++x) {
            uchar* p = line + 4 * x;
            p[0] = p[1] = p[2] = 180;
            p[3] = 255;
        }
    }
    uchar* first = image.scanLine(top) + 4 * left;
    first[0] = 255; first[1] = 0; first[2] = 0;
    // Written after the red pixel, so a window one column wide would lose its red corner. The
    // smallest window used here is 2 x 2.
    uchar* translucent = image.scanLine(top) + 4 * (width - right - 1);
    translucent[0] = 0; translucent[1] = 0; translucent[2] = 128; translucent[3] = 128;
    return image;
}

// Returns the four stored bytes with no colour or alpha conversion, so translucent pixels compare
// exactly as they lie in memory.
QRgb pixel(const QImage& image, int x, int y)
{
    const uchar* p = image.constScanLine(y) + 4 * x;
    return qRgba(p[0], p[1], p[2], p[3]);
}
} // namespace

TEST(WindowCaptureRenderer, WithoutShadowReturnsTheVeryImage)
{
    const QImage image = windowImage(100, 80, 10, 10, 10, 10);
    EXPECT_EQ(WindowCaptureRenderer().render(image, 2, false).cacheKey(), image.cacheKey());
}

TEST(WindowCaptureRenderer, TrimsToPixelsAboveAlphaOne)
{
    struct Case { int left; int top; int right; int bottom; };
    const Case cases[] = {{10, 10, 10, 10}, {0, 5, 17, 0}, {0, 0, 0, 0}, {98, 78, 0, 0}};
    for (const Case& c : cases) {
        QImage image = windowImage(100, 80, c.left, c.top, c.right, c.bottom);
        // Faint alpha-1 pixels in the margin do not count.
        if (c.left > 0 && c.top > 0) {
            // Byte 3 is the alpha of pixel (0, 0). Without margins that pixel is the window's own
            // red corner, hence the guard.
            image.scanLine(0)[3] = 1;
        }
        const QImage trimmed = WindowCaptureRenderer::trimmingTransparentCanvas(image);
        EXPECT_EQ(trimmed.size(), QSize(100 - c.left - c.right, 80 - c.top - c.bottom)) << c.left << "," << c.top;
        EXPECT_EQ(pixel(trimmed, 0, 0), qRgba(255, 0, 0, 255));
    }
    QImage faint = makeBitmap(30, 20);
    faint.fill(QColor(0, 0, 0, 1));
    // With no pixel above alpha 1 there is nothing to trim to, so the same image data comes back.
    // Rendering then pads the full canvas: 30 + 2 * 12 = 54 and 20 + 2 * 12 = 44.
    EXPECT_EQ(WindowCaptureRenderer::trimmingTransparentCanvas(faint).cacheKey(), faint.cacheKey());
    EXPECT_EQ(WindowCaptureRenderer().render(faint, 1, true).size(), QSize(54, 44));
}

TEST(WindowCaptureRenderer, PadsByScaledShadowPadding)
{
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    struct Case { double scale; int padding; };
    // Padding is 12 per unit of scale, so 1.5 gives 18. Zero, negative and non-finite scales count
    // as 1, and a tiny positive scale still leaves one pixel.
    const Case cases[] = {{2, 24}, {1, 12}, {1.5, 18}, {0, 12}, {-2, 12}, {nan, 12}, {inf, 12}, {0.01, 1}};
    const QImage image = windowImage(300, 200, 10, 10, 10, 10);
    for (const Case& c : cases) {
        const QImage out = WindowCaptureRenderer().render(image, c.scale, true);
        EXPECT_EQ(out.size(), QSize(280 + 2 * c.padding, 180 + 2 * c.padding)) << c.scale;
        EXPECT_EQ(pixel(out, c.padding, c.padding), qRgba(255, 0, 0, 255)) << c.scale;
    }
    // A padding beyond any canvas cannot be drawn, rather than wrapping round to a small one.
    for (const double scale : {1e9, 1e300}) {
        try {
            WindowCaptureRenderer().render(image, scale, true);
            ADD_FAILURE() << "rendered at scale " << scale;
        } catch (const WindowCaptureRendererError& e) {
            EXPECT_EQ(e.code(), WindowCaptureRendererError::Code::cannotCreateContext) << scale;
        }
    }
}

TEST(WindowCaptureRenderer, ShadowFallsBelowAndLeavesWindowPixelsUntouched)
{
    const QImage image = windowImage(300, 200, 10, 10, 10, 10);
    const QImage out = WindowCaptureRenderer().render(image, 2, true);
    ASSERT_EQ(out.size(), QSize(328, 228));
    // The window itself, translucent corner included, is drawn as it was.
    for (int y = 0; y < 180; y += 7) {
        // Steps of 7 end at column 273, so the translucent corner at column 279 needs its own
        // check below. Any shadow blended under it would raise its alpha above 128.
        for (int x = 0; x < 280; x += 7) {
            ASSERT_EQ(pixel(out, 24 + x, 24 + y), pixel(image, 10 + x, 10 + y)) << x << "," << y;
        }
    }
    EXPECT_EQ(pixel(out, 24 + 279, 24), qRgba(0, 0, 128, 128));
    // Black shadow around, stronger below than above, fading out towards the canvas edges.
    const int below = qAlpha(pixel(out, 164, 24 + 180 + 4));
    const int above = qAlpha(pixel(out, 164, 24 - 4));
    EXPECT_GT(below, above);
    EXPECT_GT(above, 0);
    EXPECT_EQ(qRed(pixel(out, 164, 24 + 180 + 4)), 0);
    EXPECT_LT(qAlpha(pixel(out, 0, 0)), 3);
    EXPECT_LT(qAlpha(pixel(out, 164, 227)), below);
}

TEST(WindowCaptureSelectionRect, FitsFrameToCapturedPixels)
{
    const Rect frame(100, 200, 800, 600);
    const Rect centred(110, 210, 780, 580);
    struct Case { const char* label; Rect frame; Size pixels; double scale; bool expand; double inset; Rect expected; };
    // The inset per side is half the difference between the frame and pixels / scale: (800 - 1560
    // / 2) / 2 = 10 moves the left edge from 100 to 110. 1599 pixels give only 0.25, which is
    // ignored, and 1200 give 100, above the limit of 80, which keeps the whole frame although the
    // height alone would fit.
    const Case cases[] = {
        {"shrinks about centre", frame, {1560, 1160}, 2, false, 80, centred},
        {"quarter-point insets ignored", frame, {1599, 1199}, 2, false, 80, frame},
        {"inset beyond maximum", frame, {1200, 1160}, 2, false, 80, frame},
        {"larger, no expansion", frame, {1602, 1200}, 2, false, 80, frame},
        {"larger, expansion", frame, {1640, 1240}, 2, true, 80, {90, 190, 820, 620}},
        {"larger beyond maximum", frame, {2000, 1200}, 2, true, 80, frame},
        {"negative size standardised", {900, 800, -800, -600}, {1560, 1160}, 2, false, 80, centred},
        {"zero scale", frame, {1560, 1160}, 0, false, 80, frame},
        {"empty image", frame, {0, 1160}, 2, false, 80, frame},
        {"one axis shrinks", frame, {1600, 1160}, 2, false, 80, {100, 210, 800, 580}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WindowCaptureSelectionRect::visibleContentFrame(c.frame, c.pixels, c.scale, c.expand, c.inset), c.expected)
            << c.label;
    }
}
