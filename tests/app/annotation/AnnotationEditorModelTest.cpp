/*
 * Feeds pointer, keyboard, colour and control input to the annotation editor model and checks the
 * annotations, undo depth and outputs that result. Pointer positions are view points with y down,
 * while stored geometry is in image pixels with y up. With the default inputs a 400 x 200 image
 * fills the view from (100, 50) to (300, 150), so x becomes (x - 100) * 2 and y becomes 300 - 2 *
 * y. Tool, mode, selection and control values carry over from call to call, so the order of steps
 * within a test matters.
 */
#include "tests/app/annotation/AnnotationEditorFixture.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QTimer>

#include <QCoro/QCoroSignal>

#include "core/color/ColorSampleConversion.h"
#include "core/color/ColorSampler.h"

using namespace tavrinox;
using namespace tavrinox::testing;
using Mode = AnnotationInteractionMode;

namespace {

// Expected colours go through the same sampler type that the model's samples use, so both sides of
// a comparison have the same form. Alpha is opaque unless given.
ColorSample srgb(double r, double g, double b, double a = 1)
{
    return ColorSampler::sample(RGBColor::make(r, g, b, a), ColorEncoding::sRGB, ColorSampler::defaultNames());
}

} // namespace

// Box shapes sort their corners, so a drag from (20, 180) to (60, 140) gives origin (20, 140) and
// size 40 x 40, while line and arrow keep press and release in that order. The brush holds the
// press and the release point twice each, with the middle move, view (120, 70), between them as
// (40, 160). A number marker takes the press alone.
TEST(AnnotationEditorDrawing, EachToolDrawsItsAnnotationWithOneHistoryEntry)
{
    struct Case {
        AnnotationTool tool;
        AnnotationGeometry expected;
    };
    // Press (110, 60) -> image (20, 180); release (130, 80) -> image (60, 140).
    const Case cases[] = {
        {AnnotationTool::rectangle, AnnotationGeometry::rect(Rect(20, 140, 40, 40))},
        {AnnotationTool::ellipse, AnnotationGeometry::rect(Rect(20, 140, 40, 40))},
        {AnnotationTool::highlight, AnnotationGeometry::rect(Rect(20, 140, 40, 40))},
        {AnnotationTool::line, AnnotationGeometry::line({20, 180}, {60, 140})},
        {AnnotationTool::arrow, AnnotationGeometry::line({20, 180}, {60, 140})},
        {AnnotationTool::brush, AnnotationGeometry::points({{20, 180}, {20, 180}, {40, 160}, {60, 140}, {60, 140}})},
        {AnnotationTool::number, AnnotationGeometry::point({20, 180})},
    };
    for (const Case& c : cases) {
        EditorFixture f;
        f.m().setSelectedTool(c.tool);
        f.drag({110, 60}, {{120, 70}}, {130, 80});
        ASSERT_EQ(f.m().annotations().size(), 1) << rawValue(c.tool).toStdString();
        EXPECT_EQ(f.m().annotations()[0].value.tool, c.tool);
        EXPECT_EQ(f.m().annotations()[0].value.geometry, c.expected) << rawValue(c.tool).toStdString();
        EXPECT_EQ(f.undoDepth(), 1);
        EXPECT_FALSE(f.m().draft());
        // Going back to an empty list shows that the single history entry covers the whole drag,
        // not just its last move.
        f.m().undo();
        EXPECT_TRUE(f.m().annotations().isEmpty());
    }
}

TEST(AnnotationEditorDrawing, DraftFollowsThePointerAndIgnoresPointsOutsideTheImage)
{
    EditorFixture f;
    // The fractions test the rounding: (110.2, 60.2) maps to (20.4, 179.6) and (115.3, 65.1) to
    // (30.6, 169.8). The box then grows outwards to whole pixels, x from 20 to 31 and y from 169
    // to 180, hence 11 x 11.
    f.m().pointerPressed({110.2, 60.2});
    f.m().pointerMoved({115.3, 65.1});
    ASSERT_TRUE(f.m().draft());
    EXPECT_EQ(f.m().draft()->geometry, AnnotationGeometry::rect(Rect(20, 169, 11, 11)));  // integral
    f.m().pointerMoved({350, 65});  // outside: the draft keeps its shape
    EXPECT_EQ(f.m().draft()->geometry, AnnotationGeometry::rect(Rect(20, 169, 11, 11)));
    // A release outside the image does not cancel the drag; the last shape that was inside is
    // committed.
    f.m().pointerReleased({350, 65});
    EXPECT_EQ(f.m().annotations().size(), 1);

    EditorFixture outside;  // pressed and released outside: nothing
    outside.click({10, 10});
    EXPECT_TRUE(outside.m().annotations().isEmpty());
    EXPECT_EQ(outside.undoDepth(), 0);
}

