/*
 * Sends synthetic mouse and key events to a shown AnnotationCanvasWidget and checks what comes of
 * them in three places: the annotations in the editor model, the outputs EditorFixture records,
 * and the pixels of a grab of the widget. Canvas ties these together: it builds the fixture from
 * the inputs, puts the widget over the fixture's model and picks red as the drawing colour.
 * Pointer positions are view points with y going down, while annotation geometry is in image
 * pixels with y going up, so expected rectangles have to be converted. Typing into the text field
 * comes after a run of pending events, and the keys go to the field itself, not to the canvas.
 */
#include "app/annotation/AnnotationCanvasWidget.h"
#include "tests/app/annotation/AnnotationEditorFixture.h"
#include "tests/support/Eventually.h"
#include "tests/support/ImageDifference.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

#include "app/annotation/AnnotationOverlayChrome.h"
#include "core/annotation/AnnotationRenderer.h"
#include "core/color/ColorSampler.h"

using namespace tavrinox;
using namespace tavrinox::testing;

namespace {

// A region capture on a 400 x 300 screen: the frozen screen is a gradient and the selection
// the view rectangle (100, 50, 200, 100).
AnnotationEditorInputs regionInputs()
{
    AnnotationEditorInputs inputs = EditorFixture::defaultInputs();
    // Without an image of its own the capture comes from the snapshot, one pixel for each view
    // point: 200 x 100 pixels here, not the fixture's usual 400 x 200.
    inputs.image = QImage();
    QImage snapshot(400, 300, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < snapshot.height(); ++y) {
        for (int x = 0; x < snapshot.width(); ++x) {
            // Red runs from 40 to 40 + 399 / 3 = 173 and so stays under the 200 that isReddish
            // asks for: no bare pixel of this screen can pass for a drawn one.
            snapshot.setPixelColor(x, y, QColor(40 + x / 3, 90 + y / 4, 160));
        }
    }
    inputs.screenSnapshot = snapshot;
    return inputs;
}

struct Canvas {
    // The widget is built on the fixture's model, so the fixture has to be declared first; it is
    // then also destroyed last.
    EditorFixture fixture;
    AnnotationCanvasWidget widget;

    explicit Canvas(AnnotationEditorInputs inputs = regionInputs()) : fixture(std::move(inputs)), widget(fixture.m())
    {
        widget.show();
        // The pixel checks look for red, so the colour is set before anything is drawn.
        fixture.m().colorSelection().select(
            ColorSampler::sample(RGBColor::make(1, 0, 0, 1), ColorEncoding::sRGB, ColorSampler::defaultNames()));
    }
    AnnotationEditorModel& m() { return fixture.m(); }

