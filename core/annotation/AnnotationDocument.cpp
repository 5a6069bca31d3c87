/*
 * Moves whole-document snapshots between an undo and a redo stack. Undo and redo each pop one
 * stack and push the caller's current state onto the other, so the caller must then show the
 * returned snapshot; with an empty stack they return nothing and change nothing.
 */
#include "core/annotation/AnnotationDocument.h"

namespace tavrinox {

void AnnotationHistory::record(const AnnotationDocumentSnapshot& snapshot)
{
    if (!undoStack.isEmpty() && undoStack.last() == snapshot) {
        return;
    }
    undoStack.append(snapshot);
    if (undoStack.size() > limit) {
        // With a limit of 100, the 101st snapshot pushes out the oldest.
        undoStack.remove(0, undoStack.size() - limit);
    }
    redoStack.clear();
}

std::optional<AnnotationDocumentSnapshot> AnnotationHistory::undo(const AnnotationDocumentSnapshot& current)
{
    if (undoStack.isEmpty()) {
        return std::nullopt;
    }
    AnnotationDocumentSnapshot previous = undoStack.takeLast();
    redoStack.append(current);
    return previous;
}

std::optional<AnnotationDocumentSnapshot> AnnotationHistory::redo(const AnnotationDocumentSnapshot& current)
{
    if (redoStack.isEmpty()) {
        return std::nullopt;
    }
    AnnotationDocumentSnapshot next = redoStack.takeLast();
    undoStack.append(current);
    return next;
}

} // namespace tavrinox
