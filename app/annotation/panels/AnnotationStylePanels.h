#pragma once

// One editor screen's tool palette, built in one call for whoever composes the editor window.

#include <QPointer>
#include <QWidget>

namespace tavrinox {

class AnnotationColorPalette;
class AnnotationEditorModel;
class AnnotationStyleControls;
class AnnotationToolPalette;
class AnnotationToolPaletteSections;

struct AnnotationStylePanelsContext {
    // Where the custom-colour editor opens (the editor window); none means the palette's window.
    // Screen colour picks go through the model's colour sampling, which the editor's controller
    // connects to its colour picker; texts follow the model's strings.
    QWidget* colorEditorHost = nullptr;
};

struct AnnotationStylePanels {
    // The floating card to place (panel kind "tools"): 226 points wide, as tall as the model's
    // state asks; it emits sizeHintChanged when that changes.
    AnnotationToolPalette* toolPalette = nullptr;
    // Inside the tool palette, shown for annotating and selecting; not placed on their own.
    AnnotationStyleControls* stylePanel = nullptr;
    AnnotationColorPalette* colorPalette = nullptr;
};

AnnotationStylePanels createAnnotationStylePanels(AnnotationEditorModel& model,
                                                  const AnnotationStylePanelsContext& context, QWidget* parent);

// The palette's content without its card, for the full-display sidebar.
AnnotationToolPaletteSections* createAnnotationToolPaletteSections(AnnotationEditorModel& model,
                                                                   const AnnotationStylePanelsContext& context,
                                                                   QWidget* parent);

} // namespace tavrinox
