/*
 * Drives an overlay that samples a colour from a screen snapshot, and checks what it reports and
 * paints. Direct calls to movePointer sample at once, while Qt mouse moves wait for the next
 * refresh. The fixture gathers the signals of whichever views a test listens to in one shared set
 * of lists. In the pattern snapshot a colour tells which pixel was read; the flat one lets painted
 * pixels be compared with colours worked out by hand.
 */
#include "app/color/ColorPickerOverlayView.h"

#include "app/color/ColorPickerLoupeCard.h"
#include "app/color/ColorPickerOverlayError.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "tests/support/QtPrinters.h"
#include "tests/support/Eventually.h"

namespace tavrinox {
namespace {

// A 2x snapshot of a 100 x 50 view whose pixel (x, y) is RGB(x, y, 77).
QImage patternSnapshot()
{
    // The largest coordinate, 199, fits an 8-bit channel, so red and green hold x and y unchanged
    // and no two pixels share a colour.
    QImage image(200, 100, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            image.setPixel(x, y, qRgb(x, y, 77));
        }
    }
    return image;
}

QString hexOf(int r, int g, int b) { return RGBColor::make(r / 255.0, g / 255.0, b / 255.0).hexString(); }

class ColorPickerOverlayViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The snapshot is 200 x 100, so at this size one view point spans two pixels; the expected
        // pixels in the tests rest on that factor.
        view.resize(100, 50);
        listenTo(view);
    }

    // The connections name no receiver object, so they last until the picker is destroyed. The
    // fixture must therefore outlive each picker passed in.
    void listenTo(ColorPickerOverlayView& picker)
    {
        QObject::connect(&picker, &ColorPickerOverlayView::selected, [this](const ColorSample& s) { selected.append(s); });
        QObject::connect(&picker, &ColorPickerOverlayView::cancelled, [this] { ++cancels; });
        QObject::connect(&picker, &ColorPickerOverlayView::encodingChangeRequested,
                         [this](ColorEncoding e) { encodings.append(e); });
        QObject::connect(&picker, &ColorPickerOverlayView::failed, [this](std::exception_ptr e) { failures.append(e); });
    }

    void move(QWidget& w, QPointF at)
    {
        QMouseEvent event(QEvent::MouseMove, at, w.mapToGlobal(at), Qt::NoButton, Qt::NoButton, {});
        // sendEvent delivers directly, without running the event loop, so no queued refresh can
        // slip in between two moves.
        QCoreApplication::sendEvent(&w, &event);
    }
    void key(QWidget& w, QEvent::Type type, int k, Qt::KeyboardModifiers modifiers, bool autoRepeat = false)
    {
        QKeyEvent event(type, k, modifiers, QString(), autoRepeat);
        QCoreApplication::sendEvent(&w, &event);
    }

    // An 800x600 screen of one colour, (200, 40, 90), with the pointer at (200, 300).
    std::unique_ptr<ColorPickerOverlayView> flatScreenWithThePointer()
    {
        QImage flat(800, 600, QImage::Format_RGB32);
        flat.fill(QColor(200, 40, 90));
        auto picker = std::make_unique<ColorPickerOverlayView>(flat, ColorEncoding::sRGB,
                                                               AppStrings{AppLanguage::english});
        listenTo(*picker);
        picker->resize(800, 600);
        picker->movePointer(QPointF(200, 300));
        return picker;
    }

    QList<ColorSample> selected;
    int cancels = 0;
    QList<ColorEncoding> encodings;
    QList<std::exception_ptr> failures;
    // Declared last, so it is destroyed first, while the lists its signals write to still exist.
    ColorPickerOverlayView view{patternSnapshot(), ColorEncoding::sRGB, AppStrings{AppLanguage::english}};
};

