/*
 * Drives the annotation palette's widgets with simulated clicks, keys, wheel turns and slider
 * drags, and checks both the model and what the widgets show. Palette sets up one editor model
 * with its panels inside a visible host. Controls write to the model and take their state back
 * from it, so a test can change either side and look at the other. The opacity test builds its own
 * window instead, because it needs a black background behind the card. The last test calls the
 * button look functions directly, without widgets.
 */
#include "app/annotation/AnnotationButtonStyles.h"
#include "app/annotation/AnnotationPanelChrome.h"
#include "app/annotation/panels/AnnotationColorPalette.h"
#include "app/annotation/panels/AnnotationStyleControls.h"
#include "app/annotation/panels/AnnotationStylePanels.h"
#include "app/annotation/panels/AnnotationToolPalette.h"
#include "tests/app/annotation/AnnotationEditorFixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPainter>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QWheelEvent>

using namespace tavrinox;
using namespace tavrinox::testing;

namespace {

using Mode = AnnotationInteractionMode;

// The palette of one editor screen inside a host standing in for the editor window.
struct Palette {
    // The fixture is declared before the host, so it is destroyed after it. The panels live inside
    // the host and work on the fixture's model, and must be gone before that model is.
    EditorFixture fixture;
    QWidget host;
    AnnotationStylePanels panels;

    explicit Palette(AnnotationEditorInputs inputs = EditorFixture::defaultInputs()) : fixture(std::move(inputs))
    {
        host.resize(900, 700);
        panels = createAnnotationStylePanels(fixture.m(), {}, &host);
        // The hint bubble appears 36 above the card. With the card at y = 60 the bubble starts at
        // y = 24, still inside the host.
        panels.toolPalette->move(20, 60);
        // isVisible() is false for a child of a hidden window, so without this call the visibility
        // checks in the tests would fail for controls that are switched on.
        host.show();
    }
    AnnotationEditorModel& m() { return fixture.m(); }
    AnnotationToolPaletteSections& sections() { return *panels.toolPalette->sections(); }
    AnnotationStyleControls& style() { return *panels.stylePanel; }
    void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center()); }
    // Needs at least one annotation in the model, so tests draw before they call it.
    void selectFirstAnnotation() { m().selectAnnotation(m().annotations()[0].id); }
};

TEST(AnnotationToolPaletteWidget, ToolButtonsChangeTheModelAndShowTheSelection)
{
    AnnotationEditorInputs inputs = EditorFixture::defaultInputs();
    inputs.isSelectionEditable = true;
    Palette p(inputs);
    // Nine tools plus the move item, which is there because the inputs make the selection
    // editable.
    ASSERT_EQ(p.sections().toolButtons().size(), 10);
    AnnotationIconButton* adjust = p.sections().toolButton(AnnotationToolbarItem::adjustSelection());
    AnnotationIconButton* ellipse = p.sections().toolButton(AnnotationToolbarItem::annotation(AnnotationTool::ellipse));
    // With an editable selection the editor starts out adjusting it, so no tool is marked yet.
    EXPECT_TRUE(adjust->isSelected());
    EXPECT_EQ(ellipse->toolTip(), QStringLiteral("Ellipse"));
    EXPECT_FALSE(p.sections().styleSection()->isVisible());  // no style section while adjusting

    // A single click has to update both buttons: the clicked one gains the mark and the move item
    // loses it, as the mark follows the model's mode.
    p.click(ellipse);
    EXPECT_EQ(p.m().interactionMode(), Mode::annotate);
    EXPECT_EQ(p.m().selectedTool(), AnnotationTool::ellipse);
    EXPECT_TRUE(ellipse->isSelected());
    EXPECT_FALSE(adjust->isSelected());
    EXPECT_TRUE(p.sections().styleSection()->isVisible());

    p.click(adjust);
    EXPECT_EQ(p.m().interactionMode(), Mode::adjustSelection);
    EXPECT_FALSE(ellipse->isSelected());
}

