/*
 * Builds the tool palette, or only its content, and settles where the colour editor opens: in the
 * context's host when one is given, otherwise in the parent widget.
 */
#include "app/annotation/panels/AnnotationStylePanels.h"

#include "app/annotation/panels/AnnotationStyleControls.h"
#include "app/annotation/panels/AnnotationToolPalette.h"

namespace tavrinox {

AnnotationStylePanels createAnnotationStylePanels(AnnotationEditorModel& model,
                                                  const AnnotationStylePanelsContext& context, QWidget* parent)
{
    auto* palette = new AnnotationToolPalette(model, context.colorEditorHost ? context.colorEditorHost : parent, parent);
    // The style and colour pointers come from inside the palette just built, so callers borrow
    // them and must not use them once the palette is destroyed.
    AnnotationStyleControls* style = palette->sections()->styleControls();
    return {palette, style, style->colorPalette()};
}

AnnotationToolPaletteSections* createAnnotationToolPaletteSections(AnnotationEditorModel& model,
                                                                   const AnnotationStylePanelsContext& context,
                                                                   QWidget* parent)
{
    return new AnnotationToolPaletteSections(model, context.colorEditorHost ? context.colorEditorHost : parent,
                                             parent);
}

} // namespace tavrinox