TEST_F(ColorPickerOverlayViewTest, PointsMapToTheirPixelAndEdgesClamp)
{
    // Points are doubled and the fraction is dropped: (30.3, 20.7) becomes (60.6, 41.4) and reads
    // pixel (60, 41).
    const struct {
        QPointF at;
        QString hex;
        QString position;
    } cases[] = {
        {{0, 0}, hexOf(0, 0, 77), "X 0  Y 0"},
        {{30.3, 20.7}, hexOf(60, 41, 77), "X 60  Y 41"},
        // The last point of a 2x screen reads the last column and row.
        {{99.9, 49.9}, hexOf(199, 99, 77), "X 199  Y 99"},
        // Outside the bounds: the nearest edge pixel.
        {{150, -20}, hexOf(199, 0, 77), "X 199  Y 0"},
    };
    for (const auto& c : cases) {
        view.movePointer(c.at);
        ASSERT_TRUE(view.currentSample()) << c.position.toStdString();
        EXPECT_EQ(view.currentSample()->color.hexString(), c.hex) << c.position.toStdString();
        EXPECT_EQ(loupePositionText(*view.currentImagePoint()), c.position);
        EXPECT_EQ(view.currentSample()->encoding, ColorEncoding::sRGB);
    }
}

TEST_F(ColorPickerOverlayViewTest, MovesWithinOneRefreshSampleOnceAtTheNewestPoint)
{
    view.movePointer(QPointF(1, 1));
    const int before = view.samplingCount();
    for (int i = 0; i < 20; ++i) {
        move(view, QPointF(10 + i, 10));
    }
    EXPECT_EQ(view.samplingCount(), before);
    EXPECT_TRUE(view.isPointerUpdatePending());
    ASSERT_TRUE(test::waitUntil([&] { return !view.isPointerUpdatePending(); }));
    EXPECT_EQ(view.samplingCount(), before + 1);
    EXPECT_TRUE(view.mouseLocation() == QPointF(29, 10));
    // At rest nothing more happens.
    EXPECT_FALSE(view.isPointerUpdatePending());
}

TEST_F(ColorPickerOverlayViewTest, ConfirmRightAfterAMoveTakesTheNewPosition)
{
    view.movePointer(QPointF(1, 1));
    // The move is still pending when Return arrives. Confirming has to apply it first: (40, 30)
    // reads pixel (80, 60), whereas the old point (1, 1) would give pixel (2, 2).
    move(view, QPointF(40, 30));
    key(view, QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0].color.hexString(), hexOf(80, 60, 77));
}

