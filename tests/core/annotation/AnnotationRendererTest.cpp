#include "core/annotation/AnnotationCanvasPainter.h"
#include "core/annotation/AnnotationNumberAppearance.h"
#include "core/annotation/AnnotationRenderer.h"
#include "core/annotation/Pixelate.h"
#include "core/image/Bitmap.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <cmath>
#include <limits>
#include <thread>

using namespace tavrinox;

namespace {

const RGBAColor kRed{1, 0, 0, 1};
const RGBAColor kBlue{0, 0, 1, 1};
const RGBAColor kNone{0, 0, 0, 0};

QImage filled(int w, int h, QColor color)
{
    QImage image = makeBitmap(w, h);
    image.fill(color);
    return image;
}

// A smooth pattern that changes under pixelation almost everywhere.
QImage gradient(int w, int h)
{
    QImage image = makeBitmap(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            image.setPixel(x, y, qRgba((x * 7) % 256, (y * 5) % 256, (x * 3 + y * 2) % 256, 255));
        }
    }
    return image;
}

// The pixel whose bottom-left corner is (x, y) in annotation space.
QRgb at(const QImage& image, int x, int y) { return image.pixel(x, image.height() - 1 - y); }

AnnotationStyle style(RGBAColor stroke, RGBAColor fill, double lineWidth, double opacity = 1)
{
    return AnnotationStyle::make(stroke, fill, lineWidth, opacity, 24, kNone, 0, AnnotationMosaicMode::block);
}

QImage render(const QImage& image, const std::vector<ScreenshotAnnotation>& annotations)
{
    return AnnotationRenderer().render(image, annotations);
}

} // namespace

TEST(AnnotationRenderer, EmptyListReturnsTheVeryInputAndInputIsKept)
{
    const QImage image = filled(40, 30, Qt::white);
    const QImage same = render(image, {});
    EXPECT_EQ(same.cacheKey(), image.cacheKey());
    EXPECT_EQ(same.constBits(), image.constBits());

    const QImage out = render(image, {ScreenshotAnnotation::rectangle(Rect(0, 0, 40, 30), style(kRed, kRed, 2))});
    EXPECT_EQ(out.size(), image.size());
    EXPECT_EQ(out.format(), kBitmapFormat);
    EXPECT_EQ(image.pixel(5, 5), qRgb(255, 255, 255));
    EXPECT_EQ(out.pixel(5, 5), qRgb(255, 0, 0));
    EXPECT_THROW(AnnotationRenderer().render(QImage(), {ScreenshotAnnotation::number(1, {0, 0}, style(kRed, kRed, 1))}),
                 AnnotationRendererError);
}

TEST(AnnotationRenderer, RectangleOutlineStaysInside)
{
    const QImage out =
        render(filled(50, 50, Qt::white), {ScreenshotAnnotation::rectangle(Rect(10, 10, 20, 20), style(kRed, kNone, 4))});
    struct Case { int x, y; QRgb color; };
    const QRgb red = qRgb(255, 0, 0);
    const QRgb white = qRgb(255, 255, 255);
    const Case cases[] = {
        {9, 20, white}, {10, 20, red}, {13, 20, red}, {14, 20, white}, {25, 20, white}, {26, 20, red}, {29, 20, red},
        {30, 20, white}, {20, 9, white}, {20, 10, red}, {20, 29, red}, {20, 30, white}, {10, 12, red}, {29, 27, red},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(at(out, c.x, c.y), c.color) << c.x << "," << c.y;
    }
}

TEST(AnnotationRenderer, FillsAndOpacity)
{
    const QImage blank = makeBitmap(40, 40);
    const Rect r(5, 5, 20, 10);
    // Nothing visible: no pixel changes.
    EXPECT_EQ(render(blank, {ScreenshotAnnotation::rectangle(r, style(kRed, kNone, 0))}), blank);
    // Fill alpha 0.12 at opacity 0.5 covers the area at alpha 0.06.
    const QImage translucent =
        render(blank, {ScreenshotAnnotation::highlight(r, style(kNone, RGBAColor{0, 0, 0, 0.12}, 0, 0.5))});
    EXPECT_NEAR(qAlpha(at(translucent, 10, 10)), 0.06 * 255, 1);
    EXPECT_EQ(qAlpha(at(translucent, 4, 10)), 0);
    EXPECT_EQ(qAlpha(at(translucent, 25, 10)), 0);
    // An ellipse fills the inscribed ellipse only.
    const QImage ellipse = render(blank, {ScreenshotAnnotation::ellipse(Rect(0, 0, 40, 20), style(kNone, kBlue, 0))});
    EXPECT_EQ(at(ellipse, 20, 10), qRgb(0, 0, 255));
    EXPECT_EQ(qAlpha(at(ellipse, 1, 1)), 0);
    EXPECT_EQ(qAlpha(at(ellipse, 20, 25)), 0);
}

