#pragma once

#include <QHash>
#include <QImage>
#include <QRegion>
#include <QUuid>

#include <optional>
#include <utility>
#include <vector>

#include "core/annotation/AnnotationRenderer.h"

namespace tavrinox {

// The capture with the editor's annotations drawn in by AnnotationRenderer, the very pixels the
// outputs will hold, kept current by redrawing only what changed: a changed area is restored from
// the capture and every annotation over it is laid again, clipped to it. Each annotation's paint
// is made once per value. Not thread-safe.
class AnnotatedPicture {
public:
    using Keyed = std::pair<QUuid, ScreenshotAnnotation>;

    // Shows the annotations over this capture, drawn at this scale. A capture of the size and
    // scale shown before (a region moved on the screen) keeps the annotations and their paints
    // and is laid again whole; any other starts without annotations. The capture must stay
    // unchanged while it is shown; it is shared, not copied, when isAnnotationDrawable takes its
    // format (the picture keeps that format), else converted to the bitmap format.
    void setCapture(const QImage& capture, double pixelsPerPoint);
    bool isNull() const { return capture_.isNull(); }
    const QImage& capture() const { return capture_; }
    double pixelsPerPoint() const { return pixelsPerPoint_; }

    // Shows these annotations, in drawing order; returns the capture pixels (y down) that changed.
    QRegion update(const std::vector<Keyed>& annotations);
    // The capture with its annotations: the capture itself while there are none.
    const QImage& image() const { return drawn_.isNull() ? capture_ : drawn_; }
    bool isAnnotated() const { return !drawn_.isNull(); }

    // The picture with `draft` laid over the annotations (under the mosaics, as it will lie once
    // added), for the part of the capture it touches; none when it paints nothing there. The
    // pixels live in a buffer kept for drafts: they hold until the next call.
    struct Part {
        QRect area;  // capture pixels, y down
        QImage pixels;
    };
    std::optional<Part> withDraft(const ScreenshotAnnotation& draft);
    // The capture pixels an annotation touches; empty when it paints nothing.
    QRect paintedArea(const ScreenshotAnnotation& annotation) const;

private:
    struct Entry {
        QUuid id;
        ScreenshotAnnotation value;
        AnnotationPaint paint;
    };

    void redraw(const QRegion& region);

    QImage capture_;
    double pixelsPerPoint_ = 1;
    std::optional<Pixelations> pixelations_;
    std::vector<Entry> entries_;
    QImage drawn_;  // made on the first annotation, dropped with the last
    QImage draftBuffer_;  // grown as drafts grow, so that a drag allocates nothing per move
};

} // namespace tavrinox
