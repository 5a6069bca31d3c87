#include "app/capture/FrozenBackdrop.h"

#include "app/capture/selection/ScreenshotOverlayView.h"
#include "app/color/ColorPickerOverlayView.h"

#include <QPainter>

#include <gtest/gtest.h>

#include "tests/support/QtPrinters.h"

namespace tavrinox {
namespace {

// Neighbouring pixels differ as much as they can, so any resampling shows.
QImage checkerboard(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            image.setPixel(x, y, (x + y) % 2 ? qRgb(250, 20, 120) : qRgb(10, 200, 40));
        }
    }
    return image;
}

QImage paintedInAreas(const QImage& image, QSize view, const QList<QRect>& areas)
{
    QImage target(view, QImage::Format_RGB32);
    target.fill(Qt::white);
    QPainter painter(&target);
    for (const QRect& area : areas) {
        drawFrozenBackdrop(painter, image, QSizeF(view), 1.0, area);
    }
    return target;
}

TEST(FrozenBackdrop, EmptyIsBlackAFrameIsCopiedAndAPartialRepaintMatchesAWholeOne)
{
    const QSize view(120, 80);
    const QList<QRect> whole{QRect(QPoint(0, 0), view)};
    // Strips that cut the view at odd places, as a pointer's repaints do.
    const QList<QRect> strips{QRect(0, 0, 37, 80), QRect(37, 0, 50, 31), QRect(37, 31, 50, 49), QRect(87, 0, 33, 80)};

    const QImage empty = paintedInAreas(QImage(), view, strips);
    QImage black(view, QImage::Format_RGB32);
    black.fill(Qt::black);
    EXPECT_EQ(empty, black);

    const QImage frame = checkerboard(view);
    EXPECT_EQ(paintedInAreas(frame, view, strips), frame);

    struct Case {
        const char* name;
        QSize pixels;
    };
    const Case scaled[] = {{"twice", view * 2}, {"one and a half", QSize(180, 120)}, {"smaller", QSize(60, 40)}};
    for (const Case& c : scaled) {
        const QImage image = checkerboard(c.pixels);
        EXPECT_EQ(paintedInAreas(image, view, strips), paintedInAreas(image, view, whole)) << c.name;
    }
}

// The picker and the selection overlay show one frozen screen the same way; the picker only
// lays its veil over it. Its band at the top carries the hint, so the rows below are compared.
TEST(FrozenBackdrop, ColorPickerShowsTheScreenAsTheSelectionOverlayDoes)
{
    const QSize view(400, 300);
    struct Case {
        const char* name;
        QImage snapshot;
    };
    const Case cases[] = {
        {"no snapshot", QImage()},
        {"pixel for pixel", checkerboard(view)},
        {"scaled", checkerboard(view * 2)},
    };
    for (const Case& c : cases) {
        ScreenshotBackdropView backdrop;
        backdrop.resize(view);
        backdrop.setImage(c.snapshot);
        QImage expected = backdrop.grab().toImage().convertToFormat(QImage::Format_RGB32);
        {
            QPainter veil(&expected);
            veil.fillRect(expected.rect(), QColor::fromRgbF(0, 0, 0, 0.22));
        }

        ColorPickerOverlayView picker(c.snapshot, ColorEncoding::sRGB, AppStrings{AppLanguage::english}, {});
        picker.resize(view);
        const QImage shown = picker.grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown.size(), view) << c.name;
        const QRect below(0, 160, view.width(), view.height() - 160);
        EXPECT_EQ(shown.copy(below), expected.copy(below)) << c.name;
    }
}

} // namespace
} // namespace tavrinox