TEST(AnnotationRenderer, ArrowHeads)
{
    const QImage blank = makeBitmap(100, 100);
    struct Case {
        Point start, end;
        AnnotationStyle style;
        std::vector<std::pair<Point, QRgb>> expected;  // pixel -> colour (0 for untouched)
    };
    const QRgb red = qRgb(255, 0, 0);
    const QRgb blue = qRgb(0, 0, 255);
    const Case cases[] = {
        // No shaft at width 0; a head of length 10 in the stroke colour.
        {{10, 50}, {60, 50}, style(kRed, kNone, 0), {{{57, 50}, red}, {{52, 50}, red}, {{48, 50}, 0}, {{30, 50}, 0}}},
        // Width 5: head length 20; a visible fill colours the head.
        {{10, 50}, {60, 50}, style(kRed, kBlue, 5),
         {{{57, 50}, blue}, {{48, 54}, blue}, {{44, 50}, blue}, {{30, 50}, red}, {{30, 54}, 0}}},
        // Start equal to end: no head.
        {{50, 50}, {50, 50}, style(kRed, kBlue, 0), {{{49, 50}, 0}, {{45, 50}, 0}}},
        // Pointing down: the head opens upwards from the end point.
        {{50, 90}, {50, 20}, style(kRed, kNone, 0), {{{50, 22}, red}, {{50, 28}, red}, {{50, 35}, 0}}},
    };
    for (const Case& c : cases) {
        const QImage out = render(blank, {ScreenshotAnnotation::arrow(c.start, c.end, c.style)});
        for (const auto& [p, color] : c.expected) {
            EXPECT_EQ(at(out, int(p.x), int(p.y)), color) << p.x << "," << p.y << " width " << c.style.lineWidth;
        }
    }
}

TEST(AnnotationRenderer, BrushDotsAndLines)
{
    const QImage blank = makeBitmap(40, 40);
    // A dot of radius max(1, width / 2) centred on the point (20, 20), a pixel corner.
    // A path that never moves (a tap recorded twice) is a dot too.
    struct Case { double lineWidth; int inkedPixel; int minAlpha; int clearPixel; std::size_t points; };
    const Case cases[] = {{1, 20, 150, 22, 1}, {8, 22, 255, 24, 1}, {8, 22, 255, 24, 2}, {8, 22, 255, 24, 3}};
    for (const Case& c : cases) {
        const std::vector<Point> tap(c.points, Point{20, 20});
        const QImage out = render(blank, {ScreenshotAnnotation::brush(tap, style(kRed, kNone, c.lineWidth))});
        EXPECT_GE(qAlpha(at(out, c.inkedPixel, 20)), c.minAlpha) << c.lineWidth;
        EXPECT_GE(qAlpha(at(out, 20, 39 - c.inkedPixel)), c.minAlpha) << c.lineWidth;
        EXPECT_EQ(qAlpha(at(out, c.clearPixel, 20)), 0) << c.lineWidth;
        EXPECT_EQ(qAlpha(at(out, 20, c.clearPixel)), 0) << c.lineWidth;
    }
    const QImage line = render(blank, {ScreenshotAnnotation::brush({{5, 5}, {35, 5}, {35, 35}}, style(kRed, kNone, 2))});
    EXPECT_EQ(at(line, 20, 5), qRgb(255, 0, 0));
    EXPECT_EQ(at(line, 35, 20), qRgb(255, 0, 0));
    EXPECT_EQ(qAlpha(at(line, 20, 20)), 0);
}

