/*
 * Lets a floating panel be dragged by a small capsule and reports hovering, while leaving the
 * actual moving to whoever listens. The handle turns press, move and release into offsets from the
 * press point, followed by an end signal. The panel lays out its content and handle inside the
 * rectangles it is given, and the handle stays hidden until it is asked to show.
 */
#include "app/annotation/AnnotationMovablePanel.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

#include "app/foundation/design/SymbolIcon.h"
#include "core/layout/AnnotationPanelPlacement.h"

namespace tavrinox {

namespace {

QColor white(double alpha) { return QColor::fromRgbF(1, 1, 1, float(alpha)); }

} // namespace

AnnotationPanelDragHandle::AnnotationPanelDragHandle(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    const Size size = AnnotationPanelPlacement::dragHandleSize;
    setFixedSize(int(size.width), int(size.height));
    setCursor(Qt::OpenHandCursor);
}

void AnnotationPanelDragHandle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Inset by half a point so that the 1-point border lies wholly inside the widget.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath capsule;
    capsule.addRoundedRect(r, r.height() / 2, r.height() / 2);
    painter.fillPath(capsule, QColor::fromRgbF(0, 0, 0, 0.74f));
    painter.strokePath(capsule, QPen(white(0.96 * 0.35), 1));
    const qreal side = SymbolIcon::side(10);
    const qreal row = 2 * side + 5;
    const qreal x = (width() - row) / 2;
    const qreal y = (height() - side) / 2;
    SymbolIcon::paint(painter, QStringLiteral("move.3d"), QRectF(x, y, side, side), 10, QFont::DemiBold, white(0.96));
    SymbolIcon::paint(painter, QStringLiteral("line.3.horizontal"), QRectF(x + side + 5, y, side, side), 10,
                      QFont::DemiBold, white(0.96));
}

void AnnotationPanelDragHandle::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Kept in global coordinates: the handle may move with its panel during the drag, which would
    // shift local positions.
    pressGlobal_ = event->globalPosition();
    dragging_ = false;
    setCursor(Qt::ClosedHandCursor);
    event->accept();
}

void AnnotationPanelDragHandle::mouseMoveEvent(QMouseEvent* event)
{
    if (!pressGlobal_) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const QPointF translation = event->globalPosition() - *pressGlobal_;
    // The threshold counts only until it is first passed; after that, moves close to the press
    // point are reported too. The first report carries the full offset, not just the part beyond
    // the threshold.
    if (!dragging_ && std::hypot(translation.x(), translation.y()) < AnnotationPanelPlacement::dragHandleMinimumDistance) {
        return;
    }
    dragging_ = true;
    emit dragChanged(translation);
}

void AnnotationPanelDragHandle::mouseReleaseEvent(QMouseEvent* event)
{
    if (!pressGlobal_) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    pressGlobal_.reset();
    setCursor(Qt::OpenHandCursor);
    // The flag is cleared before the signal goes out, and a plain click, which never set it, emits
    // nothing.
    if (std::exchange(dragging_, false)) {
        emit dragEnded();
    }
}

AnnotationMovablePanel::AnnotationMovablePanel(AnnotationOverlayPanelKind kind, QWidget* content, bool withHandleStrip,
                                               QWidget* parent)
    : QWidget(parent), kind_(kind), content_(content)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // The content must not be null here. It may be deleted later, which the QPointer notices and
    // place() checks.
    content->setParent(this);
    if (withHandleStrip) {
        // Created after the content is attached, so it stacks above it.
        handle_ = new AnnotationPanelDragHandle(this);
        handle_->hide();
    }
}

void AnnotationMovablePanel::place(const QRect& stack, const QRect& content)
{
    setGeometry(stack);
    if (content_) {
        // Both rectangles use the parent's coordinates: a stack at (100, 50) with content at (100,
        // 80) puts the content at (0, 30) inside the panel.
        content_->setGeometry(content.translated(-stack.topLeft()));
    }
    if (handle_) {
        const int strip = int(AnnotationPanelPlacement::handleStripHeight);
        handle_->move((stack.width() - handle_->width()) / 2, (strip - handle_->height()) / 2);
    }
}

void AnnotationMovablePanel::setHandleVisible(bool visible)
{
    if (handle_ && handle_->isVisible() != visible) {
        handle_->setVisible(visible);
    }
}

// Qt sends no leave event when the pointer moves onto a child, so the content and the handle count
// as inside.
void AnnotationMovablePanel::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    emit hoverChanged(true);
}

void AnnotationMovablePanel::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    emit hoverChanged(false);
}

} // namespace tavrinox
