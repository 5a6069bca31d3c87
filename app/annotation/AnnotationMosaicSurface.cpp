/*
 * Paints mosaics over a capture from pixelated copies that are made in the background. An update
 * compares the new list with the old one, signals the areas to repaint and starts a coroutine for
 * the block sizes that have no copy yet. When that coroutine resumes, it stores its copies and
 * asks for a full repaint. Drawing multiplies a stretched piece of a copy by a cached alpha mask
 * of the mosaic's shape, or fills the shape with a plain colour. The generation number ties the
 * halves together: cancelling raises it, so a late result no longer matches and is dropped.
 */
#include "app/annotation/AnnotationMosaicSurface.h"

#include <algorithm>
#include <cmath>

#include "core/annotation/MosaicPreview.h"

namespace tavrinox {

AnnotationMosaicSurface::AnnotationMosaicSurface(MosaicPreviewWorker& worker, QObject* parent)
    : QObject(parent), worker_(worker)
{
}

// The coroutine may still be waiting when the object goes away. This sets the flag shared with the
// worker, and the QPointer in prepare() keeps a later resume from touching freed members.
AnnotationMosaicSurface::~AnnotationMosaicSurface() { cancelPreparation(); }

void AnnotationMosaicSurface::update(const QImage& source, std::vector<ScreenshotAnnotation> annotations)
{
    if (source.isNull() || annotations.empty()) {
        clear();
        return;
    }
    // The cache key stands for the pixel data without comparing it: implicit copies share it,
    // while a separately built image has its own key even when it looks the same.
    if (!source_.isNull() && source.cacheKey() == source_.cacheKey()) {
        if (annotations == annotations_) {
            return;
        }
        // Must run before annotations_ is replaced, because the old bounds need repainting as well
        // as the new ones.
        invalidateChanged(annotations_, annotations);
    } else {
        // Besides stopping the old run, this empties requestedBlockSizes_. Otherwise
        // preparePixelatedSources() would see unchanged sizes and return, leaving the new source
        // without copies.
        cancelPreparation();
        source_ = source;
        pixelatedSources_.clear();
        shapeMasks_.clear();
        emit needsFullDisplay();
    }
    annotations_ = std::move(annotations);
    preparePixelatedSources();
}

void AnnotationMosaicSurface::cancelPreparation()
{
    // Raised even when nothing is running; prepare() compares this number with the one it was
    // started with.
    ++generation_;
    if (cancelFlag_) {
        cancelFlag_->store(true);
        cancelFlag_.reset();
    }
    preparing_ = false;
    // Forgetting the sizes lets the next preparation start again for the same list.
    requestedBlockSizes_.clear();
}

void AnnotationMosaicSurface::clear()
{
    // Repeated updates with nothing to show end here, so they cause no further full repaints.
    if (source_.isNull() && annotations_.empty()) {
        return;
    }
    cancelPreparation();
    source_ = QImage();
    annotations_.clear();
    pixelatedSources_.clear();
    shapeMasks_.clear();
    emit needsFullDisplay();
}

// Compares position by position. Going from A, B, C to B, C finds a difference at all three places
// and signals A, B, B, C and C: more than the least possible area, but no changed place is missed,
// and a mere change of drawing order is noticed too.
void AnnotationMosaicSurface::invalidateChanged(const std::vector<ScreenshotAnnotation>& from,
                                                const std::vector<ScreenshotAnnotation>& to)
{
    const std::size_t count = std::max(from.size(), to.size());
    for (std::size_t i = 0; i < count; ++i) {
        const ScreenshotAnnotation* before = i < from.size() ? &from[i] : nullptr;
        const ScreenshotAnnotation* after = i < to.size() ? &to[i] : nullptr;
        if (before && after && *before == *after) {
            continue;
        }
        for (const ScreenshotAnnotation* a : {before, after}) {
            if (a) {
                emit needsDisplay(MosaicPreview::bounds(*a));
            }
        }
    }
}

void AnnotationMosaicSurface::preparePixelatedSources()
{
    if (source_.isNull()) {
        return;
    }
    const std::vector<int> needed = MosaicPreview::neededBlockSizes(annotations_);
    if (needed == requestedBlockSizes_) {
        return;  // the running or finished preparation covers it: a drag never restarts it
    }
    cancelPreparation();
    requestedBlockSizes_ = needed;
    // The budget follows from the number of sizes, so adding or removing one size can also drop
    // copies whose own size is still wanted.
    const qint64 budget = MosaicPreview::pixelBudget(needed.size());
    if (budget != texturePixelBudget_) {
        pixelatedSources_.clear();  // copies made under another budget
        texturePixelBudget_ = budget;
    }
    std::erase_if(pixelatedSources_, [&needed](const auto& entry) {
        // The binary search relies on the needed sizes being in ascending order.
        return !std::binary_search(needed.begin(), needed.end(), entry.first);
    });
    std::vector<int> missing;
    for (const int size : needed) {
        if (!pixelatedSources_.contains(size)) {
            missing.push_back(size);
        }
    }
    // Dropping a size needs no work. requestedBlockSizes_ is already set, so the next call with
    // the same sizes stops at the comparison above.
    if (missing.empty()) {
        return;
    }
    // Each run gets its own flag. An older run keeps its pointer to the previous one, so it stays
    // cancelled while this run starts uncancelled.
    cancelFlag_ = std::make_shared<std::atomic<bool>>(false);
    // Set before the call, since the coroutine runs inside it up to its first suspension and may
    // already clear this again.
    preparing_ = true;
    prepare(source_, std::move(missing), budget, generation_, cancelFlag_);  // runs on by itself
}

// The parameters are taken by value so that they live in the coroutine's frame; references could
// dangle once the caller has returned.
QCoro::Task<> AnnotationMosaicSurface::prepare(QImage source, std::vector<int> sizes, qint64 budget,
                                               quint64 generation, MosaicPreviewWorker::CancelFlag cancelled)
{
    // After the wait this object may be gone, so members are then reached through this pointer,
    // never through a bare this.
    QPointer<AnnotationMosaicSurface> self(this);
    std::map<int, QImage> copies;
    try {
        QCoro::Task<std::map<int, QImage>> work =
            worker_.pixelatedImages(std::move(source), std::move(sizes), budget, std::move(cancelled));
        copies = co_await work;
    } catch (...) {
        // The generation check keeps an old failure from clearing the preparing state of a newer
        // run. requestedBlockSizes_ stays set, so a repaint or drag with the same sizes does not
        // try again.
        if (self && self->generation_ == generation) {
            self->preparing_ = false;  // failed sizes keep their solid colour
        }
        co_return;
    }
    // Setting the flag can come too late for a finished result, so the generation is checked here
    // as well.
    if (!self || self->generation_ != generation) {
        co_return;  // the inputs changed meanwhile
    }
    for (auto& [size, copy] : copies) {
        if (copy.format() != QImage::Format_ARGB32_Premultiplied) {
            copy.convertTo(QImage::Format_ARGB32_Premultiplied);  // what the drawing reads
        }
        self->pixelatedSources_.insert_or_assign(size, std::move(copy));
    }
    self->preparing_ = false;
    emit self->needsFullDisplay();
}

namespace {

// The part of a stretched copy under `target` (painter coordinates, whole points), at the
// device's resolution, sampled without smoothing so blocks stay sharp. A plain loop over rows
// is several times faster than a scaled, clipped image draw.
QImage stretchedTile(const QImage& copy, const QRectF& sourceTarget, const QRect& target, qreal dpr)
{
    // Rounded up so that the tile covers the target: 101 points at a ratio of 1.5 need 151.5
    // pixels and get 152.
    const int width = std::max(1, int(std::ceil(target.width() * dpr)));
    const int height = std::max(1, int(std::ceil(target.height() * dpr)));
    QImage tile(width, height, QImage::Format_ARGB32_Premultiplied);
    if (tile.isNull()) {
        return tile;
    }
    tile.setDevicePixelRatio(dpr);
    // Copy pixels per painter point: a copy 200 pixels wide stretched over 800 points gives 0.25.
    const double sx = copy.width() / sourceTarget.width();
    const double sy = copy.height() / sourceTarget.height();
    std::vector<int> columns(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x) {
        // Samples at the centre of the device pixel. At ratio 2 with target left 100, source left
        // 0 and sx 0.25, pixel 0 lies at point 100.25 and reads column 25. The clamp covers
        // targets that were rounded outwards past the source's edge. The columns are the same for
        // every row, so they are worked out once.
        const double point = target.left() + (x + 0.5) / dpr - sourceTarget.left();
        columns[std::size_t(x)] = std::clamp(int(std::floor(point * sx)), 0, copy.width() - 1);
    }
    for (int y = 0; y < height; ++y) {
        const double point = target.top() + (y + 0.5) / dpr - sourceTarget.top();
        const int row = std::clamp(int(std::floor(point * sy)), 0, copy.height() - 1);
        const auto* in = reinterpret_cast<const quint32*>(copy.constScanLine(row));
        auto* out = reinterpret_cast<quint32*>(tile.scanLine(y));
        for (int x = 0; x < width; ++x) {
            out[x] = in[columns[std::size_t(x)]];
        }
    }
    return tile;
}

} // namespace

// Returns a reference into shapeMasks_, valid until that list is rebuilt. The position comes back
// separately in target because a reused mask may lie elsewhere than where it was filled.
const AnnotationMosaicSurface::ShapeMask& AnnotationMosaicSurface::shapeMask(std::size_t index,
                                                                             const QTransform& imageToView,
                                                                             const QRectF& sourceTarget, qreal dpr,
                                                                             QRect& target) const
{
    const ScreenshotAnnotation& a = annotations_[index];
    if (shapeMasks_.size() != annotations_.size()) {
        shapeMasks_.assign(annotations_.size(), {});
    }
    ShapeMask& cached = shapeMasks_[index];
    const QPointF translation(imageToView.dx(), imageToView.dy());
    if (!cached.mask.isNull() && cached.shiftable && cached.dpr == dpr && cached.scaleX == imageToView.m11() &&
        cached.scaleY == imageToView.m22() && cached.annotation == a) {
        // Measured from where the mask was filled, not from the last frame, so no error builds up.
        // From 10.25 to 15.25 the shift is 5 and the mask is reused; to 15.5 it is 5.25 and the
        // shape is filled again.
        const QPointF shift = translation - cached.translation;
        const QPoint whole = shift.toPoint();
        const QRect moved = cached.target.translated(whole);
        // Only a whole-point shift keeps every device pixel of the mask, and only inside the source.
        if (QPointF(whole) == shift && sourceTarget.contains(QRectF(moved))) {
            target = moved;
            return cached;
        }
    }
    // Cleared first, so the early returns below leave a null mask, which draw() skips.
    cached = {};
    const Rect b = MosaicPreview::bounds(a);
    const QRectF whole = imageToView.mapRect(QRectF(b.origin.x, b.origin.y, b.size.width, b.size.height));
    const QRectF box = whole.intersected(sourceTarget);
    // Grown to whole points so that mask and tile share an origin which can be shifted exactly.
    target = box.toAlignedRect();
    const QPainterPath shape = imageToView.map(MosaicPreview::shape(a));
    if (box.isEmpty() || shape.isEmpty()) {
        return cached;
    }
    QImage mask(std::max(1, int(std::ceil(target.width() * dpr))), std::max(1, int(std::ceil(target.height() * dpr))),
                QImage::Format_Alpha8);
    if (mask.isNull()) {
        return cached;
    }
    mask.setDevicePixelRatio(dpr);
    // A new QImage holds undefined memory, and pixels outside the shape must read as zero
    // coverage.
    mask.fill(0);
    {
        // The inner block ends this painter before the mask is moved into the cache.
        QPainter shapePainter(&mask);
        shapePainter.setRenderHint(QPainter::Antialiasing, true);
        shapePainter.translate(-target.topLeft());
        shapePainter.fillPath(shape, Qt::black);
    }
    // A mask cut by the source's edge lacks the part a shift would bring into view, hence the
    // comparison of box with whole.
    cached = {a, imageToView.m11(), imageToView.m22(), translation, dpr, target, std::move(mask), box == whole};
    return cached;
}

void AnnotationMosaicSurface::draw(QPainter& painter, const QTransform& imageToView, const QRectF& sourceTarget) const
{
    if (source_.isNull() || sourceTarget.isEmpty()) {
        return;
    }
    const bool clipped = painter.hasClipping();
    const QRectF clipBox = clipped ? painter.clipBoundingRect() : QRectF();
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    for (std::size_t i = 0; i < annotations_.size(); ++i) {
        const ScreenshotAnnotation& a = annotations_[i];
        if (a.tool != AnnotationTool::mosaic) {
            continue;
        }
        const Rect b = MosaicPreview::bounds(a);
        QRectF box = imageToView.mapRect(QRectF(b.origin.x, b.origin.y, b.size.width, b.size.height))
                         .intersected(sourceTarget);
        if (clipped) {
            // The clip only decides whether to skip a mosaic. The mask is still made for the full
            // shape, so it can serve later repaints with another clip.
            box = box.intersected(clipBox);
        }
        if (box.isEmpty()) {
            continue;
        }
        const auto copy = pixelatedSources_.find(MosaicPreview::blockSize(a.style.lineWidth));
        if (!MosaicPreview::isPixelated(a) || copy == pixelatedSources_.end()) {
            const QPainterPath shape = imageToView.map(MosaicPreview::shape(a));
            if (!shape.isEmpty()) {
                painter.fillPath(shape, MosaicPreview::coverColor(a.style));
            }
            continue;
        }
        QRect target;
        const ShapeMask& shape = shapeMask(i, imageToView, sourceTarget, dpr, target);
        if (shape.mask.isNull()) {
            continue;
        }
        QImage tile = stretchedTile(copy->second, sourceTarget, target, dpr);
        // Both images round their size the same way; the loops below index the mask by tile
        // coordinates and need them equal.
        if (tile.isNull() || tile.size() != shape.mask.size()) {
            continue;
        }
        // Only what lies under the shape stays, with antialiased edges.
        for (int y = 0; y < tile.height(); ++y) {
            auto* pixels = reinterpret_cast<quint32*>(tile.scanLine(y));
            const uchar* alpha = shape.mask.constScanLine(y);
            for (int x = 0; x < tile.width(); ++x) {
                const uint coverage = alpha[x];
                if (coverage == 0) {
                    pixels[x] = 0;
                } else if (coverage != 255) {
                    // Premultiplied: every channel scales with the coverage.
                    const quint32 p = pixels[x];
                    // Scales two channels in one multiplication. The largest product, 255 * 254 +
                    // 128 = 64898, fits in 16 bits, so nothing carries into the neighbour. With
                    // coverage 128, 0xff804020 becomes 0x80402010.
                    const quint32 rb = (((p & 0x00ff00ffu) * coverage + 0x00800080u) >> 8) & 0x00ff00ffu;
                    // Alpha and green were moved down before multiplying, so their results already
                    // sit in the right bytes and need no shift back.
                    const quint32 ag = ((((p >> 8) & 0x00ff00ffu) * coverage + 0x00800080u)) & 0xff00ff00u;
                    pixels[x] = rb | ag;
                }
            }
        }
        painter.drawImage(target.topLeft(), tile);
    }
}

} // namespace tavrinox
