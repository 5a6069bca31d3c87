/*
 * Turns the open text entry into an annotation in the list and closes the entry.
 */
#include "core/annotation/AnnotationTextEntry.h"

#include "core/annotation/AnnotationDraftBuilder.h"

namespace tavrinox {

void AnnotationTextEntry::commit(AnnotationList& annotations, const AnnotationStyle& style)
{
    if (!imageAnchor) {
        return;
    }
    const Point anchor = *imageAnchor;
    const std::optional<ScreenshotAnnotation> annotation =
        AnnotationDraftBuilder::annotation(AnnotationTool::text, anchor, anchor, {}, text, 0, style);
    // Saved before the reset below clears it. The reset precedes the check for a missing
    // annotation, so blank text closes the entry too.
    const std::optional<QUuid> editedID = editingAnnotationID;
    *this = AnnotationTextEntry{};
    if (!annotation) {
        return;
    }
    if (editedID) {
        for (EditableAnnotation& a : annotations) {
            if (a.id == *editedID) {
                a.value = *annotation;
                return;
            }
        }
    }
    annotations.append(EditableAnnotation::make(*annotation));
}

} // namespace tavrinox
