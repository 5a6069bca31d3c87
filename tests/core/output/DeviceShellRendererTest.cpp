/*
 * Checks the geometry and the drawing of a device frame around a screenshot. The layout test pins
 * the rectangles for both templates, and the drawing test samples single pixels at positions that
 * follow from those rectangles, so a change to the layout has to be carried over into both tables.
 * Screenshots are gradients, which lets a sampled pixel show whether the picture was shifted,
 * flipped or scaled. The last test covers colour conversion of a tagged screenshot into the output
 * canvas.
 */
#include "core/output/DeviceShellRenderer.h"
#include "core/image/Bitmap.h"
#include "tests/support/QtPrinters.h"

#include <QColorSpace>

#include <gtest/gtest.h>

using namespace tavrinox;

namespace {
// Red grows from left to right and green from top to bottom, with every pixel opaque. The bytes
// are written in red, green, blue, alpha order, which relies on the format that makeBitmap
// returns.
QImage screenshot(int width, int height)
{
    QImage image = makeBitmap(width, height);
    for (int y = 0; y < height; ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            line[4 * x + 0] = uchar(x * 255 / width);
            line[4 * x + 1] = uchar(y * 255 / height);
            line[4 * x + 2] = 90;
            line[4 * x + 3] = 255;
        }
    }
    return image;
}

// Reads the stored bytes as they are, without the conversion QImage::pixel may do, so comparisons
// are exact. The image must have four bytes per pixel in red, green, blue, alpha order.
QRgb pixel(const QImage& image, int x, int y)
{
    const uchar* p = image.constScanLine(y) + 4 * x;
    return qRgba(p[0], p[1], p[2], p[3]);
}
} // namespace

TEST(DeviceShellRenderer, LayoutOfBothTemplates)
{
    // The parts fit together: the body ends at 16 + 658 = 674, where the base begins, and the
    // canvas ends 16 below the base, at 674 + 18 + 16 = 708.
    const DeviceShellLayout mac = DeviceShellLayout::make(DeviceShellTemplate::macBook, 1000, 600);
    EXPECT_EQ(mac.canvasSize, (Size{1168, 708}));
    EXPECT_EQ(mac.bodyRect, Rect(56, 16, 1056, 658));
    EXPECT_EQ(mac.screenRect, Rect(84, 40, 1000, 600));
    EXPECT_EQ(mac.screenCornerRadius, 6);
    EXPECT_FALSE(mac.standNeckRect.has_value());
    EXPECT_EQ(mac.baseRect, Rect(16, 674, 1136, 18));

    struct Case { double w; double h; Size canvas; Rect neck; Rect base; };
    // Neck and base are centred on the canvas, at 1104 / 2 = 552. The widths 190.08 and 443.52 are
    // 0.18 and 0.42 of 1056, the screen width plus 56. At a screen width of 100 these shares would
    // give only 28.08 and 65.52, so the minimum widths 58 and 140 apply.
    const Case cases[] = {
        {1000, 600, {1104, 814}, {552 - 95.04, 714, 190.08, 58}, {552 - 221.76, 770, 443.52, 18}},
        {100, 100, {204, 314}, {102 - 29, 214, 58, 58}, {102 - 70, 270, 140, 18}},
    };
    for (const Case& c : cases) {
        const DeviceShellLayout imac = DeviceShellLayout::make(DeviceShellTemplate::iMac24, c.w, c.h);
        EXPECT_EQ(imac.canvasSize, c.canvas) << c.w;
        EXPECT_EQ(imac.screenRect, Rect(52, 52, c.w, c.h)) << c.w;
        EXPECT_EQ(imac.screenCornerRadius, 7);
        // Both rectangles are optional, so this must hold before they are dereferenced below.
        ASSERT_TRUE(imac.standNeckRect && imac.baseRect);
        EXPECT_NEAR(imac.standNeckRect->width(), c.neck.width(), 1e-9) << c.w;
        EXPECT_NEAR(imac.standNeckRect->minX(), c.neck.minX(), 1e-9) << c.w;
        EXPECT_EQ(imac.standNeckRect->minY(), c.neck.minY()) << c.w;
        EXPECT_EQ(imac.standNeckRect->height(), 58);
        EXPECT_NEAR(imac.baseRect->width(), c.base.width(), 1e-9) << c.w;
        EXPECT_NEAR(imac.baseRect->minX(), c.base.minX(), 1e-9) << c.w;
        EXPECT_EQ(imac.baseRect->minY(), c.base.minY()) << c.w;
    }
}