TEST(AnnotationToolPaletteWidget, PaletteHeightFollowsTheModelAndReportsChanges)
{
    Palette p;
    // The spy is attached after the panels are built, so it counts only the changes made by the
    // steps below.
    QSignalSpy spy(p.panels.toolPalette, &AnnotationToolPalette::sizeHintChanged);
    EXPECT_EQ(p.panels.toolPalette->sizeHint(), QSize(226, 508));
    p.click(p.sections().toolButton(AnnotationToolbarItem::annotation(AnnotationTool::mosaic)));
    EXPECT_EQ(p.panels.toolPalette->sizeHint(), QSize(226, 320));
    // Stands in for a click on the second segment, index 1, which is block mode.
    p.style().mosaicModePicker()->segmentClicked(1);
    EXPECT_EQ(p.m().selectedMosaicMode(), AnnotationMosaicMode::block);
    EXPECT_EQ(p.panels.toolPalette->sizeHint(), QSize(226, 448));
    // Two changes, 508 to 320 and 320 to 448, must give exactly two reports. A further signal for
    // an unchanged height would fail here, and last() needs a list that isn't empty.
    ASSERT_EQ(spy.size(), 2);
    EXPECT_EQ(spy.last().first().toSize(), QSize(226, 448));
    // Blocks: colours and the mode picker, no size slider.
    EXPECT_TRUE(p.style().colorGroup()->isVisible());
    EXPECT_FALSE(p.style().sizeSlider()->isVisible());
}

TEST(AnnotationToolPaletteWidget, EditingStripButtonsFollowTheEnableRulesAndAct)
{
    Palette p;
    AnnotationToolPaletteSections& s = p.sections();
    EXPECT_FALSE(s.undoButton()->isEnabled());
    EXPECT_FALSE(s.eraserButton()->isEnabled());
    EXPECT_FALSE(s.clearButton()->isEnabled());

    // The rectangle is drawn through the fixture, not through the palette, so the buttons can only
    // become enabled by following the model.
    p.fixture.draw(AnnotationTool::rectangle, {120, 60}, {180, 90});
    EXPECT_TRUE(s.undoButton()->isEnabled());
    EXPECT_TRUE(s.clearButton()->isEnabled());
    p.click(s.eraserButton());
    EXPECT_EQ(p.m().interactionMode(), Mode::deleteAnnotations);
    EXPECT_TRUE(s.eraserButton()->isSelected());
    // 164 is the height without a style section, the same as while adjusting the selection.
    EXPECT_EQ(p.panels.toolPalette->sizeHint().height(), 164);

    // Clearing doesn't leave eraser mode. The undo below brings the rectangle back and keeps the
    // mode too, which is why the final click on the eraser button returns to annotating.
    p.click(s.clearButton());
    EXPECT_TRUE(p.m().annotations().isEmpty());
    EXPECT_FALSE(s.clearButton()->isEnabled());
    EXPECT_TRUE(s.eraserButton()->isEnabled());  // still there to leave eraser mode
    p.click(s.undoButton());
    EXPECT_EQ(p.m().annotations().size(), 1);
    EXPECT_TRUE(s.redoButton()->isEnabled());
    p.click(s.eraserButton());
    EXPECT_EQ(p.m().interactionMode(), Mode::annotate);
}

TEST(AnnotationToolPaletteWidget, OneSliderDragIsOneUndoStep)
{
    Palette p;
    p.fixture.draw(AnnotationTool::rectangle, {120, 60}, {180, 90});
    p.selectFirstAnnotation();
    // Taken after drawing and selecting, so that the difference counts nothing but the style
    // edits.
    const qsizetype before = p.fixture.undoDepth();
    QSlider* slider = p.style().sizeSlider()->slider();

    // setSliderDown(true) emits sliderPressed and setSliderDown(false) emits sliderReleased. The
    // value changes between them belong to one continuous edit, so four values add a single undo
    // step.
    slider->setSliderDown(true);
    for (int v : {5, 9, 14, 20}) {
        slider->setValue(v);
    }
    slider->setSliderDown(false);
    EXPECT_EQ(p.fixture.undoDepth(), before + 1);
    // An edit left open after the release would let later changes run into the same undo step.
    EXPECT_FALSE(p.m().isContinuousStyleEdit());
    EXPECT_EQ(p.m().annotations()[0].value.style.lineWidth, 21);  // positions count from 1
    EXPECT_EQ(p.style().sizeSlider()->valueText(), QStringLiteral("21"));

    p.m().undo();
    EXPECT_EQ(p.m().annotations()[0].value.style.lineWidth, 3);  // the whole drag at once
}