TEST_F(ColorPickerOverlayViewTest, KeysAndModifiersDecide)
{
    view.movePointer(QPointF(5, 5));
    key(view, QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    key(view, QEvent::KeyPress, Qt::Key_C, Qt::NoModifier);
    key(view, QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(selected.size(), 2);

    // The picker starts in sRGB, and Alt asks for Adobe RGB. The repeat of the held key must add
    // no second request.
    key(view, QEvent::KeyPress, Qt::Key_Alt, Qt::NoModifier);
    key(view, QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier, true);  // held: repeats
    EXPECT_EQ(encodings, QList<ColorEncoding>{ColorEncoding::adobeRGB1998});
    key(view, QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    key(view, QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
    key(view, QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
    EXPECT_EQ(selected.size(), 3);

    key(view, QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    EXPECT_EQ(cancels, 1);
    key(view, QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier);  // modifiers at rest for later tests
    EXPECT_TRUE(failures.isEmpty());
}

TEST_F(ColorPickerOverlayViewTest, EncodingSwitchRereadsTheSamePixel)
{
    view.movePointer(QPointF(30.3, 20.7));
    view.switchEncoding(ColorEncoding::displayP3);
    ASSERT_TRUE(view.currentSample());
    EXPECT_EQ(view.currentSample()->encoding, ColorEncoding::displayP3);
    // The image point keeps its fraction, 2 x 30.3 = 60.6, while the colour comes from the whole
    // pixel 60.
    EXPECT_EQ(view.currentImagePoint()->x, 60.6);
    view.switchEncoding(ColorEncoding::native);
    EXPECT_EQ(view.currentSample()->color.hexString(), hexOf(60, 41, 77));
}

TEST_F(ColorPickerOverlayViewTest, WithoutASnapshotConfirmingFails)
{
    ColorPickerOverlayView blank(QImage(), ColorEncoding::sRGB, AppStrings{AppLanguage::english});
    listenTo(blank);
    blank.resize(100, 50);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), blank.mapToGlobal(QPointF(10, 10)), Qt::LeftButton,
                      Qt::LeftButton, {});
    QCoreApplication::sendEvent(&blank, &press);
    EXPECT_TRUE(selected.isEmpty());
    ASSERT_EQ(failures.size(), 1);
    // The failure arrives as an exception_ptr, so its type can be checked after rethrowing it. An
    // exception of another type would leave this block and fail the test.
    try {
        std::rethrow_exception(failures[0]);
    } catch (const ColorPickerOverlayError& error) {
        EXPECT_EQ(error, ColorPickerOverlayError::emptyImage());
    }
    // The pointer position is kept even with no pixel to read, but no loupe card is laid out for
    // it.
    EXPECT_TRUE(blank.mouseLocation());
    EXPECT_FALSE(blank.loupeCardRect().isValid());
}

TEST_F(ColorPickerOverlayViewTest, RenderShowsCrosshairLoupeAndHint)
{
    const auto big = flatScreenWithThePointer();
    const QImage image = big->grab().toImage();
    // The card starts 28 points right of the pointer, 200 + 28 = 228. Its height of 120 is centred
    // on y = 300, which puts the top at 240.
    const QRectF card = big->loupeCardRect();
    // Beside the pointer, to its right, centred on it.
    EXPECT_TRUE(card == QRectF(228, 240, 326, 120)) << card.x() << "," << card.y() << " " << card.width();
    // The card's own dark fill just inside its edge.
    EXPECT_EQ(QColor(image.pixel(236, 250)), QColor(23, 24, 27));
    // The swatch holds the sampled colour.
    EXPECT_EQ(QColor(image.pixel(366, 276)), QColor(200, 40, 90));
    // The crosshair's white core far from the card; the dimmed screen beside it.
    const QColor line(image.pixel(50, 300));
    EXPECT_GT(line.lightness(), 200);
    const QColor dimmed(image.pixel(50, 200));
    // Dimming leaves 78 percent of each channel: 200 becomes 156, 40 becomes 31.2 and 90 becomes
    // 70.2. The tolerance absorbs rounding to whole bytes.
    EXPECT_NEAR(dimmed.red(), 200 * 0.78, 1.5);
    EXPECT_NEAR(dimmed.green(), 40 * 0.78, 1.5);
    EXPECT_NEAR(dimmed.blue(), 90 * 0.78, 1.5);
    // Some of the hint's white text in its line at the top left.
    bool hint = false;
    // The dimmed background has a lightness of about 93, so a value above 230 cannot come from it.
    // The columns stop before 200, where the crosshair's vertical line runs.
    for (int y = 24; y < 44 && !hint; ++y) {
        for (int x = 24; x < 200 && !hint; ++x) {
            hint = QColor(image.pixel(x, y)).lightness() > 230;
        }
    }
    EXPECT_TRUE(hint);
    EXPECT_EQ(ColorPickerOverlayView::hintText(AppLanguage::spanish),
              "Haz clic, pulsa Mayús o Intro para confirmar; Alt cambia el espacio de color; Esc cancela.");
}

// The screen is painted in bands of rows: every row, seams included, is dimmed once and crossed
// by the vertical line.
TEST_F(ColorPickerOverlayViewTest, EveryRowIsDimmedOnceAndCrossedByTheLine)
{
    const auto big = flatScreenWithThePointer();
    const QImage image = big->grab().toImage();
    // Below the hint, away from the horizontal line and the ring around the pointer.
    for (int y = 100; y < 600; ++y) {
        if (y >= 290 && y <= 310) {
            continue;
        }
        // Dimming takes (200, 40, 90) to about (156, 31, 70). A row dimmed twice would have a red
        // of about 122 and an undimmed one would keep 200, so both miss the tolerance of 1.
        const QColor dimmed(image.pixel(50, y));
        ASSERT_TRUE(std::abs(dimmed.red() - 156) <= 1 && std::abs(dimmed.green() - 31) <= 1
                    && std::abs(dimmed.blue() - 70) <= 1)
            << "row " << y << ": " << qPrintable(dimmed.name());
        // Column 200 is the pointer's x. It lies left of the loupe card, which begins at 228, so
        // the card does not cover the line.
        ASSERT_GT(QColor(image.pixel(200, y)).lightness(), 200) << "row " << y;
    }
}

} // namespace
} // namespace tavrinox