TEST(AnnotationEditorDrawing, NumberMarkersCountUpAndTextToolOpensTheEntryAtThePress)
{
    EditorFixture f;
    f.m().setSelectedTool(AnnotationTool::number);
    // The clicks lie 60 points apart to keep each one off the earlier markers, since a click on an
    // existing annotation is held back as a possible double click.
    for (double x : {110.0, 170.0, 230.0}) {
        f.click({x, 60});
    }
    ASSERT_EQ(f.m().annotations().size(), 3);
    EXPECT_EQ(f.m().annotations()[2].value.text, QStringLiteral("3"));
    EXPECT_EQ(f.m().numberValue(), 4);

    f.m().setSelectedTool(AnnotationTool::text);
    // Only the press counts for text: view (150, 100) becomes image (100, 100), and the release at
    // (200, 120) plays no part. The annotation count stays at 3 because an open entry is not an
    // annotation until it is committed.
    f.drag({150, 100}, {}, {200, 120});
    EXPECT_EQ(f.m().textEntry().imageAnchor, (Point{100, 100}));
    EXPECT_EQ(f.m().annotations().size(), 3);
    EXPECT_TRUE(f.keyboard->isTextEditing());
}

// Undo takes a marker back out but not its number: the number control only follows a restored
// selection, so after 1, 2, 3 and an undo the next marker is 4 (the stepper sets it otherwise).
TEST(AnnotationEditorDrawing, UndoingAMarkerLeavesTheNextNumber)
{
    EditorFixture f;
    f.m().setSelectedTool(AnnotationTool::number);
    for (double x : {110.0, 170.0, 230.0}) {
        f.click({x, 60});
    }
    f.m().undo();
    ASSERT_EQ(f.m().annotations().size(), 2);
    EXPECT_EQ(f.m().numberValue(), 4);
    // The surviving markers read 1 and 2, so the labels now run 1, 2, 4. The number is not worked
    // out from the count of markers.
    f.click({260, 60});
    ASSERT_EQ(f.m().annotations().size(), 3);
    EXPECT_EQ(f.m().annotations()[2].value.text, QStringLiteral("4"));
}

TEST(AnnotationEditorDrawing, DoubleClickOnAnAnnotationPicksItWithoutAStrayMark)
{
    for (AnnotationTool tool : {AnnotationTool::rectangle, AnnotationTool::number}) {
        EditorFixture f;
        f.draw(AnnotationTool::text, {150, 100}, {150, 100});
        f.m().setTextEntryText(QStringLiteral("Hello"));
        f.m().commitTextEntry();
        f.m().setSelectedTool(tool);
        const qsizetype depth = f.undoDepth();
        // The first click of the pair has to wait, because the second may turn it into a pick.
        // Drawn at once, it would show up as a second annotation and one more history entry. View
        // (152, 102) is image (104, 96), close to the text's anchor at (100, 100).
        f.doubleClick({152, 102});
        EXPECT_EQ(f.m().annotations().size(), 1) << rawValue(tool).toStdString();
        EXPECT_EQ(f.undoDepth(), depth);
        EXPECT_EQ(f.m().interactionMode(), Mode::selectAnnotations);
        EXPECT_EQ(f.m().textEntry().editingAnnotationID, f.m().annotations()[0].id);
        EXPECT_EQ(f.m().textEntry().text, QStringLiteral("Hello"));
    }
    // A single click on an annotation still draws once the double-click time has passed.
    EditorFixture f;
    f.draw(AnnotationTool::rectangle, {110, 60}, {150, 100});
    f.click({120, 70});
    EXPECT_TRUE(f.m().hasPendingClick());
    // Ends the wait directly, so the test does not depend on the double-click time.
    f.m().commitPendingClick();
    EXPECT_EQ(f.m().annotations().size(), 2);
}

TEST(AnnotationEditorEditing, MoveAndResizeRecordOneEntryAndClicksRecordNone)
{
    EditorFixture f;
    f.draw(AnnotationTool::rectangle, {110, 60}, {150, 100});  // image (20, 100, 80, 80)
    f.m().setInteractionMode(Mode::selectAnnotations);
    // Read before the selecting click, so that an entry recorded by a mere selection would show as
    // a difference.
    const qsizetype depth = f.undoDepth();
    f.click({130, 80});
    EXPECT_EQ(f.m().selectedAnnotationID(), f.m().annotations()[0].id);
    EXPECT_EQ(f.undoDepth(), depth);

    // Bottom-right handle at view (150, 100), dragged 20 right and 20 down.
    f.drag({150, 100}, {{160, 110}}, {170, 120});
    // In image pixels the handle goes from (100, 100) to (140, 60) while the opposite corner (20,
    // 180) stays put. The box therefore spans x 20 to 140 and y 60 to 180.
    EXPECT_EQ(f.m().annotations()[0].value.geometry, AnnotationGeometry::rect(Rect(20, 60, 120, 120)));
    EXPECT_EQ(f.undoDepth(), depth + 1);

    f.drag({130, 80}, {}, {135, 80});  // move by 10 image pixels
    EXPECT_EQ(f.m().annotations()[0].value.geometry, AnnotationGeometry::rect(Rect(30, 60, 120, 120)));
    // Resize and move are separate entries, so it takes two steps to get back to the drawn box.
    f.m().undo();
    f.m().undo();
    EXPECT_EQ(f.m().annotations()[0].value.geometry, AnnotationGeometry::rect(Rect(20, 100, 80, 80)));

    f.click({290, 140});  // empty space clears the selection
    EXPECT_FALSE(f.m().selectedAnnotationID());
}

