/*
 * Holds the quicker ways of drawing annotations against a full render, pixel for pixel. One test
 * prepares paints for a whole image and draws them into small parts, which must equal the same
 * crops of the full render. The other drives an AnnotatedPicture through a repeatable series of
 * random edits and compares it with a fresh render after each one, with and without a draft on
 * top. Both work on a patterned source and on a set of overlapping marks covering all the tools.
 */
#include "core/annotation/AnnotatedPicture.h"
#include "core/annotation/AnnotationEditGeometry.h"
#include "core/annotation/AnnotationRenderer.h"
#include "core/image/Bitmap.h"
#include "tests/support/ImageDifference.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

using namespace tavrinox;

namespace {

// Neighbouring pixels differ in every channel, so a part drawn one pixel off, or a mosaic averaged
// from the wrong place, shows up as a difference. The image has to be in kBitmapFormat, because
// draw throws for other formats.
QImage pattern(int w, int h)
{
    QImage source(w, h, kBitmapFormat);
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            source.setPixelColor(x, y, QColor((x * 7) % 256, (y * 5) % 256, (x + y) % 256));
        }
    }
    return source;
}


// Every tool, with a smear that crosses the others and a second mosaic of another block size.
std::vector<ScreenshotAnnotation> everyTool()
{
    AnnotationStyle style = AnnotationStyle::make({1, 0, 0, 1}, {0, 0, 1, 0.5}, 6, 1, 20, {1, 1, 1, 0.94}, 2,
                                                  AnnotationMosaicMode::smear);
    // Keeps the preset's block mode, so its mosaic is an opaque cover, while the two mosaics using
    // the other style pixelate what lies under them.
    AnnotationStyle block = AnnotationStyle::mosaic;
    // The marks overlap, so a wrong drawing order changes pixels. The last one is built member by
    // member because a smear along a path needs points, where the mosaic factory takes a
    // rectangle.
    return {
        ScreenshotAnnotation::mosaic(Rect(10, 10, 200, 120), style),
        ScreenshotAnnotation::brush({{5, 5}, {120, 140}, {230, 20}}, style),
        ScreenshotAnnotation::arrow({20, 150}, {200, 30}, style),
        ScreenshotAnnotation::line({30, 20}, {220, 60}, style),
        ScreenshotAnnotation::rectangle(Rect(40, 40, 90, 50), style),
        ScreenshotAnnotation::ellipse(Rect(120, 70, 80, 60), style),
        ScreenshotAnnotation::highlight(Rect(15, 100, 150, 25), AnnotationStyle::highlight),
        ScreenshotAnnotation::makeText(QStringLiteral("Part"), {90, 100}, style),
        ScreenshotAnnotation::number(7, {60, 60}, style),
        ScreenshotAnnotation::mosaic(Rect(150, 5, 60, 40), block),
        ScreenshotAnnotation{AnnotationTool::mosaic, AnnotationGeometry::points({{10, 150}, {100, 120}}), style, {}},
    };
}

} // namespace

TEST(AnnotationRendererDraw, APartDrawnInPlaceEqualsTheSameCropOfAFullRender)
{
    const QImage source = pattern(240, 160);
    for (const double scale : {1.0, 2.0, 1.5}) {
        SCOPED_TRACE(scale);
        const std::vector<ScreenshotAnnotation> annotations = everyTool();
        const QImage full = AnnotationRenderer().render(source, {annotations, scale});
        std::vector<AnnotationPaint> paints;
        for (const ScreenshotAnnotation& a : annotations) {
            // Prepared for the size of the whole source, not of a part; the offset given to draw
            // does the shifting.
            paints.push_back(AnnotationPaint::of(a, scale, source.size()));
        }
        // Pointers are collected in a second loop, once paints has its final size: push_back may
        // move the elements and leave earlier pointers dangling.
        std::vector<const AnnotationPaint*> order;
        for (const AnnotationPaint& paint : paints) {
            order.push_back(&paint);
        }
        // Made from the whole source and shared by all parts. The block grid runs from the image's
        // centre, so pixelating a crop would shift the blocks and change their averages.
        Pixelations pixelations(source);
        for (const QRect part : {QRect(37, 21, 150, 90), QRect(0, 0, 1, 1), QRect(101, 3, 7, 150)}) {
            // Starts from the bare source pixels, since draw only lays the marks over what the
            // target already holds.
            QImage target = source.copy(part);
            AnnotationRenderer::draw(target, part.topLeft(), order, pixelations);
            EXPECT_EQ(test::imageDifference(target, full.copy(part)), "") << "part at " << part.x() << "," << part.y();
        }
        // The wrong pixel format is refused rather than drawn with swapped channels.
        QImage wrong(10, 10, QImage::Format_ARGB32_Premultiplied);
        EXPECT_THROW(AnnotationRenderer::draw(wrong, {}, order, pixelations), AnnotationRendererError);
    }
}

