#pragma once

#include <QPointer>
#include <QWidget>

#include <optional>

#include "core/geometry/Geometry.h"

namespace tavrinox {

enum class AnnotationOverlayPanelKind { tools, actions, ocr };

// The small dark capsule above a movable panel that the user drags it by. Reports the drag's
// translation (view points) once it passes the minimum distance, and its end.
class AnnotationPanelDragHandle : public QWidget {
    Q_OBJECT
public:
    explicit AnnotationPanelDragHandle(QWidget* parent = nullptr);

signals:
    void dragChanged(QPointF translation);
    void dragEnded();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::optional<QPointF> pressGlobal_;
    bool dragging_ = false;
};

// A panel of the editor as placed by its host: the content and, when the user may move it, a
// strip above for the drag handle, which shows while the pointer is over the panel or a drag runs.
class AnnotationMovablePanel : public QWidget {
    Q_OBJECT
public:
    AnnotationMovablePanel(AnnotationOverlayPanelKind kind, QWidget* content, bool withHandleStrip,
                           QWidget* parent = nullptr);

    AnnotationOverlayPanelKind kind() const { return kind_; }
    QWidget* content() const { return content_; }
    AnnotationPanelDragHandle* handle() const { return handle_; }
    // Places the whole panel (strip and content) and the content inside it, in the parent's points.
    void place(const QRect& stack, const QRect& content);
    void setHandleVisible(bool visible);

signals:
    void hoverChanged(bool inside);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    AnnotationOverlayPanelKind kind_;
    QPointer<QWidget> content_;
    AnnotationPanelDragHandle* handle_ = nullptr;
};

} // namespace tavrinox