TEST(AnnotationEditorEditing, LineEndJumpsToThePointer)
{
    EditorFixture f;
    f.draw(AnnotationTool::line, {110, 60}, {150, 100});
    f.m().setInteractionMode(Mode::selectAnnotations);
    f.click({130, 80});
    // The press is image (104, 96), 4 pixels off the line's end at (100, 100) on both axes. The
    // end takes the pointer's own position, so the move to view (153, 102) puts it at (106, 96).
    // Keeping the grab offset would have given (102, 100).
    f.m().pointerPressed({152, 102});  // beside the end handle
    f.m().pointerMoved({153, 102});
    f.m().pointerReleased({153, 102});
    EXPECT_EQ(f.m().annotations()[0].value.geometry, AnnotationGeometry::line({20, 180}, {106, 96}));
}

TEST(AnnotationEditorEditing, OneEraserStrokeIsOneUndoStep)
{
    EditorFixture f;
    f.draw(AnnotationTool::rectangle, {110, 60}, {120, 70});
    f.draw(AnnotationTool::brush, {150, 60}, {150, 70});
    f.draw(AnnotationTool::arrow, {200, 60}, {210, 70});
    f.draw(AnnotationTool::rectangle, {110, 130}, {120, 140});
    // Held by value, so the list survives the erasing and can be compared for content, ids and
    // order after the undo.
    const AnnotationList before = f.m().annotations();
    f.m().setInteractionMode(Mode::deleteAnnotations);
    // Each of the three pointer positions meets one mark: the first rectangle, the brush line at x
    // = 150, and the arrow, which passes one point away at (205, 65). The second rectangle at y
    // 130 to 140 is out of reach. Four drawings plus one stroke make a depth of 5.
    f.drag({115, 65}, {{150, 66}}, {205, 66});
    EXPECT_EQ(f.m().annotations(), AnnotationList{before[3]});
    EXPECT_EQ(f.undoDepth(), 5);
    f.m().undo();
    EXPECT_EQ(f.m().annotations(), before);

    // The undo took the depth from 5 back to 4, and a stroke that erases nothing must leave it
    // there.
    f.drag({280, 140}, {}, {290, 145});  // touches nothing
    EXPECT_EQ(f.undoDepth(), 4);
}

TEST(AnnotationEditorHistory, TextCommitsAndUndo)
{
    EditorFixture f;
    f.draw(AnnotationTool::rectangle, {110, 60}, {150, 100});
    f.m().undo();
    ASSERT_EQ(f.m().history().redoStack.size(), 1);
    // A blank text commit changes nothing: no entry, redo kept.
    f.draw(AnnotationTool::text, {200, 100}, {200, 100});
    // Whitespace and line breaks alone count as blank. An entry recorded here would also have cost
    // the user the redo of the rectangle.
    f.m().setTextEntryText(QStringLiteral("   \n"));
    f.m().commitTextEntry();
    EXPECT_EQ(f.m().history().redoStack.size(), 1);
    EXPECT_EQ(f.undoDepth(), 0);

    // Undo with an open entry commits the text, then takes exactly that text back out.
    f.draw(AnnotationTool::text, {200, 100}, {200, 100});
    f.m().setTextEntryText(QStringLiteral("  two words \n"));
    // Two steps happen inside this call: the commit adds the text as an annotation with its own
    // history entry, and the undo then removes that entry. Without the commit the typed words
    // would be lost to redo.
    f.m().undo();
    EXPECT_TRUE(f.m().annotations().isEmpty());
    EXPECT_FALSE(f.m().textEntry().isOpen());
    // Redo brings back the text, not the rectangle undone at the start. The outer spaces and the
    // line break are gone because the commit trims them.
    f.m().redo();
    ASSERT_EQ(f.m().annotations().size(), 1);
    EXPECT_EQ(f.m().annotations()[0].value.text, QStringLiteral("two words"));
}

// Choosing another tool finishes an open text with the text's own style: the outline, size and
// colour it was typed with, exactly as Return would have.
TEST(AnnotationEditorHistory, ATextFinishedByAnotherToolKeepsItsOwnStyle)
{
    // Shared by both editors, so that the only difference between them is how the entry is
    // finished. The outline and the size are set before the entry opens.
    const auto typeText = [](EditorFixture& f) {
        f.m().setTextOutline(true);
        f.m().setFontSize(30);
        f.draw(AnnotationTool::text, {200, 100}, {200, 100});
        f.m().setTextEntryText(QStringLiteral("Hello"));
    };
    EditorFixture byReturn;
    typeText(byReturn);
    byReturn.m().commitTextEntry();
    ASSERT_EQ(byReturn.m().annotations().size(), 1);
    const ScreenshotAnnotation expected = byReturn.m().annotations()[0].value;
    // Guards the comparison below: with no visible outline in the expected style, an outline lost
    // on the tool change would go unnoticed.
    ASSERT_GT(expected.style.textOutline.alpha, 0);

    for (const AnnotationTool next : {AnnotationTool::rectangle, AnnotationTool::arrow, AnnotationTool::highlight,
                                      AnnotationTool::number, AnnotationTool::mosaic}) {
        SCOPED_TRACE(int(next));
        EditorFixture f;
        typeText(f);
        // The commit has to come before the tool changes, because the current style depends on the
        // tool. A number's stroke is transparent, for example, and a highlight has fixed alphas.
        f.m().setSelectedTool(next);
        EXPECT_FALSE(f.m().textEntry().isOpen());
        ASSERT_EQ(f.m().annotations().size(), 1);
        // The id lies outside value, so annotations from two separate editors can be compared
        // whole.
        EXPECT_EQ(f.m().annotations()[0].value, expected);
        EXPECT_EQ(f.m().selectedTool(), next);
    }
}

