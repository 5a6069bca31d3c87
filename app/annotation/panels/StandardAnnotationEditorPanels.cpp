/*
 * Fills the editor's set of panel factories with functions that each build a panel when called
 * with a model and a parent; no widget is created here.
 */
#include "app/annotation/panels/StandardAnnotationEditorPanels.h"

#include "app/annotation/AnnotationTextRecognitionPanel.h"
#include "app/annotation/panels/AnnotationStylePanels.h"
#include "app/annotation/panels/AnnotationToolPalette.h"

namespace tavrinox {

AnnotationEditorPanelFactories standardAnnotationEditorPanels(Pasteboard* pasteboard)
{
    AnnotationEditorPanelFactories panels;
    // The custom-colour editor opens in the editor window the panel lives in.
    panels.toolPalette = [](AnnotationEditorModel& model, QWidget* parent) -> QWidget* {
        // The braces fill the context's host with the parent. Only the card is returned; the style
        // and colour widgets live inside it.
        return createAnnotationStylePanels(model, {parent}, parent).toolPalette;
    };
    panels.toolPaletteSections = [](AnnotationEditorModel& model, QWidget* parent) -> QWidget* {
        return createAnnotationToolPaletteSections(model, {parent}, parent);
    };
    // The lambda copies the pointer, not the pasteboard, and uses it at each later call.
    panels.textRecognitionPanel = [pasteboard](AnnotationEditorModel& model, QWidget* parent) -> QWidget* {
        return makeAnnotationTextRecognitionPanel(model, pasteboard, parent);
    };
    return panels;
}

} // namespace tavrinox
