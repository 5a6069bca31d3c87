/*
 * Checks the rule functions behind the annotation tool palette: which toolbar items exist, which
 * style groups a tool shows, which strip buttons are enabled, how tall the side panel is and how
 * values are written. No palette widget is created. Most tests drive an editor model through
 * EditorFixture and then ask a rule function about the model's current state. Toolbar items, value
 * texts and number stepping are checked from plain arguments.
 */
#include "app/annotation/panels/AnnotationToolPaletteRules.h"
#include "app/annotation/AnnotationEditorModel.h"
#include "tests/app/annotation/AnnotationEditorFixture.h"

#include <gtest/gtest.h>

using namespace tavrinox;
using namespace tavrinox::testing;

namespace {

using Mode = AnnotationInteractionMode;

TEST(AnnotationToolPaletteRules, ItemsPutTheMoveItemFirstOnlyForAnEditableSelection)
{
    const QList<AnnotationToolbarItem> fixed = toolbarItems(false);
    const QList<AnnotationToolbarItem> editable = toolbarItems(true);
    // The sizes are asserted, not just expected, because first() and last() below need a list that
    // isn't empty.
    ASSERT_EQ(fixed.size(), 9);
    ASSERT_EQ(editable.size(), 10);
    EXPECT_EQ(editable.first().id(), QStringLiteral("adjust-selection"));
    EXPECT_EQ(fixed.first().id(), QStringLiteral("tool-rectangle"));
    EXPECT_EQ(fixed.last().id(), QStringLiteral("tool-highlight"));
    EXPECT_NE(AnnotationToolbarItem::adjustSelection(), AnnotationToolbarItem::annotation(AnnotationTool::rectangle));
}

TEST(AnnotationToolPaletteRules, StyleGroupsFollowTheToolAndMosaicMode)
{
    struct Case {
        AnnotationTool tool;
        AnnotationMosaicMode mosaic;
        AnnotationStyleGroups expected;  // section, colors, mosaicMode, size, opacity, fontSize, outline, number
    };
    // Only the mosaic rows vary the mode: going from smear to block turns colors on and size off,
    // while the mode picker stays in both.
    const Case cases[] = {
        {AnnotationTool::rectangle, AnnotationMosaicMode::smear, {true, true, false, true, true, false, false, false}},
        {AnnotationTool::highlight, AnnotationMosaicMode::smear, {true, true, false, true, true, false, false, false}},
        {AnnotationTool::text, AnnotationMosaicMode::smear, {true, true, false, true, true, true, true, false}},
        {AnnotationTool::number, AnnotationMosaicMode::smear, {true, true, false, false, true, true, false, true}},
        {AnnotationTool::mosaic, AnnotationMosaicMode::smear, {true, false, true, true, false, false, false, false}},
        {AnnotationTool::mosaic, AnnotationMosaicMode::block, {true, true, true, false, false, false, false, false}},
    };
    // A new fixture for each row keeps the tool and mosaic mode of one case out of the next.
    for (const Case& c : cases) {
        EditorFixture f;
        f.m().selectTool(c.tool);
        f.m().setSelectedMosaicMode(c.mosaic);
        EXPECT_EQ(annotationStyleGroups(f.m()), c.expected) << rawValue(c.tool).toStdString();
    }
    EditorFixture f;
    f.m().toggleEraserMode();
    EXPECT_EQ(annotationStyleGroups(f.m()), AnnotationStyleGroups{});
}

TEST(AnnotationToolPaletteRules, EditingStripEnableRules)
{
    EditorFixture f;
    // Nothing to undo, redo, erase or clear.
    EXPECT_EQ(annotationEditingStripState(f.m()), (AnnotationEditingStripState{false, false, false, false, false}));

    // An open text entry can be undone and cleared with an empty history.
    f.m().selectTool(AnnotationTool::text);
    f.m().beginTextEntry({150, 70});
    // The third flag, for the eraser, stays false: an open text entry doesn't count as something
    // to erase.
    EXPECT_EQ(annotationEditingStripState(f.m()), (AnnotationEditingStripState{true, false, false, false, true}));
    // The entry is dropped so that the next states come from the rectangle alone. The undo flag
    // being false after a single undo below shows that the cancelled entry left no step behind.
    f.m().cancelTextEntry();

    f.draw(AnnotationTool::rectangle, {120, 60}, {180, 90});
    EXPECT_EQ(annotationEditingStripState(f.m()), (AnnotationEditingStripState{true, false, true, false, true}));
    f.m().undo();
    EXPECT_EQ(annotationEditingStripState(f.m()), (AnnotationEditingStripState{false, true, false, false, false}));
    f.m().redo();

    // In eraser mode with everything erased, the eraser still works (to leave the mode).
    f.m().toggleEraserMode();
    // The drag starts left of the redone rectangle, crosses it at (150, 75) and ends past its
    // lower right corner, so the stroke erases it on the way.
    f.drag({110, 60}, {Point{150, 75}}, {190, 95});
    ASSERT_TRUE(f.m().annotations().isEmpty());
    const AnnotationEditingStripState erased = annotationEditingStripState(f.m());
    EXPECT_TRUE(erased.eraser);
    EXPECT_TRUE(erased.eraserSelected);
    EXPECT_FALSE(erased.clearAll);
}

TEST(AnnotationToolPaletteRules, SidePanelHeightByModeAndTool)
{
    AnnotationEditorInputs inputs = EditorFixture::defaultInputs();
    inputs.isSelectionEditable = true;
    EditorFixture f(inputs);
    EXPECT_EQ(annotationSidePanelHeight(f.m()), 164);  // adjusting the selection
    const std::pair<AnnotationTool, double> heights[] = {{AnnotationTool::rectangle, 508}, {AnnotationTool::text, 530},
                                                         {AnnotationTool::number, 468}, {AnnotationTool::mosaic, 320}};
    // One fixture goes through all the rows, and mosaic must stay last: the block mode check after
    // the loop relies on that tool still being selected.
    for (const auto& [tool, height] : heights) {
        f.m().selectTool(tool);
        EXPECT_EQ(annotationSidePanelHeight(f.m()), height) << rawValue(tool).toStdString();
    }
    f.m().setSelectedMosaicMode(AnnotationMosaicMode::block);
    // Block mode swaps the size slider for the colours, which makes the panel 128 taller than the
    // 320 of smear mode.
    EXPECT_EQ(annotationSidePanelHeight(f.m()), 448);
    f.m().toggleEraserMode();
    EXPECT_EQ(annotationSidePanelHeight(f.m()), 164);
}

TEST(AnnotationToolPaletteRules, ValueTextsTruncateAndTheStepperStopsAtItsBounds)
{
    EXPECT_EQ(annotationOpacityValueText(0.15), QStringLiteral("15%"));
    EXPECT_EQ(annotationOpacityValueText(0.1 + 3 * 0.05), QStringLiteral("25%"));
    // 99.9 percent is cut to 99, so 100% isn't shown before full opacity is reached.
    EXPECT_EQ(annotationOpacityValueText(0.999), QStringLiteral("99%"));
    EXPECT_EQ(annotationFontSizeValueText(24.9), QStringLiteral("24"));

    EditorFixture f;
    f.m().selectTool(AnnotationTool::mosaic);
    f.m().setLineWidth(8);
    EXPECT_EQ(annotationSizeValueText(f.m()), QStringLiteral("10"));  // the smear brush is at least 10 wide

    // An empty result means that no step is possible in that direction; the range runs from 1 to
    // 999.
    EXPECT_EQ(steppedAnnotationNumber(1, -1), std::nullopt);
    EXPECT_EQ(steppedAnnotationNumber(1, 1), 2);
    EXPECT_EQ(steppedAnnotationNumber(999, 1), std::nullopt);
    EXPECT_EQ(steppedAnnotationNumber(999, -1), 998);
    // A number loaded from an annotation outside the range steps back into it.
    EXPECT_EQ(steppedAnnotationNumber(1500, 1), std::nullopt);
    // 1500 - 1 would be 1499, so the result is clamped to 999. In the same way -4 + 1 = -3 is
    // raised to 1.
    EXPECT_EQ(steppedAnnotationNumber(1500, -1), 999);
    EXPECT_EQ(steppedAnnotationNumber(-4, 1), 1);
}

} // namespace