TEST(AnnotationEditorHistory, ReEditReplacesInPlaceAndEmptyTextKeepsTheOld)
{
    EditorFixture f;
    f.draw(AnnotationTool::text, {150, 100}, {150, 100});
    f.m().setTextEntryText(QStringLiteral("Hello"));
    f.m().commitTextEntry();
    // A second annotation on top makes the order visible: text that was removed and added again on
    // commit would no longer be at index 0.
    f.draw(AnnotationTool::rectangle, {200, 60}, {220, 80});
    const QUuid textID = f.m().annotations()[0].id;
    // Selecting a text annotation opens its entry again, which is why the next call can set the
    // text without beginTextEntry.
    f.m().selectAnnotation(textID);
    f.m().setTextEntryText(QStringLiteral("World"));
    f.m().commitTextEntry();
    EXPECT_EQ(f.m().annotations()[0].id, textID);
    EXPECT_EQ(f.m().annotations()[0].value.text, QStringLiteral("World"));

    f.m().selectAnnotation(textID);
    // Emptying the text on a re-edit is not a deletion. The commit leaves the annotation as it was
    // and records nothing.
    f.m().setTextEntryText(QString());
    const qsizetype depth = f.undoDepth();
    f.m().commitTextEntry();
    EXPECT_EQ(f.m().annotations()[0].value.text, QStringLiteral("World"));
    EXPECT_EQ(f.undoDepth(), depth);
}

TEST(AnnotationEditorHistory, RestoreSelectsAndReloadsControls)
{
    EditorFixture f;
    f.m().setSelectedTool(AnnotationTool::number);
    f.click({110, 60});
    f.m().selectAnnotation(f.m().annotations()[0].id);
    // With the marker selected, the control writes through to it, so its label goes from 1 to 12
    // as a history entry of its own.
    f.m().setNumberValue(12);
    // setSelectedTool changes the tool but keeps mode and selection, unlike selectTool. The marker
    // therefore still receives the 5 below.
    f.m().setSelectedTool(AnnotationTool::rectangle);
    f.m().setNumberValue(5);  // applied to the selected marker too
    // Undo restores the marker's label and selects it again. That selection then sets the
    // controls: the number returns from 5 to 12 and the tool from rectangle to number.
    f.m().undo();
    EXPECT_EQ(f.m().annotations()[0].value.text, QStringLiteral("12"));
    EXPECT_EQ(f.m().numberValue(), 12);
    EXPECT_EQ(f.m().selectedTool(), AnnotationTool::number);
}

TEST(AnnotationEditorHistory, SliderDragIsOneEntryAndOnlyInSelectMode)
{
    EditorFixture f;
    f.draw(AnnotationTool::rectangle, {110, 60}, {150, 100});
    const qsizetype depth = f.undoDepth();
    f.m().setLineWidth(10);  // annotate mode: controls only
    EXPECT_EQ(f.m().annotations()[0].value.style.lineWidth, 3);
    EXPECT_EQ(f.undoDepth(), depth);

    f.m().setInteractionMode(Mode::selectAnnotations);
    f.click({130, 80});
    // Begin and end bracket the whole drag. The 17 widths from 4 to 20 each reach the annotation,
    // but they share one history entry.
    f.m().beginContinuousStyleEdit();
    for (double w = 4; w <= 20; ++w) {
        f.m().setLineWidth(w);
    }
    f.m().endContinuousStyleEdit();
    EXPECT_EQ(f.m().annotations()[0].value.style.lineWidth, 20);
    EXPECT_EQ(f.undoDepth(), depth + 1);
}

TEST(AnnotationEditorHistory, DeleteClearAndNudge)
{
    EditorFixture f;
    // With nothing selected and nothing drawn, both calls must return without a history entry, or
    // undo would have steps that do nothing.
    f.m().deleteSelectedAnnotation();
    f.m().clearAnnotations();
    EXPECT_EQ(f.undoDepth(), 0);
    f.draw(AnnotationTool::rectangle, {110, 60}, {150, 100});
    f.m().setInteractionMode(Mode::selectAnnotations);
    f.click({130, 80});
    // A nudge counts image pixels with y down the screen, while image y points up. Two nudges of
    // (10, 1) therefore take the origin from (20, 100) to (40, 98), and each is an entry of its
    // own: one drawing plus two nudges make 3.
    f.keyboard->post(AnnotationOverlayKeyCommand::nudge(10, 1));
    f.keyboard->post(AnnotationOverlayKeyCommand::nudge(10, 1));
    EXPECT_EQ(f.m().annotations()[0].value.geometry, AnnotationGeometry::rect(Rect(40, 98, 80, 80)));
    EXPECT_EQ(f.undoDepth(), 3);
    f.keyboard->post(AnnotationOverlayKeyCommand::of(AnnotationOverlayKeyCommand::Kind::deleteSelection));
    EXPECT_TRUE(f.m().annotations().isEmpty());
    EXPECT_FALSE(f.m().selectedAnnotationID());
    // Undoing a deletion also selects the restored annotation, so the user can go on working with
    // it.
    f.keyboard->post(AnnotationOverlayKeyCommand::of(AnnotationOverlayKeyCommand::Kind::undo));
    EXPECT_EQ(f.m().annotations().size(), 1);
    EXPECT_EQ(f.m().selectedAnnotationID(), f.m().annotations()[0].id);

    // Clearing with only an open entry discards it.
    EditorFixture g;
    g.draw(AnnotationTool::text, {150, 100}, {150, 100});
    g.m().setTextEntryText(QStringLiteral("x"));
    // The entry is dropped without a commit, and the keyboard has to leave text editing as well,
    // or later keys would still be treated as typing.
    g.m().clearAnnotations();
    EXPECT_TRUE(g.m().annotations().isEmpty());
    EXPECT_FALSE(g.m().textEntry().isOpen());
    EXPECT_FALSE(g.keyboard->isTextEditing());
}

