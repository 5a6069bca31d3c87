#pragma once

#include <QString>
#include <QUuid>

#include <optional>

#include "core/annotation/AnnotationDocument.h"

namespace tavrinox {

// The inline text entry of the editor; open exactly while it has an anchor.
struct AnnotationTextEntry {
    std::optional<Point> imageAnchor;  // top-left of the drawn text, image pixels
    QString text;
    std::optional<QUuid> editingAnnotationID;

    bool isOpen() const { return imageAnchor.has_value(); }

    // Writes the entry's text annotation into the list (replacing the edited annotation in place
    // when it is still there, else appending) and empties the entry. Blank text writes nothing.
    void commit(AnnotationList& annotations, const AnnotationStyle& style);

    friend bool operator==(const AnnotationTextEntry&, const AnnotationTextEntry&) = default;
};

} // namespace tavrinox
