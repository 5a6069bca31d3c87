#pragma once

#include <QImage>
#include <QObject>
#include <QPainter>
#include <QPointer>

#include <map>
#include <vector>

#include "app/annotation/MosaicPreviewWorker.h"
#include "core/annotation/ScreenshotAnnotation.h"

namespace tavrinox {

// The editor's live mosaic layer. It keeps one pixelated copy of the source per block size,
// made by the shared worker under a pixel budget, and draws each mosaic by clipping a copy to
// the mosaic's shape; a stroke whose copy is not ready yet shows as a solid stroke of its colour.
// A generation counter drops results that arrive after the request changed. GUI thread only.
class AnnotationMosaicSurface : public QObject {
    Q_OBJECT
public:
    explicit AnnotationMosaicSurface(MosaicPreviewWorker& worker = MosaicPreviewWorker::shared(),
                                     QObject* parent = nullptr);
    ~AnnotationMosaicSurface() override;

    // Takes a source and the mosaics to show, in drawing order. Copies survive as long as the
    // source is the same image (same cache key) and its budget and sizes stay wanted; a new
    // source drops them all. An unchanged call does nothing.
    void update(const QImage& source, std::vector<ScreenshotAnnotation> annotations);
    // Drops the running preparation (its result will not be applied).
    void cancelPreparation();
    // The layer went away: drops the preparation, the source, the copies and the mosaics.
    void clear();

    // Draws the mosaics. `imageToView` maps annotation pixels (origin bottom-left, y up) to the
    // painter's coordinates; `sourceTarget` is where the whole source lies there.
    void draw(QPainter& painter, const QTransform& imageToView, const QRectF& sourceTarget) const;

    bool hasMosaics() const { return !annotations_.empty() && !source_.isNull(); }
    const std::vector<ScreenshotAnnotation>& annotations() const { return annotations_; }
    const std::map<int, QImage>& pixelatedSources() const { return pixelatedSources_; }
    quint64 generation() const { return generation_; }
    const std::vector<int>& requestedBlockSizes() const { return requestedBlockSizes_; }
    qint64 texturePixelBudget() const { return texturePixelBudget_; }
    bool isPreparing() const { return preparing_; }

signals:
    // Annotation pixels (origin bottom-left) that must be redrawn.
    void needsDisplay(const tavrinox::Rect& imageRect);
    void needsFullDisplay();

private:
    void invalidateChanged(const std::vector<ScreenshotAnnotation>& from, const std::vector<ScreenshotAnnotation>& to);
    void preparePixelatedSources();
    QCoro::Task<> prepare(QImage source, std::vector<int> sizes, qint64 budget, quint64 generation,
                          MosaicPreviewWorker::CancelFlag cancelled);

    // A mosaic's shape rasterised at device pixels. A selection drag moves the mosaics by whole
    // points many times a second; the shape is then only shifted, not filled again.
    struct ShapeMask {
        ScreenshotAnnotation annotation;
        qreal scaleX = 0;
        qreal scaleY = 0;
        QPointF translation;
        qreal dpr = 0;
        QRect target;
        QImage mask;
        bool shiftable = false;  // not cut by the source's edge
    };
    // The mask of mosaic `index` under `imageToView`, and where it lies (whole points).
    const ShapeMask& shapeMask(std::size_t index, const QTransform& imageToView, const QRectF& sourceTarget,
                               qreal dpr, QRect& target) const;

    MosaicPreviewWorker& worker_;
    mutable std::vector<ShapeMask> shapeMasks_;
    QImage source_;
    std::vector<ScreenshotAnnotation> annotations_;
    std::map<int, QImage> pixelatedSources_;
    MosaicPreviewWorker::CancelFlag cancelFlag_;
    bool preparing_ = false;
    quint64 generation_ = 0;
    std::vector<int> requestedBlockSizes_;
    qint64 texturePixelBudget_ = 4194304;
};

} // namespace tavrinox