TEST(AnnotationRenderer, BlockMosaicIsOpaqueAndUnderOtherMarks)
{
    const QImage image = filled(60, 40, Qt::white);
    AnnotationStyle cover = AnnotationStyle::mosaic;
    cover.opacity = 0.3;  // not applied to a cover block
    const ScreenshotAnnotation text = ScreenshotAnnotation::makeText("HHH", {5, 35}, style(kRed, kNone, 0));
    const ScreenshotAnnotation mosaic = ScreenshotAnnotation::mosaic(Rect(0, 0, 60, 40), cover);
    const QImage out = render(image, {text, mosaic});
    int red = 0;
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = out.pixel(x, y);
            red += qRed(p) > 200;
            ASSERT_TRUE(qGreen(p) == 0 && qBlue(p) == 0) << x << "," << y;  // red over black, no white left
        }
    }
    EXPECT_GT(red, 20);
    // Fill transparent: the cover takes the stroke colour.
    const QImage strokeCover = render(image, {ScreenshotAnnotation::mosaic(Rect(-5, -5, 20, 20), style(kBlue, kNone, 1))});
    EXPECT_EQ(at(strokeCover, 0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(at(strokeCover, 14, 14), qRgb(0, 0, 255));
    EXPECT_EQ(at(strokeCover, 15, 15), qRgb(255, 255, 255));
    // A half-transparent colour still hides everything under it: a redaction never shows through.
    const QImage withText = render(image, {ScreenshotAnnotation::makeText("HHH", {5, 35}, style(kBlue, kNone, 0))});
    for (const RGBAColor& half : {RGBAColor{1, 0, 0, 0.5}, RGBAColor{0, 0, 0, 0.5}}) {
        const QImage halfCover = render(withText, {ScreenshotAnnotation::mosaic(Rect(0, 0, 60, 40), style(kBlue, half, 1))});
        const QRgb expected = qRgb(int(half.red * 255), 0, 0);
        for (int y = 0; y < halfCover.height(); ++y) {
            for (int x = 0; x < halfCover.width(); ++x) {
                ASSERT_EQ(halfCover.pixel(x, y), expected) << x << "," << y;
            }
        }
    }
}

TEST(AnnotationRenderer, MosaicsOutsideTheImageDrawNothing)
{
    const QImage image = gradient(50, 50);
    AnnotationStyle smear = AnnotationStyle::mosaic;
    smear.mosaicMode = AnnotationMosaicMode::smear;
    const std::vector<ScreenshotAnnotation> outside{
        ScreenshotAnnotation::mosaic(Rect(60, 60, 10, 10), AnnotationStyle::mosaic),
        ScreenshotAnnotation::mosaic(Rect(-30, 0, 20, 20), smear),
        ScreenshotAnnotation::mosaic(Rect(0, 50, 50, 10), smear),  // touches the top edge only
        ScreenshotAnnotation{AnnotationTool::mosaic, AnnotationGeometry::points({{-40, -40}}), smear, {}},
        ScreenshotAnnotation{AnnotationTool::mosaic, AnnotationGeometry::line({0, 0}, {50, 50}), smear, {}},
        ScreenshotAnnotation{AnnotationTool::rectangle, AnnotationGeometry::point({5, 5}), smear, {}},
    };
    EXPECT_EQ(render(image, outside), image);
}

TEST(AnnotationRenderer, SmearBlockSizeAndPathWidth)
{
    struct Case { double lineWidth; double block; int halfPath; };
    const Case cases[] = {{30, 30, 15}, {4, 12, 5}, {100, 64, 50}};
    const QImage image = gradient(300, 300);
    for (const Case& c : cases) {
        EXPECT_EQ(AnnotationRenderer::mosaicBlockSize(c.lineWidth), c.block);
        EXPECT_EQ(AnnotationRenderer::mosaicBrushWidth(c.lineWidth), 2 * c.halfPath);
        AnnotationStyle smear = AnnotationStyle::mosaic;
        smear.mosaicMode = AnnotationMosaicMode::smear;
        smear.lineWidth = c.lineWidth;
        const QImage out = render(image, {ScreenshotAnnotation{AnnotationTool::mosaic,
                                                               AnnotationGeometry::points({{20, 150}, {280, 150}}), smear, {}}});
        const QImage expected = pixelate(image, c.block);
        // Along the path the output is the pixelated capture; just outside it, the capture.
        for (int x = 60; x < 240; ++x) {
            ASSERT_EQ(at(out, x, 150), at(expected, x, 150)) << c.lineWidth << " x " << x;
            ASSERT_EQ(at(out, x, 150 + c.halfPath - 2), at(expected, x, 150 + c.halfPath - 2)) << c.lineWidth;
            ASSERT_EQ(at(out, x, 150 + c.halfPath + 1), at(image, x, 150 + c.halfPath + 1)) << c.lineWidth;
            ASSERT_EQ(at(out, x, 150 - c.halfPath - 2), at(image, x, 150 - c.halfPath - 2)) << c.lineWidth;
        }
    }
    // A smear path that never moves pixelates a disc of the brush width.
    AnnotationStyle smear = AnnotationStyle::mosaic;
    smear.mosaicMode = AnnotationMosaicMode::smear;
    smear.lineWidth = 30;
    const QImage dab = render(image, {ScreenshotAnnotation{AnnotationTool::mosaic,
                                                           AnnotationGeometry::points({{150, 150}, {150, 150}}), smear, {}}});
    const QImage expected = pixelate(image, 30);
    for (const auto& [x, y] : {std::pair{150, 150}, {138, 150}, {150, 161}, {141, 141}}) {
        EXPECT_EQ(at(dab, x, y), at(expected, x, y)) << x << "," << y;
    }
    EXPECT_EQ(at(dab, 150, 167), at(image, 150, 167));
}

TEST(AnnotationRenderer, PixelationGridAndNoCompounding)
{
    const QImage image = gradient(101, 61);
    const QImage blocks = pixelate(image, 12);
    // Block edges run through the centre (50.5, 30.5): columns 38...49 and rows 18...29 form a block.
    EXPECT_EQ(blocks.pixel(38, 18), blocks.pixel(49, 29));
    EXPECT_NE(blocks.pixel(37, 20), blocks.pixel(38, 20));
    EXPECT_NE(blocks.pixel(49, 20), blocks.pixel(50, 20));
    EXPECT_NE(blocks.pixel(40, 17), blocks.pixel(40, 18));
    // Each block is the average of what it replaces.
    long sum = 0;
    for (int y = 18; y < 30; ++y) {
        for (int x = 38; x < 50; ++x) {
            sum += qRed(image.pixel(x, y));
        }
    }
    EXPECT_NEAR(qRed(blocks.pixel(44, 24)), sum / 144.0, 0.5);
    EXPECT_TRUE(pixelate(QImage(), 12).isNull());

    // Overlapping smear mosaics start from the untouched capture: the later one wins, unblended.
    AnnotationStyle fine = AnnotationStyle::mosaic;
    fine.mosaicMode = AnnotationMosaicMode::smear;
    AnnotationStyle coarse = fine;
    coarse.lineWidth = 30;
    const Rect all(0, 0, 101, 61);
    const QImage out = render(image, {ScreenshotAnnotation::mosaic(all, fine), ScreenshotAnnotation::mosaic(all, coarse)});
    EXPECT_EQ(out, pixelate(image, 30));
}

TEST(AnnotationRenderer, TextHangsFromItsAnchor)
{
    const QImage blank = makeBitmap(200, 100);
    const QImage out = render(blank, {ScreenshotAnnotation::makeText("Hg", {20, 80}, style(kRed, kNone, 0))});
    int top = 100, bottom = -1, left = 200;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 200; ++x) {
            if (qAlpha(at(out, x, y)) > 0) {
                top = std::min(top, 100 - y);
                bottom = std::max(bottom, 100 - y);
                left = std::min(left, x);
            }
        }
    }
    // The line's top is the anchor: ink starts just below y = 80 and reaches down about one size.
    EXPECT_GE(top, 20);
    EXPECT_LE(top, 28);
    EXPECT_GT(bottom, 38);
    EXPECT_LE(bottom, 20 + 30);
    EXPECT_GE(left, 20);
    EXPECT_LE(left, 24);

    EXPECT_NEAR(AnnotationRenderer::textStrokeWidthPercent(2, 24), -8.3333333, 1e-6);
    EXPECT_EQ(AnnotationRenderer::textStrokeWidthPercent(0.01, 24), -0.1);
    EXPECT_EQ(AnnotationRenderer::textStrokeWidthPercent(0.024, 24), -0.1);

    // The text preset's light outline surrounds the dark glyphs.
    AnnotationStyle large = AnnotationStyle::text;
    large.fontSize = 60;
    const QImage outlined = render(blank, {ScreenshotAnnotation::makeText("H", {20, 90}, large)});
    int light = 0, dark = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 200; ++x) {
            const QRgb p = outlined.pixel(x, y);
            light += qAlpha(p) > 200 && qGreen(p) > 200;
            dark += qAlpha(p) > 200 && qGreen(p) < 50;
        }
    }
    EXPECT_GT(light, 20);
    EXPECT_GT(dark, 20);

    // The outline rings the glyphs without eating into them: at the preset's size every pixel
    // the bare glyphs cover fully keeps the text colour.
    AnnotationStyle bare = AnnotationStyle::text;
    bare.textOutlineWidth = 0;
    const ScreenshotAnnotation word = ScreenshotAnnotation::makeText("Hello", {20, 90}, AnnotationStyle::text);
    ScreenshotAnnotation bareWord = word;
    bareWord.style = bare;
    const QImage ringed = render(blank, {word});
    const QImage plain = render(blank, {bareWord});
    int body = 0, eaten = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 200; ++x) {
            if (plain.pixel(x, y) == qRgb(0, 0, 0)) {
                ++body;
                eaten += ringed.pixel(x, y) != qRgb(0, 0, 0);
            }
        }
    }
    EXPECT_GT(body, 20);
    EXPECT_EQ(eaten, 0);
}