TEST(DeviceShellRenderer, TemplateRawValues)
{
    EXPECT_EQ(rawValue(DeviceShellTemplate::macBook), QStringLiteral("macBook"));
    EXPECT_EQ(deviceShellTemplateFromRawValue(QStringLiteral("iMac24")), DeviceShellTemplate::iMac24);
    EXPECT_FALSE(deviceShellTemplateFromRawValue(QStringLiteral("none")).has_value());
}

TEST(DeviceShellRenderer, DrawsScreenshotUprightInsideTheShell)
{
    const QImage shot = screenshot(1000, 600);
    struct Case {
        DeviceShellTemplate shellTemplate;
        QSize canvas;
        QPoint screen;
        QPoint bodyPoint;
        QRgb bodyColour;
        QPoint hingeOrNeckPoint;
        QRgb hingeOrNeckColour;
    };
    // The body point lies between the body's left edge and the screen. The last point is on the
    // centre line, inside the base for the first template and in the neck for the second.
    const Case cases[] = {
        {DeviceShellTemplate::macBook, {1168, 708}, {84, 40}, {70, 300}, qRgba(20, 22, 24, 255), {584, 680}, qRgba(87, 89, 94, 255)},
        {DeviceShellTemplate::iMac24, {1104, 814}, {52, 52}, {35, 300}, qRgba(212, 224, 237, 255), {552, 740}, qRgba(189, 207, 222, 255)},
    };
    for (const Case& c : cases) {
        const QImage out = DeviceShellRenderer().render(shot, c.shellTemplate);
        ASSERT_EQ(out.size(), c.canvas);
        EXPECT_EQ(out.format(), kBitmapFormat);
        // 1:1 and upright, away from the rounded corners.
        for (const QPoint p : {QPoint(10, 10), QPoint(500, 300), QPoint(989, 589), QPoint(10, 589)}) {
            // At x = 10 the green value is 4 at the top and 250 at the bottom, so an upside-down
            // picture fails here.
            EXPECT_EQ(pixel(out, c.screen.x() + p.x(), c.screen.y() + p.y()), pixel(shot, p.x(), p.y())) << p.x() << "," << p.y();
        }
        // The corner of the screen is clipped round and shows the bezel.
        EXPECT_NE(pixel(out, c.screen.x(), c.screen.y()), pixel(shot, 0, 0));
        EXPECT_EQ(pixel(out, c.bodyPoint.x(), c.bodyPoint.y()), c.bodyColour);
        EXPECT_EQ(pixel(out, c.hingeOrNeckPoint.x(), c.hingeOrNeckPoint.y()), c.hingeOrNeckColour);
        // Outside the device only faint shadow, if anything.
        EXPECT_LT(qAlpha(pixel(out, 2, out.height() - 2)), 8);
        EXPECT_EQ(qRed(pixel(out, 2, out.height() - 2)), 0);
    }
    // A null screenshot is refused with an exception instead of giving an empty frame.
    EXPECT_THROW(DeviceShellRenderer().render(QImage(), DeviceShellTemplate::macBook), DeviceShellRendererError);
}

TEST(DeviceShellRenderer, ConvertsATaggedScreenshotIntoTheSRGBCanvas)
{
    QImage shot = makeBitmap(200, 100);
    shot.fill(QColor(128, 128, 200));
    shot.setColorSpace(QColorSpace::DisplayP3);
    const QColor expected = shot.convertedToColorSpace(QColorSpace::SRgb).pixelColor(0, 0);
    // Guards the test itself: if conversion left this colour unchanged, a renderer that ignored
    // the tag would pass as well.
    ASSERT_NE(expected, shot.pixelColor(0, 0));
    const QImage out = DeviceShellRenderer().render(shot, DeviceShellTemplate::macBook);
    EXPECT_EQ(out.colorSpace(), QColorSpace(QColorSpace::SRgb));
    // The middle of the 200 x 100 screenshot, offset by the screen origin at 84, 40.
    EXPECT_EQ(out.pixelColor(84 + 100, 40 + 50), expected);
}