TEST(AnnotationEditorHistory, EscapeClosesTextThenLeavesSelectModeThenCancels)
{
    EditorFixture f;
    f.draw(AnnotationTool::rectangle, {110, 60}, {150, 100});
    f.m().setInteractionMode(Mode::selectAnnotations);
    f.click({130, 80});
    // Sets up all three layers at once: select mode, a selection and an open entry. The entry is
    // opened with beginTextEntry because a pointer press in select mode would select rather than
    // start text.
    f.m().setSelectedTool(AnnotationTool::text);
    f.m().beginTextEntry({200, 120});
    f.m().setTextEntryText(QStringLiteral("discard me"));
    const auto escape = AnnotationOverlayKeyCommand::of(AnnotationOverlayKeyCommand::Kind::escape);
    // One escape peels off one layer. The first discards the typed text without leaving select
    // mode, the second drops mode and selection, and only the third, with nothing left to close,
    // reaches the cancel output.
    f.keyboard->post(escape);
    EXPECT_FALSE(f.m().textEntry().isOpen());
    EXPECT_EQ(f.m().annotations().size(), 1);
    f.keyboard->post(escape);
    EXPECT_EQ(f.m().interactionMode(), Mode::annotate);
    EXPECT_FALSE(f.m().selectedAnnotationID());
    EXPECT_EQ(f.outputs->cancels, 0);
    f.keyboard->post(escape);
    EXPECT_EQ(f.outputs->cancels, 1);
}

TEST(AnnotationEditorHistory, KeyCommandsRunOnlyOnTheViewThatAcceptsThem)
{
    AnnotationEditorInputs secondary = EditorFixture::defaultInputs();
    secondary.acceptsKeyboardCommands = false;
    EditorFixture f(secondary);
    // With no open text and no select mode, this key would cancel an editor that accepts commands,
    // so the zero comes from the flag alone.
    f.keyboard->post(AnnotationOverlayKeyCommand::of(AnnotationOverlayKeyCommand::Kind::escape));
    EXPECT_EQ(f.outputs->cancels, 0);
}

TEST(AnnotationEditorColor, PreviewsCommitOnceAfterAPause)
{
    EditorFixture f;
    AnnotationColorSelection& colors = f.m().colorSelection();
    // The sample follows every preview at once, but the output waits for the timer, so passing
    // over red and green on the way to blue reports blue only.
    colors.preview(srgb(1, 0, 0));
    colors.preview(srgb(0, 1, 0));
    colors.preview(srgb(0, 0, 1));
    EXPECT_EQ(f.colorTimer->delay, AnnotationColorSelection::commitDelay);
    EXPECT_EQ(colors.sample().color, srgb(0, 0, 1).color);
    EXPECT_TRUE(f.outputs->committed.empty());
    f.runColorTimer();
    ASSERT_EQ(f.outputs->committed.size(), 1u);
    EXPECT_EQ(f.outputs->committed[0].color, srgb(0, 0, 1).color);
    EXPECT_EQ(colors.commitRequest(), 1);

    colors.preview(srgb(1, 1, 0));
    // Select reports at once and drops the waiting preview. Running the timer afterwards must add
    // nothing, so the total is 2 and not 3. Neither call touches the recent list, which is filled
    // by pick.
    colors.select(srgb(1, 1, 1));  // the swatch wins; the preview is never reported
    f.runColorTimer();
    ASSERT_EQ(f.outputs->committed.size(), 2u);
    EXPECT_EQ(f.outputs->committed[1].color, srgb(1, 1, 1).color);
    EXPECT_TRUE(colors.recentSamples().isEmpty());
}

TEST(AnnotationEditorColor, PicksLeadTheRecentListOfAtMostEight)
{
    QList<ColorSample> recent;
    for (int i = 0; i < 12; ++i) {
        recent.append(srgb((i % 10) / 10.0, 0, 0));  // 10 distinct, 2 repeats
    }
    AnnotationEditorInputs inputs = EditorFixture::defaultInputs();
    inputs.initialRecentColorSamples = recent;
    EditorFixture f(inputs);
    AnnotationColorSelection& colors = f.m().colorSelection();
    ASSERT_EQ(colors.recentSamples().size(), 8);
    // The head of the list is kept in order and the tail cut off: 0.0 to 0.7 stay, and 0.8 onwards
    // is dropped.
    EXPECT_EQ(colors.recentSamples()[7].color, srgb(0.7, 0, 0).color);
    // This colour is already in the list, so it moves to the front instead of appearing twice, and
    // the size stays at 8. A pick has its own output and is not reported as a commit as well.
    colors.pick(srgb(0.3, 0, 0));
    EXPECT_EQ(colors.recentSamples().size(), 8);
    EXPECT_EQ(colors.recentSamples()[0].color, srgb(0.3, 0, 0).color);
    EXPECT_EQ(colors.recentSamples().count(srgb(0.3, 0, 0)), 1);
    EXPECT_EQ(f.outputs->picked.size(), 1u);
    EXPECT_TRUE(f.outputs->committed.empty());
}

