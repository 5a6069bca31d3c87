#include "app/annotation/AnnotationMosaicSurface.h"

#include <algorithm>

#include "core/annotation/MosaicPreview.h"

namespace tavrinox {

AnnotationMosaicSurface::AnnotationMosaicSurface(MosaicPreviewWorker& worker, QObject* parent)
    : QObject(parent), worker_(worker)
{
}

AnnotationMosaicSurface::~AnnotationMosaicSurface() { cancelPreparation(); }

void AnnotationMosaicSurface::update(const QImage& source, std::vector<ScreenshotAnnotation> annotations)
{
    if (source.isNull() || annotations.empty()) {
        clear();
        return;
    }
    if (!source_.isNull() && source.cacheKey() == source_.cacheKey()) {
        if (annotations == annotations_) {
            return;
        }
        invalidateChanged(annotations_, annotations);
    } else {
        cancelPreparation();
        source_ = source;
        pixelatedSources_.clear();
        emit needsFullDisplay();
    }
    annotations_ = std::move(annotations);
    preparePixelatedSources();
}

void AnnotationMosaicSurface::cancelPreparation()
{
    ++generation_;
    if (cancelFlag_) {
        cancelFlag_->store(true);
        cancelFlag_.reset();
    }
    preparing_ = false;
    requestedBlockSizes_.clear();
}

void AnnotationMosaicSurface::clear()
{
    if (source_.isNull() && annotations_.empty()) {
        return;
    }
    cancelPreparation();
    source_ = QImage();
    annotations_.clear();
    pixelatedSources_.clear();
    emit needsFullDisplay();
}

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
    const qint64 budget = MosaicPreview::pixelBudget(needed.size());
    if (budget != texturePixelBudget_) {
        pixelatedSources_.clear();  // copies made under another budget
        texturePixelBudget_ = budget;
    }
    std::erase_if(pixelatedSources_, [&needed](const auto& entry) {
        return !std::binary_search(needed.begin(), needed.end(), entry.first);
    });
    std::vector<int> missing;
    for (const int size : needed) {
        if (!pixelatedSources_.contains(size)) {
            missing.push_back(size);
        }
    }
    if (missing.empty()) {
        return;
    }
    cancelFlag_ = std::make_shared<std::atomic<bool>>(false);
    preparing_ = true;
    prepare(source_, std::move(missing), budget, generation_, cancelFlag_);  // runs on by itself
}

QCoro::Task<> AnnotationMosaicSurface::prepare(QImage source, std::vector<int> sizes, qint64 budget,
                                               quint64 generation, MosaicPreviewWorker::CancelFlag cancelled)
{
    QPointer<AnnotationMosaicSurface> self(this);
    std::map<int, QImage> copies;
    try {
        QCoro::Task<std::map<int, QImage>> work =
            worker_.pixelatedImages(std::move(source), std::move(sizes), budget, std::move(cancelled));
        copies = co_await work;
    } catch (...) {
        if (self && self->generation_ == generation) {
            self->preparing_ = false;  // failed sizes keep their solid colour
        }
        co_return;
    }
    if (!self || self->generation_ != generation) {
        co_return;  // the inputs changed meanwhile
    }
    for (auto& [size, copy] : copies) {
        self->pixelatedSources_.insert_or_assign(size, std::move(copy));
    }
    self->preparing_ = false;
    emit self->needsFullDisplay();
}

void AnnotationMosaicSurface::draw(QPainter& painter, const QTransform& imageToView, const QRectF& sourceTarget) const
{
    if (source_.isNull() || sourceTarget.isEmpty()) {
        return;
    }
    const bool clipped = painter.hasClipping();
    const QRectF clipBox = clipped ? painter.clipBoundingRect() : QRectF();
    for (const ScreenshotAnnotation& a : annotations_) {
        if (a.tool != AnnotationTool::mosaic) {
            continue;
        }
        const Rect b = MosaicPreview::bounds(a);
        const QRectF box = imageToView.mapRect(QRectF(b.origin.x, b.origin.y, b.size.width, b.size.height))
                               .intersected(sourceTarget);
        if (box.isEmpty() || (clipped && !box.intersects(clipBox))) {
            continue;
        }
        const QPainterPath shape = MosaicPreview::shape(a);
        if (shape.isEmpty()) {
            continue;
        }
        painter.save();
        painter.setClipPath(imageToView.map(shape), Qt::IntersectClip);
        const auto copy = pixelatedSources_.find(MosaicPreview::blockSize(a.style.lineWidth));
        if (MosaicPreview::isPixelated(a) && copy != pixelatedSources_.end()) {
            // Only the part under the shape is stretched back, without smoothing: blocks stay sharp.
            const QImage& image = copy->second;
            const double sx = image.width() / sourceTarget.width();
            const double sy = image.height() / sourceTarget.height();
            const QRectF target = box.toAlignedRect().intersected(sourceTarget.toAlignedRect());
            const QRectF from((target.left() - sourceTarget.left()) * sx, (target.top() - sourceTarget.top()) * sy,
                              target.width() * sx, target.height() * sy);
            painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
            painter.drawImage(target, image, from);
        } else {
            painter.fillRect(box.toAlignedRect(), MosaicPreview::coverColor(a.style));
        }
        painter.restore();
    }
}

} // namespace tavrinox