TEST(AnnotationToolPaletteWidget, EachKeyOrWheelStepOfASliderIsAnUndoStep)
{
    Palette p;
    p.fixture.draw(AnnotationTool::rectangle, {120, 60}, {180, 90});
    p.selectFirstAnnotation();
    // Here the slider is never pressed, so there is no drag to join the changes and each one must
    // open and close its own edit.
    const qsizetype before = p.fixture.undoDepth();
    QSlider* opacity = p.style().opacitySlider()->slider();
    opacity->setFocus();

    QTest::keyClick(opacity, Qt::Key_Left);
    QTest::keyClick(opacity, Qt::Key_Left);
    EXPECT_EQ(p.fixture.undoDepth(), before + 2);
    EXPECT_FALSE(p.m().isContinuousStyleEdit());  // never left open between steps
    // Two key presses of 0.05 each take the opacity from 100% to 90%.
    EXPECT_EQ(p.style().opacitySlider()->valueText(), QStringLiteral("90%"));

    const QPointF at = QRectF(opacity->rect()).center();
    // An angle delta of -120 is one notch of a common mouse wheel turned down, which lowers the
    // opacity by one more step, from 0.9 to 0.85. The pixel delta stays empty, as for a plain
    // wheel.
    QWheelEvent wheel(at, opacity->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(opacity, &wheel);
    EXPECT_EQ(p.fixture.undoDepth(), before + 3);
    EXPECT_FALSE(p.m().isContinuousStyleEdit());
    // Compared with a tolerance, because steps of 0.05 have no exact binary form.
    EXPECT_NEAR(p.m().annotations()[0].value.style.opacity, 0.85, 1e-9);

    p.m().undo();
    // Undo takes back the wheel notch alone and leaves the two key steps in place.
    EXPECT_NEAR(p.m().annotations()[0].value.style.opacity, 0.9, 1e-9);
}

TEST(AnnotationToolPaletteWidget, TextAndNumberControls)
{
    Palette p;
    p.click(p.sections().toolButton(AnnotationToolbarItem::annotation(AnnotationTool::text)));
    EXPECT_TRUE(p.style().outlineToggle()->isVisible());
    EXPECT_TRUE(p.style().fontSizeSlider()->isVisible());
    EXPECT_TRUE(p.style().outlineToggle()->isChecked());
    QCheckBox* outline = p.style().outlineToggle();
    // A check box reacts only within its indicator and label. The centre of a wide one can lie
    // outside both, so the click goes near the left edge.
    QTest::mouseClick(outline, Qt::LeftButton, {}, QPoint(8, outline->height() / 2));  // on the box
    EXPECT_FALSE(p.m().textOutline());

    p.click(p.sections().toolButton(AnnotationToolbarItem::annotation(AnnotationTool::number)));
    AnnotationNumberStepper* stepper = p.style().numberStepper();
    EXPECT_FALSE(p.style().sizeSlider()->isVisible());
    EXPECT_EQ(stepper->labelText(), QStringLiteral("Number 1"));
    // 1 is the lower bound of the stepper, so there is nothing to step down to.
    EXPECT_FALSE(stepper->decrementButton()->isEnabled());
    p.click(stepper->incrementButton());
    EXPECT_EQ(p.m().numberValue(), 2);

    // The value is the model's, also beyond what the stepper itself would reach.
    p.m().setNumberValue(1500);
    EXPECT_EQ(stepper->labelText(), QStringLiteral("Number 1500"));
    EXPECT_FALSE(stepper->incrementButton()->isEnabled());
    // One step down from 1500 lands on 999, the upper bound, and not on 1499. That is why the
    // increment button stays disabled afterwards.
    p.click(stepper->decrementButton());
    EXPECT_EQ(p.m().numberValue(), 999);
    EXPECT_FALSE(stepper->incrementButton()->isEnabled());
}

TEST(AnnotationToolPaletteWidget, HoverHelpBelongsToTheLastItemEntered)
{
    Palette p;
    AnnotationToolPaletteSections& s = p.sections();
    // Moving from one button to the next can deliver the new enter before the old leave. A leave
    // therefore clears the help only if its text is still the one shown; otherwise the hint for
    // Ellipse would vanish under the pointer.
    s.updateHoveredToolHelp(QStringLiteral("Rectangle"), true);
    s.updateHoveredToolHelp(QStringLiteral("Ellipse"), true);
    s.updateHoveredToolHelp(QStringLiteral("Rectangle"), false);  // A's late leave
    EXPECT_EQ(s.hoveredToolHelp(), QStringLiteral("Ellipse"));
    EXPECT_TRUE(p.panels.toolPalette->hintBubble()->isVisible());
    EXPECT_EQ(p.panels.toolPalette->hintBubble()->text(), QStringLiteral("Ellipse"));
    // 36 points above the card, in the window rather than inside the card.
    EXPECT_EQ(p.panels.toolPalette->hintBubble()->geometry().top(), p.panels.toolPalette->geometry().top() - 36);
    s.updateHoveredToolHelp(QStringLiteral("Ellipse"), false);
    // The help is an optional, so this checks that there is none, not that the text is empty.
    EXPECT_FALSE(s.hoveredToolHelp());
    EXPECT_FALSE(p.panels.toolPalette->hintBubble()->isVisible());
}

// Over a black capture the palette's background is the panel colour itself where see-through
// windows are not composited; only with a compositor may the capture show through it.
TEST(AnnotationToolPaletteWidget, ThePanelIsOpaqueWithoutACompositor)
{
    struct BlackWindow : QWidget {
        void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::black); }
    };
    for (const bool composited : {false, true}) {
        SCOPED_TRACE(composited);
        EditorFixture fixture;
        BlackWindow window;
        window.resize(600, 700);
        // The setting is made on the window and later read through the palette inside it, when
        // panelFill is asked for the colour.
        AnnotationPanelChrome::setTranslucentPanels(&window, composited);
        const AnnotationStylePanels panels = createAnnotationStylePanels(fixture.m(), {}, &window);
        panels.toolPalette->move(40, 40);
        window.show();
        // In the card's padding, left of every control and clear of its borders.
        const QPoint inPadding = panels.toolPalette->mapTo(&window, QPoint(5, panels.toolPalette->height() / 2));
        // grab() renders the window and its children into a pixmap, so the result depends on the
        // flag set above and not on whether the machine running the test has a compositor.
        const QColor shown = window.grab().toImage().pixelColor(inPadding);
        QColor panel = AnnotationPanelChrome::panelFill(panels.toolPalette);
        // The fill is fully opaque exactly when there is no compositor.
        EXPECT_EQ(panel.alpha() == 255, !composited);
        panel.setAlpha(255);
        if (composited) {
            // A translucent fill mixed with the black behind it gives a different colour from the
            // panel colour alone.
            EXPECT_NE(shown.rgb(), panel.rgb());
        } else {
            EXPECT_EQ(shown.rgb(), panel.rgb());
        }
    }
}

