#include "core/annotation/AnnotationNumberAppearance.h"
#include "core/annotation/AnnotationRenderer.h"
#include "core/annotation/Pixelate.h"
#include "core/image/Bitmap.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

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

QImage render(const QImage& image, const std::vector<ScreenshotAnnotation>& annotations, double pixelsPerPoint = 1)
{
    return AnnotationRenderer().render(image, {annotations, pixelsPerPoint});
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
    EXPECT_THROW(render(QImage(), {ScreenshotAnnotation::number(1, {0, 0}, style(kRed, kRed, 1))}), AnnotationRendererError);
}

// Strokes are centred on the shape's edge and rectangles have corners rounded by 4 points; the
// widths are points, drawn at the capture's pixels per point.
TEST(AnnotationRenderer, RectangleStrokeIsCentredWithRoundedCornersInPoints)
{
    struct Case { double scale; int x, y; bool red; };
    const Case cases[] = {
        // A width of 4 points at scale 1: 4 pixels centred on x = 10 and x = 30.
        {1, 7, 20, false}, {1, 8, 20, true}, {1, 11, 20, true}, {1, 12, 20, false}, {1, 27, 20, false},
        {1, 28, 20, true}, {1, 31, 20, true}, {1, 32, 20, false}, {1, 20, 8, true}, {1, 20, 31, true},
        {1, 20, 32, false},
        // The outer corner is rounded off.
        {1, 8, 8, false}, {1, 31, 31, false},
        // At scale 2 the same 4 points are 8 pixels.
        {2, 5, 20, false}, {2, 6, 20, true}, {2, 13, 20, true}, {2, 14, 20, false}, {2, 33, 20, true},
        {2, 34, 20, false},
    };
    const ScreenshotAnnotation square = ScreenshotAnnotation::rectangle(Rect(10, 10, 20, 20), style(kRed, kNone, 4));
    for (const Case& c : cases) {
        const QImage out = render(filled(50, 50, Qt::white), {square}, c.scale);
        EXPECT_EQ(at(out, c.x, c.y), c.red ? qRgb(255, 0, 0) : qRgb(255, 255, 255))
            << c.x << "," << c.y << " at scale " << c.scale;
    }
}

