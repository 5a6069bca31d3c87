#pragma once

// What the tool palette shows and allows for an editor state: its items, their symbols and
// titles, which style groups appear, when the editing strip's buttons work, and how tall the
// palette is.

#include <QList>
#include <QString>

#include <optional>

#include "core/annotation/AnnotationTool.h"

namespace tavrinox {

class AnnotationEditorModel;

// An item of the tool grid: a drawing tool, or (no tool) the move-and-resize-capture item.
struct AnnotationToolbarItem {
    std::optional<AnnotationTool> tool;

    static AnnotationToolbarItem adjustSelection() { return {}; }
    static AnnotationToolbarItem annotation(AnnotationTool tool) { return {tool}; }

    // "adjust-selection", or "tool-" and the tool's raw value.
    QString id() const;
    QString symbol() const;
    friend bool operator==(const AnnotationToolbarItem&, const AnnotationToolbarItem&) = default;
};

// The move-and-resize item first when the selection is editable, then the nine tools.
QList<AnnotationToolbarItem> toolbarItems(bool isSelectionEditable);

// The item's title: the tool's name, or the move-and-resize title.
QString toolbarItemTitle(const AnnotationToolbarItem& item, const AnnotationEditorModel& model);
bool isToolbarItemSelected(const AnnotationToolbarItem& item, const AnnotationEditorModel& model);

// The style section's groups for the current tool, mosaic mode and mode.
struct AnnotationStyleGroups {
    bool section = false;  // the whole style section (annotating or selecting)
    bool colors = false;
    bool mosaicMode = false;
    bool size = false;
    bool opacity = false;
    bool fontSize = false;
    bool outline = false;
    bool number = false;
    friend bool operator==(const AnnotationStyleGroups&, const AnnotationStyleGroups&) = default;
};
AnnotationStyleGroups annotationStyleGroups(const AnnotationEditorModel& model);

// The editing strip's buttons: which are enabled, and whether the eraser shows selected.
struct AnnotationEditingStripState {
    bool undo = false;
    bool redo = false;
    bool eraser = false;
    bool eraserSelected = false;
    bool clearAll = false;
    friend bool operator==(const AnnotationEditingStripState&, const AnnotationEditingStripState&) = default;
};
AnnotationEditingStripState annotationEditingStripState(const AnnotationEditorModel& model);

// The height of the tool palette (and of the full-display sidebar's tool part), in points.
double annotationSidePanelHeight(const AnnotationEditorModel& model);

// The size slider's range: 8...48 for the mosaic brush, else 1...24.
struct AnnotationSliderRange {
    double minimum;
    double maximum;
    double step;
};
AnnotationSliderRange annotationSizeRange(const AnnotationEditorModel& model);
inline constexpr AnnotationSliderRange kAnnotationOpacityRange{0.1, 1.0, 0.05};
inline constexpr AnnotationSliderRange kAnnotationFontSizeRange{12, 72, 1};
inline constexpr qint64 kAnnotationNumberMinimum = 1;
inline constexpr qint64 kAnnotationNumberMaximum = 999;

// Value texts, truncated toward zero: "3", "15%".
QString annotationSizeValueText(const AnnotationEditorModel& model);
QString annotationOpacityValueText(double opacity);
QString annotationFontSizeValueText(double fontSize);

// The stepper's next value one step up or down, kept in 1...999; none when it cannot move.
std::optional<qint64> steppedAnnotationNumber(qint64 value, int direction);

} // namespace tavrinox
