#pragma once

// The editor's document: annotations with an identity, whole-document snapshots and the
// undo/redo history over them. Lists are implicitly shared, so a snapshot costs a reference
// until the document changes.

#include <QList>
#include <QUuid>

#include <optional>

#include "core/annotation/ScreenshotAnnotation.h"

namespace tavrinox {

struct EditableAnnotation {
    QUuid id;
    ScreenshotAnnotation value;

    static EditableAnnotation make(ScreenshotAnnotation value) { return {QUuid::createUuid(), std::move(value)}; }

    friend bool operator==(const EditableAnnotation&, const EditableAnnotation&) = default;
};

using AnnotationList = QList<EditableAnnotation>;

struct AnnotationDocumentSnapshot {
    AnnotationList annotations;
    std::optional<QUuid> selectedID;

    friend bool operator==(const AnnotationDocumentSnapshot& a, const AnnotationDocumentSnapshot& b)
    {
        // Shared storage means nothing changed; skip the element walk.
        const bool sameList = a.annotations.constData() == b.annotations.constData() &&
                              a.annotations.size() == b.annotations.size();
        return a.selectedID == b.selectedID && (sameList || a.annotations == b.annotations);
    }
};

struct AnnotationHistory {
    QList<AnnotationDocumentSnapshot> undoStack;  // oldest first
    QList<AnnotationDocumentSnapshot> redoStack;
    qsizetype limit = 100;

    // Skips a snapshot equal to the newest one (the redo stack then stays); otherwise appends,
    // trims the oldest entries beyond the limit and empties the redo stack.
    void record(const AnnotationDocumentSnapshot& snapshot);
    std::optional<AnnotationDocumentSnapshot> undo(const AnnotationDocumentSnapshot& current);
    std::optional<AnnotationDocumentSnapshot> redo(const AnnotationDocumentSnapshot& current);
};

} // namespace tavrinox