TEST(AnnotationEditorColor, RecolouringTheSelectionIsOneEntryPerRun)
{
    EditorFixture f;
    f.draw(AnnotationTool::rectangle, {110, 60}, {150, 100});
    f.draw(AnnotationTool::highlight, {200, 60}, {250, 100});
    f.m().setInteractionMode(Mode::selectAnnotations);
    f.click({130, 80});
    const qsizetype depth = f.undoDepth();
    AnnotationColorSelection& colors = f.m().colorSelection();
    // The first preview opens a continuous edit and the second joins it, so both changes count as
    // one entry while the annotation already shows the latest colour.
    colors.preview(srgb(1, 0, 0));
    colors.preview(srgb(0, 1, 0));
    EXPECT_EQ(f.m().annotations()[0].value.style.stroke, (RGBAColor{0, 1, 0, 1}));
    EXPECT_EQ(f.undoDepth(), depth + 1);

    // Selecting another annotation commits the waiting preview to the first one.
    f.click({220, 80});
    // The change of selection has to close the run first. Otherwise the next preview would join
    // the same entry, and a single undo would revert both annotations.
    EXPECT_EQ(f.outputs->committed.size(), 1u);
    EXPECT_FALSE(f.m().isContinuousStyleEdit());
    // The alpha of 0.3 is ignored here: a highlight takes only the hue and keeps 0.55 for its
    // stroke and 0.18 for its fill.
    colors.preview(srgb(0, 0, 1, 0.3));
    const AnnotationStyle& highlight = f.m().annotations()[1].value.style;
    EXPECT_EQ(highlight.stroke, (RGBAColor{0, 0, 1, 0.55}));
    EXPECT_EQ(highlight.fill, (RGBAColor{0, 0, 1, 0.18}));
    EXPECT_EQ(f.undoDepth(), depth + 2);

    // One undo reverts one recolouring only.
    f.m().undo();
    EXPECT_NE(f.m().annotations()[1].value.style.stroke, (RGBAColor{0, 0, 1, 0.55}));
    EXPECT_EQ(f.m().annotations()[0].value.style.stroke, (RGBAColor{0, 1, 0, 1}));
}

TEST(AnnotationEditorCoordinates, ImagePixelSizeFollowsImageSnapshotOrScale)
{
    struct Case { bool image; bool snapshot; double scale; Rect selection; Size expected; };
    // An image gives its own size, whatever the selection. Without one, the selection is
    // multiplied by the scale: 300 x 200 at 2 is 600 x 400, and a scale below 1 counts as 1. A
    // snapshot sets the ratio instead: 600 pixels across a 400 point screen is 1.5, hence 450 x
    // 300. A tiny selection still gives one pixel, while one off the screen gives zero.
    const Case cases[] = {
        {true, false, 2, Rect(100, 150, 300, 200), Size{400, 200}},
        {false, false, 2, Rect(100, 100, 300, 200), Size{600, 400}},
        {false, false, 0.5, Rect(100, 100, 300, 200), Size{300, 200}},
        {false, true, 1, Rect(100, 100, 300, 200), Size{450, 300}},
        {false, false, 1, Rect(100, 100, 0.2, 0.2), Size{1, 1}},
        {false, false, 1, Rect(900, 900, 10, 10), Size{0, 0}},  // not on this screen
    };
    for (const Case& c : cases) {
        AnnotationEditorInputs inputs = EditorFixture::defaultInputs();
        if (!c.image) {
            inputs.image = QImage();
        }
        if (c.snapshot) {
            inputs.screenSnapshot = QImage(600, 450, QImage::Format_ARGB32_Premultiplied);
        }
        inputs.backingScaleFactor = c.scale;
        inputs.selectionRect = c.selection;
        EditorFixture f(inputs);
        EXPECT_EQ(f.m().imagePixelSize(), c.expected);
    }
}

