/*
 * Draws annotations into a private copy of the capture and repaints just the areas that changed.
 * setCapture comes first, since update and withDraft yield nothing while the capture is null, and
 * redraw and withDraft use the pixelations it creates without a test. update matches the new list
 * against the stored entries by id, gathers the changed region and hands it to redraw, which
 * restores capture pixels and lays the paints again. withDraft leaves both the entries and the
 * drawn picture as they are and composes its result in a separate buffer.
 */
#include "core/annotation/AnnotatedPicture.h"

#include <algorithm>
#include <cstring>

#include "core/image/Bitmap.h"

namespace tavrinox {

void AnnotatedPicture::setCapture(const QImage& capture, double pixelsPerPoint)
{
    // Compared before capture_ is replaced. Paints are made from the value, the scale and the
    // capture's size, so equal size and scale keep them valid even when the pixels differ.
    const bool keepsPaints = !capture_.isNull() && capture.size() == capture_.size() && pixelsPerPoint == pixelsPerPoint_;
    capture_ = capture.isNull() || isAnnotationDrawable(capture.format()) ? capture : capture.convertToFormat(kBitmapFormat);
    pixelsPerPoint_ = pixelsPerPoint;
    pixelations_.emplace(capture_);
    if (!keepsPaints) {
        entries_.clear();
    }
    if (entries_.empty()) {
        drawn_ = QImage();
        return;
    }
    // Entries remain only when the size is unchanged, and update leaves drawn_ allocated while
    // there are entries, so the full rectangle fits inside it.
    redraw(capture_.rect());
}

QRect AnnotatedPicture::paintedArea(const ScreenshotAnnotation& annotation) const
{
    // Paint bounds may reach past the capture: a span of x from -5 to 14 is cut to 0 to 14.
    return AnnotationPaint::of(annotation, pixelsPerPoint_, capture_.size()).bounds & capture_.rect();
}

QRegion AnnotatedPicture::update(const std::vector<Keyed>& annotations)
{
    if (capture_.isNull()) {
        return {};
    }
    QHash<QUuid, std::size_t> previous;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        previous.insert(entries_[i].id, i);
    }
    std::vector<bool> kept(entries_.size(), false);
    std::vector<std::size_t> keptOrder;  // previous indexes of the kept entries, in the new order
    std::vector<Entry> next;
    next.reserve(annotations.size());
    QRegion changed;
    for (const auto& [id, value] : annotations) {
        const auto found = previous.constFind(id);
        // A kept entry has been moved into next and must not be read again, so a second annotation
        // with the same id counts as new.
        const bool known = found != previous.constEnd() && !kept[*found];
        if (known && entries_[*found].value == value) {
            kept[*found] = true;
            keptOrder.push_back(*found);
            next.push_back(std::move(entries_[*found]));
            continue;
        }
        Entry entry{id, value, AnnotationPaint::of(value, pixelsPerPoint_, capture_.size())};
        if (known) {
            // The old bounds count as well as the new ones; without them a moved annotation would
            // leave its former picture behind.
            changed += entries_[*found].paint.bounds;
        }
        changed += entry.paint.bounds;
        next.push_back(std::move(entry));
    }
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (!kept[i]) {
            changed += entries_[i].paint.bounds;
        }
    }
    // Unchanged annotations that now lie in another order are laid again.
    if (!std::is_sorted(keptOrder.begin(), keptOrder.end())) {
        // With previous indexes 0, 1, 2, the new order 2, 0, 1 is unsorted and repaints
        // everything, while removing the middle one leaves 0, 2, still sorted, and repaints just
        // its area.
        for (const Entry& entry : next) {
            changed += entry.paint.bounds;
        }
    }
    entries_ = std::move(next);
    // redraw computes raw memory offsets from these rectangles without checking them, so the
    // region has to lie inside the capture.
    changed &= capture_.rect();
    if (entries_.empty()) {
        drawn_ = QImage();
        return changed;
    }
    if (drawn_.isNull()) {
        // A deep copy, so that drawing never writes into the shared capture. It starts without
        // annotations, and the entries are then all new, so the changed region covers them.
        drawn_ = capture_.copy();
    }
    redraw(changed);
    return changed;
}