// A saved text looks as the editor's canvas showed it: the same weight, so it lays about the same
// amount of ink into about the same box (a regular face against the canvas's semibold lays a
// good deal less and ends short).
TEST(AnnotationRenderer, TextHasTheWeightTheCanvasShows)
{
    constexpr int w = 720, h = 140;
    const Size size{double(w), double(h)};
    const QColor white(255, 255, 255);
    for (const double fontSize : {18.0, 48.0}) {
        SCOPED_TRACE(fontSize);
        AnnotationStyle s = style(RGBAColor{0, 0, 0, 1}, kNone, 0);
        s.fontSize = fontSize;
        const ScreenshotAnnotation text = ScreenshotAnnotation::makeText("Quarterly WM report", {20, 120}, s);
        const QImage saved = render(filled(w, h, white), {text});
        QImage canvas = filled(w, h, white);
        {
            QPainter painter(&canvas);
            AnnotationCanvasPainter::drawAnnotation(painter, text, AnnotationViewMapping{Rect(0, 0, w, h), size});
        }
        struct Ink {
            double amount = 0;
            QRect box;
        };
        const auto inkOf = [&](const QImage& image) {
            Ink ink;
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    const int darkness = 255 - qGreen(image.pixel(x, y));
                    ink.amount += darkness / 255.0;
                    if (darkness > 128) {
                        ink.box |= QRect(x, y, 1, 1);
                    }
                }
            }
            return ink;
        };
        const Ink file = inkOf(saved);
        const Ink shown = inkOf(canvas);
        ASSERT_GT(shown.amount, 0);
        EXPECT_NEAR(file.amount / shown.amount, 1.0, 0.1);
        EXPECT_NEAR(file.box.left(), shown.box.left(), 2);
        EXPECT_NEAR(file.box.right(), shown.box.right(), std::max(3.0, fontSize / 8));
        EXPECT_NEAR(file.box.top(), shown.box.top(), 2);
        EXPECT_NEAR(file.box.bottom(), shown.box.bottom(), 2);
    }
}