TEST(AnnotationEditorCoordinates, CurrentStyleByTool)
{
    EditorFixture f;
    f.m().colorSelection().select(srgb(0.2, 0.4, 0.6, 0.5));
    f.m().setOpacity(0.4);
    f.m().setLineWidth(3);

    // setSelectedTool leaves the stored width of 3 alone, where selectTool would raise it to 24.
    // The effective width is at least 10 in the mosaic mode set at the start, and the opacity of
    // 0.4 does not apply to a mosaic.
    f.m().setSelectedTool(AnnotationTool::mosaic);
    EXPECT_EQ(f.m().effectiveLineWidth(), 10);
    EXPECT_EQ(f.m().currentAnnotationStyle().opacity, 1);
    f.m().setSelectedMosaicMode(AnnotationMosaicMode::block);
    EXPECT_EQ(f.m().effectiveLineWidth(), 3);
    // In block mode the lower limit is 1 instead of 10, so 3 passed unchanged and 0.5 is raised.
    f.m().setLineWidth(0.5);
    EXPECT_EQ(f.m().effectiveLineWidth(), 1);

    f.m().setSelectedTool(AnnotationTool::rectangle);
    EXPECT_EQ(f.m().currentAnnotationStyle().opacity, 0.4);
    EXPECT_EQ(f.m().currentAnnotationStyle().lineWidth, 0.5);  // stored unclamped
    f.m().setSelectedTool(AnnotationTool::text);
    EXPECT_EQ(f.m().currentAnnotationStyle().textOutline, (RGBAColor{1, 1, 1, 0.92}));
    f.m().setTextOutline(false);
    EXPECT_EQ(f.m().currentAnnotationStyle().textOutline, RGBAColor::annotationTransparent);
    f.m().setSelectedTool(AnnotationTool::number);
    EXPECT_EQ(f.m().currentAnnotationStyle().stroke, RGBAColor::annotationTransparent);
    // A number marker is a filled shape, so the chosen colour's alpha of 0.5 goes to the fill. The
    // highlight below replaces that alpha with its own two values.
    EXPECT_EQ(f.m().currentAnnotationStyle().fill.alpha, 0.5);
    f.m().setSelectedTool(AnnotationTool::highlight);
    EXPECT_EQ(f.m().currentAnnotationStyle().stroke.alpha, 0.55);
    EXPECT_EQ(f.m().currentAnnotationStyle().fill.alpha, 0.18);
    EXPECT_EQ(f.m().toolTitle(AnnotationTool::highlight), QStringLiteral("Highlight"));
}

TEST(AnnotationEditorSelection, ResizingStopsAtTheMinimumAndOnlyFromTheFrame)
{
    AnnotationEditorInputs inputs = EditorFixture::defaultInputs();
    inputs.screenFrame = Rect(0, 0, 1000, 800);
    inputs.selectionRect = Rect(100, 400, 300, 200);  // local (100, 200, 300, 200)
    inputs.isSelectionEditable = true;
    // Without an image and with an editable selection the editor starts in adjustSelection, so the
    // drags below need no mode change.
    inputs.image = QImage();
    struct Case { Point from; Point to; Rect expected; };
    // Local y runs down from the top, so the selection spans x 100 to 400 and y 200 to 400. An
    // edge moves by the drag distance and does not jump to the pointer: from 90 to 60 is 30 to the
    // left, so the left edge goes from 100 to 70 and the width to 330. The edge can be grabbed
    // from 10 points outside but not from 16.
    const Case cases[] = {
        {{400, 400}, {0, 0}, Rect(100, 200, 80, 60)},        // bottom-right corner, stops at 80 x 60
        {{90, 300}, {60, 300}, Rect(70, 200, 330, 200)},     // 10 points outside the left edge
        {{84, 300}, {60, 300}, Rect(100, 200, 300, 200)},    // 16 points outside: nothing
        {{250, 300}, {260, 290}, Rect(110, 190, 300, 200)},  // inside: move
    };
    for (const Case& c : cases) {
        EditorFixture f(inputs);
        EXPECT_EQ(f.m().interactionMode(), Mode::adjustSelection);
        f.drag(c.from, {}, c.to);
        EXPECT_EQ(f.m().localSelection(), c.expected);
        EXPECT_FALSE(f.m().isAdjustingSelection());
    }
}

TEST(AnnotationEditorOutput, FinishHandsOverTheGlobalSelectionAndOpenText)
{
    AnnotationEditorInputs inputs = EditorFixture::defaultInputs();
    inputs.screenFrame = Rect(0, 0, 1440, 900);
    // Global y runs up, so the local top is 900 - 650 - 200 = 50 and the click at (150, 100) falls
    // inside. The output must get the global rectangle back, not the local one.
    inputs.selectionRect = Rect(100, 650, 300, 200);
    inputs.image = QImage();
    EditorFixture f(inputs);
    f.m().setSelectedTool(AnnotationTool::text);
    f.click({150, 100});
    f.m().setTextEntryText(QStringLiteral("kept"));
    // Copying while the entry is still open commits it first, so the words just typed are part of
    // the result.
    f.keyboard->post(AnnotationOverlayKeyCommand::of(AnnotationOverlayKeyCommand::Kind::copy));
    ASSERT_EQ(f.outputs->copies.size(), 1u);
    EXPECT_EQ(f.outputs->rects[0], Rect(100, 650, 300, 200));
    ASSERT_EQ(f.outputs->copies[0].annotations.size(), 1u);
    EXPECT_EQ(f.outputs->copies[0].annotations[0].text, QStringLiteral("kept"));
    EXPECT_EQ(f.outputs->copies[0].pixelsPerPoint, 1);

    // The annotations go with the capture's pixels per point of the editor, which their widths
    // are drawn at: a region frozen at scale 2 holds two pixels per point.
    AnnotationEditorInputs scaled = inputs;
    scaled.backingScaleFactor = 2;
    // 2880 pixels across a 1440 point screen is 2 pixels per point, so the 300 x 200 selection
    // measures 600 x 400.
    scaled.screenSnapshot = QImage(2880, 1800, QImage::Format_ARGB32_Premultiplied);
    EditorFixture h(scaled);
    EXPECT_EQ(h.m().imagePixelSize(), (Size{600, 400}));
    h.m().finish(AnnotationEditorModel::Output::copy);
    ASSERT_EQ(h.outputs->copies.size(), 1u);
    EXPECT_EQ(h.outputs->copies[0].pixelsPerPoint, 2);

    AnnotationEditorInputs elsewhere = inputs;
    elsewhere.selectionRect = Rect(5000, 5000, 10, 10);
    EditorFixture g(elsewhere);
    // A selection that lies off the screen has no pixels to hand over, so finishing ends as a
    // cancel and the copy output is not called.
    g.m().finish(AnnotationEditorModel::Output::copy);
    EXPECT_TRUE(g.outputs->copies.empty());
    EXPECT_EQ(g.outputs->cancels, 1);
}