TEST(AnnotationRenderer, FillsAndOpacity)
{
    const QImage blank = makeBitmap(40, 40);
    const Rect r(5, 5, 20, 10);
    // Nothing visible: no pixel changes.
    EXPECT_EQ(render(blank, {ScreenshotAnnotation::rectangle(r, style(kRed, kNone, 0))}), blank);
    // Fill alpha 0.12 at opacity 0.5 covers the area at alpha 0.06; no outline at width 0.
    const QImage translucent =
        render(blank, {ScreenshotAnnotation::highlight(r, style(kRed, RGBAColor{0, 0, 0, 0.12}, 0, 0.5))});
    EXPECT_NEAR(qAlpha(at(translucent, 10, 10)), 0.06 * 255, 1);
    EXPECT_NEAR(qAlpha(at(translucent, 5, 10)), 0.06 * 255, 1);
    EXPECT_EQ(qAlpha(at(translucent, 4, 10)), 0);
    EXPECT_EQ(qAlpha(at(translucent, 25, 10)), 0);
    // An ellipse fills the inscribed ellipse, and is outlined a point wide even at width 0.
    const QImage ellipse = render(blank, {ScreenshotAnnotation::ellipse(Rect(0, 0, 40, 20), style(kRed, kBlue, 0))});
    EXPECT_EQ(at(ellipse, 20, 10), qRgb(0, 0, 255));
    EXPECT_GT(qRed(at(ellipse, 20, 19)), 100);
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
    const Case cases[] = {
        // Width 2: a shaft 2 wide and a head 12 long, in the stroke colour whatever the fill.
        {{10, 50}, {60, 50}, style(kRed, kBlue, 2),
         {{{57, 50}, red}, {{50, 53}, red}, {{45, 50}, red}, {{45, 53}, 0}, {{30, 49}, red}, {{30, 51}, 0}}},
        // Width 5: head length 20.
        {{10, 50}, {60, 50}, style(kRed, kNone, 5), {{{42, 53}, red}, {{35, 53}, 0}, {{30, 50}, red}}},
        // Start equal to end: no head.
        {{50, 50}, {50, 50}, style(kRed, kBlue, 2), {{{49, 50}, 0}, {{45, 50}, 0}}},
        // Pointing down: the head opens upwards from the end point.
        {{50, 90}, {50, 20}, style(kRed, kNone, 2), {{{50, 24}, red}, {{52, 28}, red}, {{54, 35}, 0}}},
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
    // A tap that never moves is a dot as wide as the stroke, centred on the point (20, 20), a
    // pixel corner: its radius is width / 2 points.
    struct Case { double lineWidth; double scale; int inkedPixel; int minAlpha; int clearPixel; std::size_t points; };
    const Case cases[] = {{2, 1, 20, 180, 22, 1}, {8, 1, 22, 255, 24, 1}, {8, 1, 22, 255, 24, 2},
                          {8, 1, 22, 255, 24, 3}, {8, 2, 26, 255, 28, 1}};
    for (const Case& c : cases) {
        const std::vector<Point> tap(c.points, Point{20, 20});
        const QImage out = render(blank, {ScreenshotAnnotation::brush(tap, style(kRed, kNone, c.lineWidth))}, c.scale);
        SCOPED_TRACE(testing::Message() << c.lineWidth << " at scale " << c.scale);
        EXPECT_GE(qAlpha(at(out, c.inkedPixel, 20)), c.minAlpha);
        EXPECT_GE(qAlpha(at(out, 20, 39 - c.inkedPixel)), c.minAlpha);
        EXPECT_EQ(qAlpha(at(out, c.clearPixel, 20)), 0);
        EXPECT_EQ(qAlpha(at(out, 20, c.clearPixel)), 0);
    }
    const QImage line = render(blank, {ScreenshotAnnotation::brush({{5, 5}, {35, 5}, {35, 35}}, style(kRed, kNone, 2))});
    EXPECT_EQ(at(line, 20, 5), qRgb(255, 0, 0));
    EXPECT_EQ(at(line, 35, 20), qRgb(255, 0, 0));
    EXPECT_EQ(qAlpha(at(line, 20, 20)), 0);
}

// Mosaics lie over every other annotation, as the editor shows them, whatever their place in
// the list; a block mosaic is an opaque redaction.
TEST(AnnotationRenderer, BlockMosaicIsOpaqueAndOverOtherMarks)
{
    const QImage image = filled(60, 40, Qt::white);
    AnnotationStyle cover = AnnotationStyle::mosaic;
    cover.opacity = 0.3;  // not applied to a cover block
    const ScreenshotAnnotation text = ScreenshotAnnotation::makeText("HHH", {5, 35}, style(kRed, kNone, 0));
    const ScreenshotAnnotation mosaic = ScreenshotAnnotation::mosaic(Rect(0, 0, 60, 40), cover);
    for (const auto& list : {std::vector{text, mosaic}, std::vector{mosaic, text}}) {
        const QImage out = render(image, list);
        for (int y = 0; y < out.height(); ++y) {
            for (int x = 0; x < out.width(); ++x) {
                ASSERT_EQ(out.pixel(x, y), qRgb(0, 0, 0)) << x << "," << y;
            }
        }
    }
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

// A smear's brush and blocks are points: the line width at least 10 wide, blocks of 12 to 64,
// each times the capture's pixels per point.
TEST(AnnotationRenderer, SmearBlockSizeAndPathWidthInPoints)
{
    struct Case { double lineWidth; double scale; double blockPixels; int halfPath; };
    const Case cases[] = {{30, 1, 30, 15}, {4, 1, 12, 5}, {100, 1, 64, 50}, {30, 2, 60, 30}, {4, 2, 24, 10}};
    const QImage image = gradient(300, 300);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lineWidth << " at scale " << c.scale);
        AnnotationStyle smear = AnnotationStyle::mosaic;
        smear.mosaicMode = AnnotationMosaicMode::smear;
        smear.lineWidth = c.lineWidth;
        const QImage out = render(image,
                                  {ScreenshotAnnotation{AnnotationTool::mosaic,
                                                        AnnotationGeometry::points({{20, 150}, {280, 150}}), smear, {}}},
                                  c.scale);
        const QImage expected = pixelate(image, c.blockPixels);
        // Along the path the output is the pixelated capture; just outside it, the capture.
        for (int x = 60; x < 240; ++x) {
            ASSERT_EQ(at(out, x, 150), at(expected, x, 150)) << " x " << x;
            ASSERT_EQ(at(out, x, 150 + c.halfPath - 2), at(expected, x, 150 + c.halfPath - 2));
            ASSERT_EQ(at(out, x, 150 + c.halfPath + 1), at(image, x, 150 + c.halfPath + 1));
            ASSERT_EQ(at(out, x, 150 - c.halfPath - 2), at(image, x, 150 - c.halfPath - 2));
        }
    }
    struct Block { double lineWidth; int points; };
    for (const Block& b : {Block{12.4, 12}, Block{12.5, 13}, Block{40.5, 41}, Block{100, 64}, Block{3, 12}}) {
        EXPECT_EQ(AnnotationPaint::mosaicBlockSize(b.lineWidth), b.points) << b.lineWidth;
    }
    EXPECT_EQ(AnnotationPaint::mosaicBrushWidth(4), 10);
    EXPECT_EQ(AnnotationPaint::mosaicBrushWidth(30), 30);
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

    // The outline rings the glyphs without eating into them: every pixel the bare glyphs cover
    // fully keeps the text colour.
    AnnotationStyle bare = AnnotationStyle::text;
    bare.textOutline.alpha = 0;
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
    EXPECT_NE(ringed, plain);
}