void AnnotatedPicture::redraw(const QRegion& region)
{
    std::vector<const AnnotationPaint*> paints;
    paints.reserve(entries_.size());
    for (const Entry& entry : entries_) {
        paints.push_back(&entry.paint);
    }
    // bits() detaches drawn_ if a caller still holds a copy of image(), which then keeps its old
    // pixels.
    uchar* bits = drawn_.bits();
    const qsizetype bytesPerLine = drawn_.bytesPerLine();
    // The rectangles of a QRegion do not overlap, so a translucent paint is laid once per pixel.
    // Restoring the capture first stops it from building up over earlier passes.
    for (const QRect& rect : region) {
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            // Offsets count four bytes per pixel, so both images need a 32-bit format: left 10 and
            // width 5 copy 20 bytes from byte 40 of the line.
            std::memcpy(bits + y * bytesPerLine + std::ptrdiff_t(rect.left()) * 4,
                        capture_.constScanLine(y) + std::ptrdiff_t(rect.left()) * 4, std::size_t(rect.width()) * 4);
        }
        // The part in place: a view of the drawn picture, not a copy.
        QImage part(bits + rect.top() * bytesPerLine + std::ptrdiff_t(rect.left()) * 4, rect.width(), rect.height(),
                    bytesPerLine, drawn_.format());
        AnnotationRenderer::draw(part, rect.topLeft(), paints, *pixelations_);
    }
}

std::optional<AnnotatedPicture::Part> AnnotatedPicture::withDraft(const ScreenshotAnnotation& draft)
{
    if (capture_.isNull()) {
        return std::nullopt;
    }
    const AnnotationPaint paint = AnnotationPaint::of(draft, pixelsPerPoint_, capture_.size());
    const QRect area = paint.bounds & capture_.rect();
    if (area.isEmpty()) {
        return std::nullopt;
    }
    // Laid last over the picture, a draft is where it will lie once added, unless a mosaic (which
    // lies over every other annotation) covers its area: then that area is laid again whole.
    bool underMosaic = false;
    for (const Entry& entry : entries_) {
        underMosaic = underMosaic || (!paint.isMosaic && entry.paint.isMosaic && entry.paint.bounds.intersects(area));
    }
    // Each side grows separately and never shrinks: a 300 by 40 draft followed by one of 50 by 200
    // leaves a buffer of 300 by 200.
    if (draftBuffer_.width() < area.width() || draftBuffer_.height() < area.height()) {
        draftBuffer_ = QImage(std::max(area.width(), draftBuffer_.width()), std::max(area.height(), draftBuffer_.height()),
                              capture_.format());
    } else if (draftBuffer_.format() != capture_.format()) {
        draftBuffer_ = QImage(draftBuffer_.size(), capture_.format());
    }
    // The view takes the buffer's own line stride, as its lines lie further apart than the area is
    // wide when the buffer is larger.
    Part part{area, QImage(draftBuffer_.bits(), area.width(), area.height(), draftBuffer_.bytesPerLine(),
                           capture_.format())};
    std::vector<const AnnotationPaint*> paints;
    // The drawn picture already holds the entries. When they are laid again below, the base must
    // be the bare capture, or translucent ones would be painted twice.
    const QImage& under = underMosaic ? capture_ : image();
    for (int y = 0; y < area.height(); ++y) {
        std::memcpy(part.pixels.scanLine(y), under.constScanLine(area.top() + y) + std::ptrdiff_t(area.left()) * 4,
                    std::size_t(area.width()) * 4);
    }
    if (underMosaic) {
        for (const Entry& entry : entries_) {
            paints.push_back(&entry.paint);
        }
    }
    paints.push_back(&paint);
    AnnotationRenderer::draw(part.pixels, area.topLeft(), paints, *pixelations_);
    return part;
}

} // namespace tavrinox