// The flags of annotationIconButtonLook are, in order: enabled, pressed, selected, primary,
// destructive and reduce motion. The calls that follow set the few they need and reuse the same
// look variable.
TEST(AnnotationButtonStyles, IconLooks)
{
    using namespace TavrinoxColor;
    // Two dynamic colours count as the same when they resolve alike in both the light and the dark
    // scheme; comparing one scheme could miss a wrong colour in the other.
    const auto same = [](const DynamicColor& a, const DynamicColor& b) {
        return a.resolve(ColorScheme::light, false) == b.resolve(ColorScheme::light, false) &&
               a.resolve(ColorScheme::dark, false) == b.resolve(ColorScheme::dark, false);
    };
    // A disabled selected button loses the accent look.
    AnnotationIconButtonLook look = annotationIconButtonLook(false, false, true, false, false, false);
    EXPECT_TRUE(same(look.background, hoverFill()));
    EXPECT_TRUE(same(look.foreground, textTertiary()));
    // Asserted because the next line dereferences the optional outline.
    ASSERT_TRUE(look.outline);
    EXPECT_TRUE(same(*look.outline, border()));
    // A pressed primary button darkens and shrinks, but keeps its size under reduce motion.
    look = annotationIconButtonLook(true, true, false, true, false, false);
    EXPECT_TRUE(same(look.background, accentFillPressed()));
    EXPECT_FALSE(look.outline);
    EXPECT_EQ(look.scale, 0.94);
    // The same call as above with only the last flag changed: the scale goes from 0.94 back to 1.
    EXPECT_EQ(annotationIconButtonLook(true, true, false, true, false, true).scale, 1);
    // Destructive at rest and pressed.
    look = annotationIconButtonLook(true, false, false, false, true, false);
    EXPECT_TRUE(same(look.foreground, danger()));
    EXPECT_TRUE(same(*look.outline, dangerBorder()));
    EXPECT_TRUE(same(annotationIconButtonLook(true, true, false, false, true, false).background,
                     dangerBackground().withOpacity(0.72)));
    // Text buttons keep their outline when disabled and show no press.
    const AnnotationTextButtonLook text = annotationTextButtonLook(false, true, false);
    EXPECT_TRUE(same(text.background, hoverFill()));
    EXPECT_TRUE(same(text.foreground, textTertiary()));
    EXPECT_EQ(text.scale, 1);
    EXPECT_EQ(annotationStripButtonLook(false, true).opacity, 0.46);
    EXPECT_FALSE(annotationStripButtonLook(false, true).background);
    // A press gives the hit area a background only while it is enabled, as the next line shows
    // with the first flag turned on.
    EXPECT_FALSE(annotationActionHitAreaLook(false, true).background);
    EXPECT_TRUE(annotationActionHitAreaLook(true, true).background);
}

} // namespace