    void send(QEvent::Type type, QPointF at, Qt::MouseButtons buttons)
    {
        // In Qt a move event names no button of its own; what is held down during it is told by
        // the separate buttons argument.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, widget.mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(&widget, &event);
    }
    void drag(QPointF from, QPointF to)
    {
        // The move goes through the midpoint, so a drag from (110, 60) to (150, 100) reports (130,
        // 80) on its way. With equal ends this is a click with two moves that go nowhere. The
        // release carries no buttons, since Qt reports the state after the event.
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        send(QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
        send(QEvent::MouseMove, to, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    }
    void doubleClick(QPointF at)
    {
        // This is the order Qt delivers: the second press arrives as a double-click event in place
        // of a press, and has a release of its own.
        send(QEvent::MouseButtonPress, at, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, at, Qt::NoButton);
        send(QEvent::MouseButtonDblClick, at, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, at, Qt::NoButton);
    }
    void key(int key, Qt::KeyboardModifiers modifiers = {}, QWidget* target = nullptr)
    {
        // Without a target the key goes to the canvas. Keys meant for an open text entry need the
        // field passed in, as sendEvent-style delivery does not follow the focus.
        QTest::keyClick(target ? target : &widget, Qt::Key(key), modifiers);
    }
    // The grab includes child widgets such as the text field. The tests use view points as pixel
    // positions in it, which holds at a device pixel ratio of 1.
    QImage picture() { return widget.grab().toImage().convertToFormat(QImage::Format_ARGB32); }
};

// Bounds instead of an exact match let a red that was blended a little at an edge still count.
bool isReddish(QColor c) { return c.red() > 200 && c.green() < 80 && c.blue() < 80; }

} // namespace

TEST(AnnotationCanvasWidget, DrawsEveryToolFromPointerEvents)
{
    Canvas canvas;
    const AnnotationTool tools[] = {AnnotationTool::rectangle, AnnotationTool::ellipse, AnnotationTool::line,
                                    AnnotationTool::arrow,     AnnotationTool::brush,   AnnotationTool::highlight,
                                    AnnotationTool::number,    AnnotationTool::mosaic};
    // Each shape is 15 points wide and the next starts 23 further on, which leaves gaps of 8. The
    // eighth starts at 266 and ends at 281, still inside the selection's right edge at 300.
    double x = 105;
    for (AnnotationTool tool : tools) {
        canvas.m().setSelectedTool(tool);
        canvas.drag({x, 60}, {x + 15, 90});
        // A click the model still holds back is settled here, so that each tool has its annotation
        // in the list before the next one starts.
        canvas.m().commitPendingClick();
        x += 23;
    }
    ASSERT_EQ(canvas.m().annotations().size(), 8);
    for (qsizetype i = 0; i < 8; ++i) {
        EXPECT_EQ(canvas.m().annotations()[i].value.tool, tools[i]);
    }
    const QImage picture = canvas.picture();
    // The first rectangle covers x 105 to 120 and y 60 to 90, so y = 75 is halfway down, clear of
    // its top and bottom edges.
    EXPECT_TRUE(isReddish(picture.pixelColor(105, 75)));  // the rectangle's left edge
    EXPECT_FALSE(isReddish(picture.pixelColor(112, 75)));  // its transparent inside
    EXPECT_FALSE(isReddish(picture.pixelColor(20, 20)));   // the dimmed screen
}

TEST(AnnotationCanvasWidget, SelectsMovesAndResizesWithTheMouse)
{
    Canvas canvas;
    // No tool is chosen, so this relies on the one the editor starts with. The result is Rect(10,
    // 50, 40, 40) in image pixels: view y 100 becomes 50 and view y 60 becomes 90.
    canvas.drag({110, 60}, {150, 100});
    canvas.m().setInteractionMode(AnnotationInteractionMode::selectAnnotations);
    // The frozen screen's pixels match points here: image y = 100 - (view y - 50).
    canvas.drag({130, 80}, {140, 90});
    ASSERT_EQ(canvas.m().annotations().size(), 1);
    // Moving 10 right and 10 down in the view adds 10 to x and takes 10 from the image's y: (10,
    // 50) becomes (20, 40).
    EXPECT_EQ(canvas.m().annotations()[0].value.geometry, AnnotationGeometry::rect(Rect(20, 40, 40, 40)));
    canvas.drag({160, 110}, {170, 115});  // the bottom-right handle
    // The handle moves 10 right and 5 down. The width grows from 40 to 50; the lower edge drops
    // from 40 to 35 while the top stays at 80, so the height becomes 45.
    EXPECT_EQ(canvas.m().annotations()[0].value.geometry, AnnotationGeometry::rect(Rect(20, 35, 50, 45)));
    // Drawing, moving and resizing are one step each, however many move events a drag sends. The
    // undo below therefore takes back the resize and leaves the move.
    EXPECT_EQ(canvas.fixture.undoDepth(), 3);
    canvas.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(canvas.m().annotations()[0].value.geometry, AnnotationGeometry::rect(Rect(20, 40, 40, 40)));
}

TEST(AnnotationCanvasWidget, ErasesAStrokeInOneUndoStep)
{
    Canvas canvas;
    canvas.m().setSelectedTool(AnnotationTool::brush);
    canvas.drag({110, 60}, {200, 120});
    canvas.drag({250, 60}, {260, 120});
    // The first stroke falls 60 over a run of 90, so at x = 140 it is at 60 + 30 * 60 / 90 = 80.
    EXPECT_TRUE(isReddish(canvas.picture().pixelColor(140, 80)));
    canvas.m().setInteractionMode(AnnotationInteractionMode::deleteAnnotations);
    // This path crosses the first stroke between x = 150 and 160 and stays far from the second at
    // 250. The pixel checked afterwards lies off the path, so it shows that the whole stroke goes,
    // not just the part touched.
    canvas.drag({150, 55}, {160, 145});
    ASSERT_EQ(canvas.m().annotations().size(), 1);
    EXPECT_FALSE(isReddish(canvas.picture().pixelColor(140, 80)));
    canvas.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(canvas.m().annotations().size(), 2);
}

TEST(AnnotationCanvasWidget, TypesAndCommitsTextAndEscapeDiscards)
{
    Canvas canvas;
    canvas.m().setSelectedTool(AnnotationTool::text);
    canvas.drag({120, 70}, {120, 70});
    QApplication::processEvents();
    QLineEdit* field = canvas.widget.textField();
    // Stops the test before keys are typed into a field that has not opened.
    ASSERT_TRUE(field->isVisible());
    QTest::keyClicks(field, QStringLiteral(" Hi there "));
    canvas.key(Qt::Key_Return, {}, field);
    ASSERT_EQ(canvas.m().annotations().size(), 1);
    // The spaces around the typed text are trimmed on commit; the one between the words stays.
    EXPECT_EQ(canvas.m().annotations()[0].value.text, QStringLiteral("Hi there"));
    EXPECT_FALSE(field->isVisible());
    // The Return that ends the text is the text's: it does not also copy the capture.
    EXPECT_TRUE(canvas.fixture.outputs->copies.empty());
    canvas.key(Qt::Key_Return);
    EXPECT_EQ(canvas.fixture.outputs->copies.size(), 1u);

    canvas.drag({200, 100}, {200, 100});
    QApplication::processEvents();
    // The pointer from the first entry is used again, so the widget has to keep one field for all
    // entries.
    QTest::keyClicks(field, QStringLiteral("gone"));
    canvas.key(Qt::Key_Escape, {}, field);
    // The first Escape goes to the field and drops the entry: the earlier text is still the one
    // annotation and no cancel has been asked for.
    EXPECT_FALSE(canvas.m().textEntry().isOpen());
    EXPECT_EQ(canvas.m().annotations().size(), 1);
    EXPECT_EQ(canvas.fixture.outputs->cancels, 0);
    canvas.key(Qt::Key_Escape);  // nothing left to close: the editor ends
    EXPECT_EQ(canvas.fixture.outputs->cancels, 1);
}

TEST(AnnotationCanvasWidget, DoubleClickPicksWithoutAStrayMarker)
{
    Canvas canvas;
    canvas.m().setSelectedTool(AnnotationTool::number);
    canvas.drag({150, 100}, {150, 100});
    // Settles the first marker, so that the double click that follows is a gesture of its own.
    canvas.m().commitPendingClick();
    // The first half of a double click is a click too, and with the number tool that would place a
    // second marker. The count must stay at 1 and the gesture must end with the existing marker
    // selected, although it lands one point off.
    canvas.doubleClick({151, 101});
    EXPECT_EQ(canvas.m().annotations().size(), 1);
    EXPECT_EQ(canvas.m().interactionMode(), AnnotationInteractionMode::selectAnnotations);
    EXPECT_EQ(canvas.m().selectedAnnotationID(), canvas.m().annotations()[0].id);
}

TEST(AnnotationCanvasWidget, RendersAScriptedSessionForAPerson)
{
    Canvas canvas;
    canvas.m().setLineWidth(4);
    canvas.drag({110, 60}, {170, 100});
    canvas.m().setSelectedTool(AnnotationTool::arrow);
    canvas.drag({290, 140}, {200, 90});
    canvas.m().setSelectedTool(AnnotationTool::highlight);
    canvas.drag({180, 110}, {280, 130});
    canvas.m().setSelectedTool(AnnotationTool::mosaic);
    canvas.m().setLineWidth(24);
    canvas.drag({120, 115}, {170, 140});
    canvas.m().setSelectedTool(AnnotationTool::number);
    canvas.drag({250, 70}, {250, 70});
    canvas.m().setSelectedTool(AnnotationTool::text);
    canvas.drag({185, 60}, {185, 60});
    QApplication::processEvents();
    QTest::keyClicks(canvas.widget.textField(), QStringLiteral("Look"));
    canvas.key(Qt::Key_Return, {}, canvas.widget.textField());
    canvas.m().setInteractionMode(AnnotationInteractionMode::selectAnnotations);
    canvas.drag({140, 80}, {140, 80});
    canvas.m().setInteractionMode(AnnotationInteractionMode::annotate);
    canvas.m().setSelectedTool(AnnotationTool::arrow);
    canvas.send(QEvent::MouseButtonPress, {110, 140}, Qt::LeftButton);
    canvas.send(QEvent::MouseMove, {160, 120}, Qt::LeftButton);  // a draft left on screen
    // The pictures are written when this variable names a directory; the checks below run either
    // way.
    const QString dir = qEnvironmentVariable("TAVRINOX_GALLERY_DIR");
    if (!dir.isEmpty()) {
        canvas.picture().save(QDir(dir).filePath(QStringLiteral("annotation-canvas-drawing.png")));
    }
    // The button is still down here. Changing the mode ends the arrow's draft without adding it,
    // so the count below is the six finished annotations.
    canvas.m().setInteractionMode(AnnotationInteractionMode::selectAnnotations);
    // The handles are drawn for a selected annotation, so the first rectangle is selected before
    // the grab.
    canvas.m().selectAnnotation(canvas.m().annotations()[0].id);

    const QImage picture = canvas.picture();
    if (!dir.isEmpty()) {
        picture.save(QDir(dir).filePath(QStringLiteral("annotation-canvas.png")));
    }
    EXPECT_EQ(canvas.m().annotations().size(), 6);
    // The mosaic is pixelated from the frozen screen: blocks of one colour, not red.
    EXPECT_EQ(picture.pixelColor(130, 120), picture.pixelColor(131, 121));
    EXPECT_FALSE(isReddish(picture.pixelColor(130, 120)));
    // The selected rectangle's top-left edit handle: a white dot on its corner.
    const QColor handle = picture.pixelColor(110, 60);
    // The darkest channel is tested because the rectangle's own red edge has a full red channel
    // but would fail on green and blue.
    EXPECT_GT(std::min({handle.red(), handle.green(), handle.blue()}), 220);
}

TEST(AnnotationCanvasWidget, SurvivesHugeDocumentsAndTinyCaptures)
{
    AnnotationStyle style = AnnotationStyle::make({1, 0, 0, 1}, {}, 3, 1, 18, {}, 2, AnnotationMosaicMode::block);
    AnnotationEditorInputs inputs = regionInputs();
    std::vector<Point> longStroke;
    for (int i = 0; i < 100'000; ++i) {
        // A hundred rows of a thousand points: x reaches 10 + 999 * 0.18 = 189.82 and y 10 + 99 *
        // 0.8 = 89.2, so the stroke stays within the 200 x 100 capture.
        longStroke.push_back({10 + (i % 1000) * 0.18, 10 + (i / 1000) * 0.8});
    }
    inputs.initialAnnotations.push_back(ScreenshotAnnotation::brush(longStroke, style));
    inputs.initialAnnotations.push_back(
        ScreenshotAnnotation::makeText(QString(100'000, QLatin1Char('w')), {120, 60}, style));
    for (int i = 0; i < 10'000; ++i) {
        inputs.initialAnnotations.push_back(
            ScreenshotAnnotation::rectangle(Rect(i % 190, (i / 190) % 90, 6, 6), style));
    }
    Canvas canvas(inputs);
    canvas.drag({110, 60}, {150, 100});
    canvas.m().setInteractionMode(AnnotationInteractionMode::deleteAnnotations);
    canvas.drag({105, 55}, {295, 145});
    EXPECT_LT(canvas.m().annotations().size(), 10'000);
    canvas.key(Qt::Key_Z, Qt::ControlModifier);
    // One stroke, one text and 10,000 rectangles were given and one more was drawn, which makes
    // 10,003. A single undo has to bring back everything the eraser took.
    EXPECT_EQ(canvas.m().annotations().size(), 10'003);
    canvas.m().selectAnnotation(canvas.m().annotations()[1].id);  // the long text, in the field
    EXPECT_EQ(canvas.m().textEntry().text.size(), 100'000);
    // Closes the entry first, so that the grab has to draw the long text as an annotation.
    canvas.m().commitTextEntry();
    EXPECT_FALSE(canvas.picture().isNull());

    // Both images fill the same 200 x 100 point selection: one stretches a single pixel over all
    // of it, the other packs 80 pixels into each point across but has just 2 rows.
    for (const QSize size : {QSize(1, 1), QSize(16000, 2)}) {
        AnnotationEditorInputs tiny = EditorFixture::defaultInputs();
        tiny.image = QImage(size, QImage::Format_ARGB32_Premultiplied);
        tiny.image.fill(Qt::white);
        Canvas small(tiny);
        small.m().setSelectedTool(AnnotationTool::mosaic);
        small.drag({110, 60}, {290, 140});
        small.m().setSelectedTool(AnnotationTool::text);
        small.drag({150, 100}, {150, 100});
        // The mosaic is the one annotation; the text entry is still open and not yet in the list.
        EXPECT_EQ(small.m().annotations().size(), 1);
        EXPECT_TRUE(small.m().textEntry().isOpen());
        EXPECT_FALSE(small.picture().isNull());
    }
}


namespace {

// A frozen screen whose every pixel differs from its neighbours, so that a shift, a resampling or
// a pixelation of the wrong pixels shows.
QImage distinctScreen(int w, int h)
{
    QImage screen(w, h, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // A step right changes the channels by 37, 5 and 13 and a step down by 11, 29 and 17,
            // modulo 256, so neighbours cannot come out equal. The mask keeps the values within 0
            // to 255.
            screen.setPixelColor(x, y, QColor((x * 37 + y * 11) & 0xff, (y * 29 + x * 5) & 0xff, (x * 13 + y * 17) & 0xff));
        }
    }
    return screen;
}


// Draws one annotation of every tool, in red, with sizes other than the defaults.
void drawEveryTool(Canvas& canvas)
{
    AnnotationEditorModel& m = canvas.m();
    const auto drawWith = [&](AnnotationTool tool, double width, QPointF from, QPointF to) {
        m.selectTool(tool);
        m.setLineWidth(width);
        canvas.drag(from, to);
        m.commitPendingClick();
    };
    drawWith(AnnotationTool::rectangle, 5, {110, 58}, {160, 90});
    drawWith(AnnotationTool::ellipse, 3, {170, 58}, {220, 95});
    drawWith(AnnotationTool::line, 7, {230, 60}, {290, 80});
    drawWith(AnnotationTool::arrow, 4, {290, 140}, {235, 100});
    drawWith(AnnotationTool::brush, 9, {110, 140}, {150, 110});
    drawWith(AnnotationTool::highlight, 12, {120, 95}, {200, 120});
    drawWith(AnnotationTool::number, 1, {205, 130}, {205, 130});
    // Not done through drawWith, because the mosaic mode is set as well before the drag.
    m.selectTool(AnnotationTool::mosaic);
    m.setSelectedMosaicMode(AnnotationMosaicMode::smear);
    m.setLineWidth(30);
    // At width 30 this smear covers about y 55 to 90 and crosses the rectangle, the ellipse and
    // the line, so the order in which annotations are drawn matters to the comparison.
    canvas.drag({150, 70}, {270, 75});
    m.setSelectedTool(AnnotationTool::text);
    canvas.drag({160, 100}, {160, 100});
    QApplication::processEvents();
    QTest::keyClicks(canvas.widget.textField(), QStringLiteral("Shown"));
    canvas.key(Qt::Key_Return, {}, canvas.widget.textField());
}

} // namespace

// What the canvas shows of the capture is what Copy, Save and Pin hold: the selected pixels of the
// frozen screen with every annotation drawn in by the outputs' renderer, and a draft laid over
// them as it will lie once drawn.
TEST(AnnotationCanvasWidget, ShowsExactlyWhatTheOutputsHold)
{
    AnnotationEditorInputs inputs = regionInputs();
    inputs.screenSnapshot = distinctScreen(400, 300);
    Canvas canvas(inputs);
    drawEveryTool(canvas);
    ASSERT_EQ(canvas.m().annotations().size(), 9);
    const QRect selection(100, 50, 200, 100);  // view points, one pixel each here
    const QImage capture = inputs.screenSnapshot.copy(selection);

    canvas.m().finish(AnnotationEditorModel::Output::copy);
    ASSERT_EQ(canvas.fixture.outputs->copies.size(), 1u);
    const AnnotationDrawing handed = canvas.fixture.outputs->copies[0];
    EXPECT_EQ(handed.pixelsPerPoint, 1);
    // The expected picture is made apart from the canvas, from a plain cut of the snapshot and the
    // drawing that was handed out. imageDifference returns an empty text when the two match.
    const QImage output = AnnotationRenderer().render(capture, handed);
    EXPECT_EQ(test::imageDifference(canvas.widget.picture(), output), "");
    // On screen, inside the selection's frame (which a user cannot hide), the same pixels.
    const QRect inside = selection.adjusted(8, 8, -8, -8);
    EXPECT_EQ(test::imageDifference(canvas.picture().copy(inside), output.copy(inside.translated(-selection.topLeft()))), "");

    // A draft on its way shows as it will lie: under the mosaic it crosses.
    canvas.m().selectTool(AnnotationTool::rectangle);
    // There is no release, so the rectangle stays a draft while the picture is taken.
    canvas.send(QEvent::MouseButtonPress, {140, 62}, Qt::LeftButton);
    canvas.send(QEvent::MouseMove, {280, 138}, Qt::LeftButton);
    ASSERT_TRUE(canvas.m().draft());
    AnnotationDrawing withDraft = handed;
    // The draft goes to the end of the list, and the renderer decides how it lies against the
    // mosaic.
    withDraft.annotations.push_back(*canvas.m().draft());
    const QImage drafted = AnnotationRenderer().render(capture, withDraft);
    EXPECT_EQ(test::imageDifference(canvas.picture().copy(inside), drafted.copy(inside.translated(-selection.topLeft()))), "");
}

// A smear at the selection's edge pixelates the capture alone, on the capture's own grid: what
// lies outside the selection (a window's title bar above it) tints none of its blocks.
TEST(AnnotationCanvasWidget, AMosaicAtTheSelectionsEdgeTakesOnlyTheCapturesPixels)
{
    AnnotationEditorInputs inputs = regionInputs();
    inputs.screenSnapshot = QImage(400, 300, QImage::Format_RGBA8888_Premultiplied);
    inputs.screenSnapshot.fill(QColor(128, 128, 128));
    for (int y = 30; y < 50; ++y) {  // the title bar right above the selection
        for (int x = 0; x < 400; ++x) {
            inputs.screenSnapshot.setPixelColor(x, y, QColor(230, 20, 20));
        }
    }
    Canvas canvas(inputs);
    canvas.m().selectTool(AnnotationTool::mosaic);
    canvas.m().setSelectedMosaicMode(AnnotationMosaicMode::smear);
    canvas.m().setLineWidth(30);
    // A smear 30 wide along y = 52 reaches from 37 to 67, so 13 points of it lie above the
    // selection, over the red rows 30 to 49.
    canvas.drag({110, 52}, {290, 52});
    ASSERT_EQ(canvas.m().annotations().size(), 1);
    const QImage shown = canvas.picture();
    for (int y = 51; y < 75; ++y) {
        for (int x = 108; x < 292; ++x) {
            const QColor c = shown.pixelColor(x, y);
            // Grey has equal channels and the band does not: a block that is one quarter band
            // would have red near 153 and green near 101. The assertion ends the test at the first
            // such pixel instead of reporting thousands.
            ASSERT_EQ(c.red(), c.green()) << "a tinted block at " << x << "," << y;
        }
    }
}

// The size badge reads the image's own pixels, also where the editor shows the image smaller (a
// scrolled page) or rounds the view (the image one pixel shorter than the view's points).
TEST(AnnotationCanvasWidget, TheSizeBadgeReadsTheImagesPixels)
{
    // The first image shows 1980 rows in 936 points, the second 780 rows in 781 points; a badge
    // that read the view's size would be wrong in both.
    struct Case {
        QSize image;
        Rect selection;  // window-system coordinates on a 1000 x 1100 screen
        Size expected;
    } cases[] = {{{850, 1980}, Rect(300, 100, 402, 936), {850, 1980}}, {{850, 780}, Rect(60, 100, 850, 781), {850, 780}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.image.height());
        AnnotationEditorInputs inputs = EditorFixture::defaultInputs();
        inputs.screenFrame = Rect(0, 0, 1000, 1100);
        inputs.selectionRect = c.selection;
        inputs.image = QImage(c.image, QImage::Format_ARGB32_Premultiplied);
        inputs.image.fill(Qt::white);
        Canvas canvas(inputs);
        const Rect local = *canvas.m().localSelection();
        // The compared area starts 34 points above the selection and must not leave the widget. In
        // the first case the top is at 1100 - (100 + 936) = 64.
        ASSERT_GT(local.minY(), 36);  // the badge above the selection

        // The badge as the chrome draws it with the image's size, over the same veil.
        QImage expected(canvas.widget.size(), QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::black);
        {
            // The block ends the painter before the image is copied for the comparison.
            QPainter painter(&expected);
            const SelectionOverlayEdgeModel edges(local, SelectionOverlayEdgeModel::regionCornerRadius, 1);
            AnnotationOverlayChrome::drawDimmingMask(painter, QSizeF(expected.size()), edges, 2);
            AnnotationOverlayChrome::drawSelectionFrame(painter, edges, c.expected, false);
        }
        // The area ends 6 points above the selection, so the capture, which the expected picture
        // lacks, is not compared.
        const QRect badge = QRectF(local.minX(), local.minY() - 34, 160, 28).toAlignedRect();
        EXPECT_EQ(test::imageDifference(canvas.picture().copy(badge), expected.copy(badge)), "");
        // Both pictures get their badge from the same chrome code, so the wording is checked
        // separately, for example "850 x 1980".
        EXPECT_EQ(AnnotationOverlayChrome::sizeBadgeText(canvas.m().imagePixelSize()),
                  QStringLiteral("%1 x %2").arg(c.expected.width).arg(c.expected.height));
    }
}
