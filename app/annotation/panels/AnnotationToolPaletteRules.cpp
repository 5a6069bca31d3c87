/*
 * Works out what the palette shows and allows from the model's mode, tool, mosaic mode, history,
 * annotations and open text entry. The functions keep no state and take the model as const, so the
 * widgets can ask again after each change and compare or apply the result. Item, group and strip
 * rules are separate, but they read the same mode, which is what keeps the grid, the style section
 * and the eraser button consistent with each other.
 */
#include "app/annotation/panels/AnnotationToolPaletteRules.h"

#include <cmath>

#include "app/annotation/AnnotationEditorModel.h"
#include "app/annotation/AnnotationSidePanelHeight.h"
#include "app/annotation/panels/AnnotationPanelTexts.h"

namespace tavrinox {
namespace {

using Mode = AnnotationInteractionMode;

// A whole number of a value, truncated toward zero; 0 for what is no number.
qint64 truncated(double value) { return std::isfinite(value) ? qint64(std::trunc(value)) : 0; }

} // namespace

QString AnnotationToolbarItem::id() const
{
    // The palette uses this as the button's object name, so it has to differ between items.
    return tool ? QStringLiteral("tool-") + rawValue(*tool) : QStringLiteral("adjust-selection");
}

QString AnnotationToolbarItem::symbol() const
{
    if (!tool) {
        return QStringLiteral("arrow.up.and.down.and.arrow.left.and.right");
    }
    switch (*tool) {
    case AnnotationTool::rectangle: return QStringLiteral("rectangle");
    case AnnotationTool::ellipse: return QStringLiteral("circle");
    case AnnotationTool::line: return QStringLiteral("line.diagonal");
    case AnnotationTool::arrow: return QStringLiteral("arrow.up.right");
    case AnnotationTool::brush: return QStringLiteral("paintbrush");
    case AnnotationTool::mosaic: return QStringLiteral("checkerboard.rectangle");
    case AnnotationTool::text: return QStringLiteral("text.bubble");
    case AnnotationTool::number: return QStringLiteral("1.circle");
    case AnnotationTool::highlight: return QStringLiteral("highlighter");
    }
    // Reached only by a value outside the listed tools. The switch has no default, which lets a
    // compiler warn when a new tool lacks a symbol.
    return QStringLiteral("rectangle");
}

QList<AnnotationToolbarItem> toolbarItems(bool isSelectionEditable)
{
    QList<AnnotationToolbarItem> items;
    if (isSelectionEditable) {
        items.append(AnnotationToolbarItem::adjustSelection());
    }
    for (AnnotationTool tool : kAllAnnotationTools) {
        items.append(AnnotationToolbarItem::annotation(tool));
    }
    return items;
}

QString toolbarItemTitle(const AnnotationToolbarItem& item, const AnnotationEditorModel& model)
{
    return item.tool ? model.toolTitle(*item.tool)
                     : AnnotationPanelTexts::in(AnnotationPanelTexts::adjustSelection, model.inputs().strings);
}

bool isToolbarItemSelected(const AnnotationToolbarItem& item, const AnnotationEditorModel& model)
{
    // The model keeps a selected tool in other modes too, so the mode is checked as well. While
    // selecting or erasing annotations no grid item shows as selected.
    if (!item.tool) {
        return model.interactionMode() == Mode::adjustSelection;
    }
    return model.interactionMode() == Mode::annotate && model.selectedTool() == *item.tool;
}

AnnotationStyleGroups annotationStyleGroups(const AnnotationEditorModel& model)
{
    const Mode mode = model.interactionMode();
    // In the other modes, such as erasing or adjusting the selection, every group is off, the
    // section included.
    if (mode != Mode::annotate && mode != Mode::selectAnnotations) {
        return {};
    }
    const AnnotationTool t = model.selectedTool();
    const bool mosaic = t == AnnotationTool::mosaic;
    // Block mosaic shows colours and the mosaic mode but no size; the other mosaic modes show size
    // but no colours. A number shows colours, opacity, font size and the number group, without
    // size. Text adds font size and outline to colours, size and opacity.
    const bool blocks = mosaic && model.selectedMosaicMode() == AnnotationMosaicMode::block;
    AnnotationStyleGroups groups;
    groups.section = true;
    groups.colors = !mosaic || blocks;
    groups.mosaicMode = mosaic;
    groups.size = t != AnnotationTool::number && !blocks;
    groups.opacity = !mosaic;
    groups.fontSize = t == AnnotationTool::text || t == AnnotationTool::number;
    groups.outline = t == AnnotationTool::text;
    groups.number = t == AnnotationTool::number;
    return groups;
}

AnnotationEditingStripState annotationEditingStripState(const AnnotationEditorModel& model)
{
    // An open text entry can be undone or cleared even when there are no annotations and no
    // history yet. The eraser stays enabled while erasing, so the mode can still be left after the
    // last annotation is gone. The values below must follow the field order of the struct.
    const bool textOpen = model.textEntry().isOpen();
    const bool erasing = model.interactionMode() == Mode::deleteAnnotations;
    const bool empty = model.annotations().isEmpty();
    return {!model.history().undoStack.isEmpty() || textOpen, !model.history().redoStack.isEmpty(), !empty || erasing,
            erasing, !empty || textOpen};
}

double annotationSidePanelHeight(const AnnotationEditorModel& model)
{
    // These four inputs alone decide the height, so other changes, such as a new colour, leave the
    // palette's size as it is.
    return annotationSidePanelHeight(model.interactionMode(), model.inputs().isSelectionEditable, model.selectedTool(),
                                     model.selectedMosaicMode());
}

AnnotationSliderRange annotationSizeRange(const AnnotationEditorModel& model)
{
    return model.selectedTool() == AnnotationTool::mosaic ? AnnotationSliderRange{8, 48, 1}
                                                          : AnnotationSliderRange{1, 24, 1};
}

QString annotationSizeValueText(const AnnotationEditorModel& model)
{
    // A width of 3.7 reads "3", and one that is not finite reads "0".
    return QString::number(truncated(model.effectiveLineWidth()));
}

QString annotationOpacityValueText(double opacity)
{
    // 0.15 * 100 is 15.000000000000002 or 14.999999999999998 depending on the path: a tiny
    // allowance keeps a value set on a 0.05 step from reading one less.
    return QString::number(truncated(opacity * 100 + 1e-9)) + QLatin1Char('%');
}

QString annotationFontSizeValueText(double fontSize) { return QString::number(truncated(fontSize)); }

std::optional<qint64> steppedAnnotationNumber(qint64 value, int direction)
{
    // A positive direction steps up; zero or a negative one steps down. The limit is tested before
    // adding, so the largest value cannot overflow. A value outside the range can only step back
    // into it: -5 up gives 1 and 2000 down gives 999, while 2000 up gives none.
    if (direction > 0) {
        return value >= kAnnotationNumberMaximum ? std::nullopt
                                                 : std::optional<qint64>(std::max(kAnnotationNumberMinimum, value + 1));
    }
    return value <= kAnnotationNumberMinimum ? std::nullopt
                                             : std::optional<qint64>(std::min(kAnnotationNumberMaximum, value - 1));
}

} // namespace tavrinox
