#include "core/annotation/AnnotationRenderer.h"
#include "core/image/Bitmap.h"

#include <gtest/gtest.h>

using namespace tavrinox;

TEST(AnnotationRendererDraw, APartDrawnInPlaceEqualsTheSameCropOfAFullRender)
{
    QImage source(240, 160, kBitmapFormat);
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            source.setPixelColor(x, y, QColor((x * 7) % 256, (y * 5) % 256, (x + y) % 256));
        }
    }
    AnnotationStyle style = AnnotationStyle::make({1, 0, 0, 1}, {0, 0, 1, 0.5}, 6, 1, 20, {1, 1, 1, 1}, 2,
                                                  AnnotationMosaicMode::smear);
    const std::vector<ScreenshotAnnotation> annotations{
        ScreenshotAnnotation::mosaic(Rect(10, 10, 200, 120), style),
        ScreenshotAnnotation::brush({{5, 5}, {120, 140}, {230, 20}}, style),
        ScreenshotAnnotation::arrow({20, 150}, {200, 30}, style),
        ScreenshotAnnotation::makeText(QStringLiteral("Part"), {90, 100}, style),
        ScreenshotAnnotation::number(7, {60, 60}, style),
    };
    const QImage full = AnnotationRenderer().render(source, annotations);
    const QRect part(37, 21, 150, 90);
    QImage target = source.copy(part);
    AnnotationRenderer().draw(target, part.topLeft(), source, annotations);
    const QImage expected = full.copy(part);
    int differing = 0;
    QPoint first(-1, -1);
    for (int y = 0; y < part.height(); ++y) {
        for (int x = 0; x < part.width(); ++x) {
            if (target.pixel(x, y) != expected.pixel(x, y)) {
                if (differing++ == 0) {
                    first = QPoint(x, y);
                }
            }
        }
    }
    EXPECT_EQ(differing, 0) << "first at " << first.x() << "," << first.y();

    // The wrong pixel format is refused rather than drawn with swapped channels.
    QImage wrong(10, 10, QImage::Format_ARGB32_Premultiplied);
    EXPECT_THROW(AnnotationRenderer().draw(wrong, {}, source, annotations), AnnotationRendererError);
}