// The editor's picture, kept up to date piece by piece through any series of edits, holds at
// every step exactly the pixels a whole render of the same annotations gives the outputs; so
// does a draft laid over it, against a render with the draft added.
TEST(AnnotatedPicture, EveryEditLeavesExactlyAWholeRender)
{
    const QImage source = pattern(240, 160);
    const std::vector<ScreenshotAnnotation> tools = everyTool();
    // The fixed seed repeats the same edits on every run, so a failing step can be reached again.
    // The ids do change between runs.
    QRandomGenerator random(41);
    for (const double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        AnnotatedPicture picture;
        picture.setCapture(source, scale);
        std::vector<AnnotatedPicture::Keyed> shown;
        for (int step = 0; step < 60; ++step) {
            // An empty list leaves nothing to move, delete or raise, so the step must add. Kind 0
            // adds on top; kind 1 inserts at any position, the end included.
            const int kind = shown.empty() ? 0 : int(random.bounded(5));
            if (kind == 0 || kind == 1) {  // add
                const auto at = shown.begin() + (kind == 0 ? qsizetype(shown.size()) : random.bounded(qsizetype(shown.size()) + 1));
                shown.insert(at, {QUuid::createUuid(), tools[std::size_t(random.bounded(qsizetype(tools.size())))]});
            } else if (kind == 2) {  // move one
                auto& moved = shown[std::size_t(random.bounded(qsizetype(shown.size())))].second;
                // Shifts by -20 to 20 each way and keeps the id, so the picture meets a known id
                // with a new value.
                moved = AnnotationEditGeometry::translatedAnnotation(moved, random.bounded(41) - 20, random.bounded(41) - 20);
            } else if (kind == 3) {  // delete one
                shown.erase(shown.begin() + random.bounded(qsizetype(shown.size())));
            } else {  // bring one to the front, unchanged
                const std::size_t i = std::size_t(random.bounded(qsizetype(shown.size())));
                // Has to be a copy: the erase below would shift or destroy the element a reference
                // pointed to.
                const AnnotatedPicture::Keyed front = shown[i];
                shown.erase(shown.begin() + qsizetype(i));
                shown.push_back(front);
            }
            // The picture gets the full list and is not told which edit was made.
            picture.update(shown);
            std::vector<ScreenshotAnnotation> values;
            for (const auto& [id, value] : shown) {
                values.push_back(value);
            }
            const QImage whole = AnnotationRenderer().render(source, {values, scale});
            // Stops at the first difference, as later steps build on the same picture and would
            // only repeat the error.
            ASSERT_EQ(test::imageDifference(picture.image(), whole), "") << "after step " << step << " of kind " << kind;

            // Goes through the tools in turn: with 11 in the list, step 13 takes index 2, the
            // arrow. The draft never enters shown, so the next step's comparison would also reveal
            // traces it left in the picture.
            const ScreenshotAnnotation& draft = tools[std::size_t(step) % tools.size()];
            values.push_back(draft);
            const QImage withDraft = AnnotationRenderer().render(source, {values, scale});
            const std::optional<AnnotatedPicture::Part> part = picture.withDraft(draft);
            ASSERT_TRUE(part);
            ASSERT_EQ(test::imageDifference(part->pixels, withDraft.copy(part->area)), "") << "draft at step " << step;
        }
        // The same capture moved keeps its annotations; another size starts over.
        picture.setCapture(pattern(240, 160).copy(), scale);
        // The capture just set is a new image with equal pixels, so keeping the annotations cannot
        // depend on sharing data with the first one.
        EXPECT_TRUE(picture.isAnnotated());
        picture.setCapture(pattern(200, 100), scale);
        EXPECT_FALSE(picture.isAnnotated());
        EXPECT_EQ(picture.image().size(), QSize(200, 100));
    }
}
