#pragma once

#include <QImage>
#include <QWidget>

#include <optional>

#include "app/annotation/AnnotationEditorModel.h"
#include "core/annotation/AnnotatedPicture.h"

class QLineEdit;

namespace tavrinox {

// One screen's editor surface: paints the frozen screen, the capture with its annotations, the
// draft, the dimming and the chrome from the model, and forwards pointer and key events to it.
// The capture and its annotations are one picture (AnnotatedPicture) in the capture's own
// pixels, drawn by the renderer the outputs use, so the canvas shows what Copy, Save and Pin
// will hold; it is redrawn only where the document changed, and the draft is laid over the part
// it touches. The chrome is drawn live, and only the rectangles it touched are repainted.
class AnnotationCanvasWidget : public QWidget {
    Q_OBJECT
public:
    explicit AnnotationCanvasWidget(AnnotationEditorModel& model, QWidget* parent = nullptr);
    ~AnnotationCanvasWidget() override;

    AnnotationEditorModel& model() { return model_; }
    QLineEdit* textField() const { return textField_; }
    // The capture with its annotations as the canvas shows it; null before the capture is known.
    const QImage& picture() const { return picture_.image(); }
    // The cursor for a pointer shape; the move cursor is drawn once and kept.
    static QCursor cursorFor(AnnotationPointerShape shape);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Where the picture lies on the canvas: pixel for pixel from a device pixel, or scaled over
    // a rectangle of view points.
    struct Placement {
        QRectF view;  // view points
        std::optional<QPoint> devicePixels;  // the picture's top-left device pixel when not scaled
    };

    void onModelChanged(AnnotationEditorChanges changes);
    void invalidateAll();
    void rebuildBase();
    QRegion selectionChangeRegion(const std::optional<Rect>& from, const std::optional<Rect>& to) const;
    void syncPicture();
    void syncDraft();
    QImage pictureCapture(QRect* pixels);
    std::optional<Placement> placement() const;
    QRect viewRectOf(const QRect& picturePixels) const;
    void updatePicturePixels(const QRegion& picturePixels);
    bool showsPicture() const;
    void drawPicture(QPainter& painter, const QRegion& region);
    void drawPart(QPainter& painter, const QImage& pixels, const QRect& picturePixels, const QRegion& region);
    void syncTextField();
    QRectF chromeBounds() const;
    QRectF brushBounds() const;
    QImage newLayer() const;

    AnnotationEditorModel& model_;
    QLineEdit* textField_ = nullptr;
    QImage base_;     // frozen screen (and the full veil of a window capture)
    // The capture, or else the frozen screen, in the backing store's format (which the renderer
    // draws into too), so the picture is shown without converting; made when first needed.
    QImage captureBitmap_;
    AnnotatedPicture picture_;
    QRect pictureSource_;  // the pixels of the frozen screen a region picture shows
    qint64 pictureSourceKey_ = 0;
    std::optional<AnnotatedPicture::Part> draft_;
    QRect lastDraftView_;
    QRectF lastChromeBounds_;
    QRectF lastBrushBounds_;
    std::optional<Rect> lastSelection_;
};

} // namespace tavrinox