TEST(AnnotationRenderer, NumberedMarkers)
{
    struct Metrics { double fontSize, disc, label; };
    const Metrics metrics[] = {{10, 22, 10.12}, {40, 58, 26.68}, {1, 22, 10.12}};
    for (const Metrics& m : metrics) {
        const auto got = AnnotationRenderer::numberMarkerMetrics(m.fontSize);
        EXPECT_DOUBLE_EQ(got.discDiameter, m.disc);
        EXPECT_DOUBLE_EQ(got.labelFontSize, m.label);
    }
    // A black disc gets white digits centred on the point; a yellow one gets black digits.
    struct Case { RGBAColor disc; bool whiteLabel; };
    const Case cases[] = {{RGBAColor{0, 0, 0, 1}, true}, {RGBAColor{1, 1, 0, 1}, false}};
    for (const Case& c : cases) {
        AnnotationStyle s = style(kRed, c.disc, 1);
        s.fontSize = 40;
        const QImage out = render(makeBitmap(100, 100), {ScreenshotAnnotation::number(8, {50, 50}, s)});
        EXPECT_EQ(qAlpha(at(out, 50 - 27, 50)), 255);  // inside the disc of diameter 58
        EXPECT_EQ(qAlpha(at(out, 50 - 31, 50)), 0);
        double sx = 0, sy = 0, n = 0;
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 100; ++x) {
                const QRgb p = at(out, x, y);
                const bool label = c.whiteLabel ? (qBlue(p) > 128) : (qRed(p) < 128 && qAlpha(p) == 255);
                if (label) {
                    sx += x + 0.5;
                    sy += y + 0.5;
                    ++n;
                }
            }
        }
        ASSERT_GT(n, 30);
        EXPECT_NEAR(sx / n, 50, 2);
        EXPECT_NEAR(sy / n, 50, 2);
    }
}