// Text is never smaller than 10 points: at scale 2 a font size of 16 is drawn 20 pixels high,
// as a font size of 20 is at scale 1; above the floor the font size is the capture's pixels.
TEST(AnnotationRenderer, TextSizeFloorIsInPoints)
{
    const QImage blank = makeBitmap(240, 80);
    const auto text = [](double fontSize) {
        AnnotationStyle s = style(kRed, kNone, 0);
        s.fontSize = fontSize;
        return ScreenshotAnnotation::makeText("Floor", {10, 70}, s);
    };
    EXPECT_EQ(render(blank, {text(16)}, 2), render(blank, {text(20)}, 1));
    EXPECT_EQ(render(blank, {text(30)}, 2), render(blank, {text(30)}, 1));
    EXPECT_NE(render(blank, {text(16)}, 1), render(blank, {text(20)}, 1));
    EXPECT_DOUBLE_EQ(AnnotationPaint::textPixelSize(8, 1), 10);
    EXPECT_DOUBLE_EQ(AnnotationPaint::textPixelSize(8, 1.5), 15);
    EXPECT_DOUBLE_EQ(AnnotationPaint::textPixelSize(24, 2), 24);
}

TEST(AnnotationRenderer, NumberedMarkers)
{
    struct Metrics { double fontSize, disc, label; };
    const Metrics metrics[] = {{10, 22, 10.12}, {40, 58, 26.68}, {1, 22, 10.12}};
    for (const Metrics& m : metrics) {
        const auto got = AnnotationPaint::numberMarkerMetrics(m.fontSize);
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
        // Markers are sized in the capture's pixels, whatever its pixels per point.
        EXPECT_EQ(render(makeBitmap(100, 100), {ScreenshotAnnotation::number(8, {50, 50}, s)}, 2), out);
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
                results[i] = render(image, list);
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