TEST(AnnotationEditorTextEntry, FieldStaysInsideTheImageWithAReadableFont)
{
    EditorFixture f;  // image shown at half its pixel width
    f.m().setSelectedTool(AnnotationTool::text);
    // Close to the lower right corner on purpose. A field of 184 x 34 starting here would leave
    // the image, so it is pushed back until its edges meet the image's at (300, 150), which puts
    // its origin at (116, 116).
    f.click({290, 140});
    const auto layout = f.m().textFieldLayout();
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->fontSize, 14);  // 24 px at half scale is 12, raised to 14
    EXPECT_EQ(layout->frame.size, (Size{184, 34}));
    EXPECT_EQ(layout->frame.maxX(), 300);
    EXPECT_EQ(layout->frame.maxY(), 150);
    EXPECT_EQ(layout->placeholder, QStringLiteral("Enter text"));
    // Focus is given on a later turn of the event loop, so the pending events must run before it
    // can be checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.m().isTextEntryFocused());
}

TEST(AnnotationEditorRecognition, ShowsTheTextOrTheErrorAndRunsOneAtATime)
{
    AnnotationEditorInputs inputs = EditorFixture::defaultInputs();
    int calls = 0;
    // Stays empty until the service is called, so a call that never happened cannot be mistaken
    // for an empty rectangle. The service writes to this and to the counter by reference, so both
    // are declared before the models and outlive them.
    std::optional<Rect> asked;
    EditorFixture f(inputs);
    AnnotationEditorServices services;
    services.onRecognizeText = [&](Rect rect) -> QCoro::Task<QString> {
        ++calls;
        asked = rect;
        // The inner lambda captures nothing and takes the count as a parameter. A coroutine copies
        // its parameters into its own frame, whereas captures would belong to this temporary
        // lambda, which is gone before the timer fires.
        return [](int n) -> QCoro::Task<QString> {
            QTimer timer;
            timer.start(10);
            co_await qCoro(&timer, &QTimer::timeout);
            co_return QStringLiteral("read %1").arg(n);
        }(calls);
    };
    AnnotationEditorModel model(inputs, services, f.keyboard.get());
    model.startTextRecognition();
    // The 10 ms timer cannot fire between these two calls, because the event loop does not run.
    // The first recognition is therefore still busy, and the counter must end at 1.
    model.startTextRecognition();  // ignored while the first runs
    EXPECT_TRUE(model.isRecognizingText());
    EXPECT_TRUE(model.isOCRPanelVisible());
    // The wait runs the event loop, which the timer needs to resume the coroutine. The limit turns
    // a hang into a failure.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isRecognizingText(); }, 2000));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(asked, Rect(100, 150, 200, 100));
    EXPECT_EQ(model.recognizedText(), QStringLiteral("read 1"));
    EXPECT_FALSE(model.ocrErrorMessage());

    AnnotationEditorInputs elsewhere = inputs;
    // A selection off the screen leaves nothing to read. The failure arrives as a message for the
    // panel, and the busy state still ends, so another attempt is possible.
    elsewhere.selectionRect = Rect(5000, 5000, 10, 10);
    elsewhere.image = QImage();
    AnnotationEditorModel off(elsewhere, services, f.keyboard.get());
    off.startTextRecognition();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !off.isRecognizingText(); }, 2000));
    EXPECT_EQ(off.ocrErrorMessage(), QStringLiteral("ScreenCaptureKit received an empty selected region."));
    EXPECT_TRUE(off.recognizedText().isEmpty());
}

TEST(AnnotationEditorColor, SwatchesAreNamedInTheInterfaceLanguageAndMatchWithinOneHundredth)
{
    const QList<AnnotationColorSwatch> vivid = vividColorSwatches(AppStrings{AppLanguage::spanish});
    ASSERT_EQ(vivid.size(), 8);
    EXPECT_EQ(vivid[0].name, QStringLiteral("Negro vivo"));
    EXPECT_EQ(morandiColorSwatches(AppStrings{AppLanguage::korean})[7].name, QStringLiteral("모란디 토프"));
    EXPECT_EQ(morandiColorSwatches(AppStrings{AppLanguage::english})[4].rgba, (RGBAColor{0.44, 0.59, 0.58, 1}));

    EditorFixture f;
    // The alpha of 0.2 does not prevent the match. Green and blue are the same in both samples, so
    // it is the red step from 0.045 to 0.05 that crosses the limit.
    f.m().colorSelection().select(srgb(0.045, 0.05, 0.06, 0.2));
    EXPECT_TRUE(f.m().isSwatchSelected(vivid[0]));
    f.m().colorSelection().select(srgb(0.05, 0.05, 0.06));
    EXPECT_FALSE(f.m().isSwatchSelected(vivid[0]));
}
