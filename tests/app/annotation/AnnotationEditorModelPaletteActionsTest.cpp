/*
 * Drives the editor model through selectTool, toggleEraserMode and beginSelectionAdjustment and
 * checks what becomes of work already under way. Each call switches the interaction mode, and the
 * tests pin down what then happens to a selection, an open text entry or a half-drawn shape. Every
 * test builds its own EditorFixture, so no state passes from one to the next.
 */
#include "tests/app/annotation/AnnotationEditorFixture.h"

#include <gtest/gtest.h>

using namespace tavrinox;
using namespace tavrinox::testing;

namespace {

using Mode = AnnotationInteractionMode;

TEST(AnnotationEditorModelPaletteActions, SelectToolSwitchesToAnnotatingAndKeepsTheWidthRule)
{
    EditorFixture f;
    f.draw(AnnotationTool::rectangle, {120, 60}, {180, 90});
    f.m().selectAnnotation(f.m().annotations()[0].id);
    ASSERT_EQ(f.m().interactionMode(), Mode::selectAnnotations);

    // The rectangle is still selected, so the new width reaches its style too. It was drawn with
    // width 3, so this leaves it as the last check expects it.
    f.m().setLineWidth(3);
    f.m().selectTool(AnnotationTool::mosaic);
    EXPECT_EQ(f.m().interactionMode(), Mode::annotate);
    EXPECT_FALSE(f.m().selectedAnnotationID());
    EXPECT_EQ(f.m().selectedTool(), AnnotationTool::mosaic);
    EXPECT_EQ(f.m().lineWidth(), 24);  // raised for the mosaic brush

    f.m().selectTool(AnnotationTool::rectangle);
    EXPECT_EQ(f.m().lineWidth(), 24);  // kept: not above the cap
    f.m().selectTool(AnnotationTool::mosaic);
    f.m().setLineWidth(40);
    f.m().selectTool(AnnotationTool::arrow);
    EXPECT_EQ(f.m().lineWidth(), 24);  // capped for every other tool
    // Choosing a tool changed no annotation: the rectangle keeps its width.
    EXPECT_EQ(f.m().annotations()[0].value.style.lineWidth, 3);
}

TEST(AnnotationEditorModelPaletteActions, EraserModeTogglesAndCommitsAnOpenTextEntry)
{
    EditorFixture f;
    f.m().selectTool(AnnotationTool::text);
    f.m().beginTextEntry({150, 70});
    // The text must not be blank, or committing it would add no annotation.
    f.m().setTextEntryText(QStringLiteral("note"));

    f.m().toggleEraserMode();
    EXPECT_EQ(f.m().interactionMode(), Mode::deleteAnnotations);
    EXPECT_FALSE(f.m().textEntry().isOpen());
    ASSERT_EQ(f.m().annotations().size(), 1);  // the entry became an annotation first
    EXPECT_EQ(f.m().annotations()[0].value.text, QStringLiteral("note"));

    f.m().toggleEraserMode();
    EXPECT_EQ(f.m().interactionMode(), Mode::annotate);
    EXPECT_FALSE(f.m().selectedAnnotationID());
}

TEST(AnnotationEditorModelPaletteActions, SelectionAdjustmentDropsADraftInProgress)
{
    AnnotationEditorInputs inputs = EditorFixture::defaultInputs();
    inputs.isSelectionEditable = true;
    EditorFixture f(inputs);
    f.m().selectTool(AnnotationTool::rectangle);
    f.m().pointerPressed({120, 60});
    f.m().pointerMoved({160, 80});
    ASSERT_TRUE(f.m().draft());

    const Rect selection = *f.m().localSelection();
    f.m().beginSelectionAdjustment();
    EXPECT_EQ(f.m().interactionMode(), Mode::adjustSelection);
    EXPECT_FALSE(f.m().draft());
    // The release that ends the interrupted press arrives after the mode change, so it must
    // neither finish the dropped rectangle nor move the selection.
    f.m().pointerReleased({160, 80});
    EXPECT_TRUE(f.m().annotations().isEmpty());
    EXPECT_EQ(*f.m().localSelection(), selection);  // the selection is not touched
}

} // namespace