TEST(AnnotationRenderer, NumberLabelColour)
{
    struct Case { RGBAColor disc; bool white; };
    const Case cases[] = {
        {{1, 1, 1, 1}, false}, {{1, 1, 0, 1}, false}, {{1, 0, 0, 1}, false}, {{0.5, 0.5, 0.5, 1}, false},
        {{0, 0, 0, 1}, true},  {{0, 0, 1, 1}, true},  {{0.5, 0, 0, 1}, true}, {{0, 0.5, 0, 1}, true},
        {{0, 0, 0, 0}, true},  // alpha ignored
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AnnotationNumberAppearance::foreground(c.disc),
                  c.white ? (RGBAColor{1, 1, 1, 1}) : (RGBAColor{0, 0, 0, 1}))
            << c.disc.red << " " << c.disc.green << " " << c.disc.blue;
    }
}

TEST(AnnotationRenderer, SkipsNonFiniteAndSurvivesHugeGeometry)
{
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    const QImage image = filled(64, 48, Qt::white);
    AnnotationStyle smear = AnnotationStyle::mosaic;
    smear.mosaicMode = AnnotationMosaicMode::smear;
    AnnotationStyle wild = style(kRed, kBlue, nan, nan);
    wild.fontSize = inf;
    const std::vector<ScreenshotAnnotation> bad{
        ScreenshotAnnotation{AnnotationTool::rectangle, AnnotationGeometry::rect(Rect(nan, 0, 10, 10)), style(kRed, kBlue, 2), {}},
        ScreenshotAnnotation::arrow({0, 0}, {inf, 5}, style(kRed, kBlue, 2)),
        ScreenshotAnnotation::brush({{1, 1}, {nan, 2}}, style(kRed, kBlue, 2)),
        ScreenshotAnnotation::number(3, {-inf, 2}, style(kRed, kBlue, 2)),
        ScreenshotAnnotation{AnnotationTool::mosaic, AnnotationGeometry::points({{1, 1}, {2, inf}}), smear, {}},
        ScreenshotAnnotation::makeText("x", {10, 10}, wild),
        ScreenshotAnnotation::number(3, {10, 10}, wild),
    };
    EXPECT_EQ(render(image, bad), image);

    // Far-off and enormous but finite values draw what falls on the image, without failing.
    const std::vector<ScreenshotAnnotation> huge{
        ScreenshotAnnotation::rectangle(Rect(-1e12, -1e12, 2e12, 2e12), style(kNone, kBlue, 0)),
        ScreenshotAnnotation::line({-1e15, 24}, {1e15, 24}, style(kRed, kNone, 4)),
        ScreenshotAnnotation::brush({{0, 0}, {1e300, 1e300}}, style(kRed, kNone, 1e9)),
        ScreenshotAnnotation{AnnotationTool::mosaic, AnnotationGeometry::points({{0, 0}, {-1e200, 5}}), smear, {}},
        ScreenshotAnnotation::makeText("far", {1e200, -1e200}, AnnotationStyle::text),
    };
    const QImage out = render(image, huge);
    EXPECT_EQ(out.size(), image.size());
}

TEST(AnnotationRenderer, ConcurrentRendersAgree)
{
    const QImage image = gradient(160, 120);
    AnnotationStyle smear = AnnotationStyle::mosaic;
    smear.mosaicMode = AnnotationMosaicMode::smear;
    const std::vector<ScreenshotAnnotation> list{
        ScreenshotAnnotation::makeText("Concurrent", {10, 110}, AnnotationStyle::text),
        ScreenshotAnnotation::number(42, {80, 40}, style(kRed, kBlue, 2)),
        ScreenshotAnnotation{AnnotationTool::mosaic, AnnotationGeometry::points({{10, 10}, {150, 60}}), smear, {}},
        ScreenshotAnnotation::arrow({5, 5}, {150, 100}, style(kRed, kNone, 3)),
    };
    const QImage expected = render(image, list);
    std::vector<QImage> results(4);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < results.size(); ++i) {
        threads.emplace_back([&, i] {
            for (int k = 0; k < 5; ++k) {
                results[i] = AnnotationRenderer().render(image, list);
            }
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    for (const QImage& r : results) {
        EXPECT_EQ(r, expected);
    }
}
