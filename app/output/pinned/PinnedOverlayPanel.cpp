/*
 * Runs a top-level panel whose geometry and closing are checked in its event handlers. Moves are
 * pulled back into reach, resizes are held to the aspect ratio, and adjusting_ keeps these
 * corrections from answering the events they cause themselves. A close is refused until
 * closingImmediately_ is set; a refused one queues the fade instead. The window hints are
 * optional: with a null hints_ the panel relies on its Qt window flags alone.
 */
#include "app/output/pinned/PinnedOverlayPanel.h"

#include "app/output/pinned/PinnedOverlayHostingView.h"
#include "app/output/pinned/PinnedOverlayView.h"
#include "core/layout/PinnedImageWindowLayout.h"
#include "core/layout/PinnedPanelGeometry.h"
#include "platform/FloatingWindowHints.h"

#include <QCloseEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tavrinox {

namespace {

Rect toRect(const QRect& r) { return Rect{double(r.x()), double(r.y()), double(r.width()), double(r.height())}; }

} // namespace

PinnedOverlayPanel::PinnedOverlayPanel(const QRect& contentRect, std::shared_ptr<FloatingWindowHints> hints)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::NoDropShadowWindowHint),
      hints_(std::move(hints))
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose, false);
    // A panel opened at a small capture's own size may stay that small.
    setMinimumSize(std::min(int(PinnedPanelMetrics::minimumContentSize.width), contentRect.width()),
                   std::min(int(PinnedPanelMetrics::minimumContentSize.height), contentRect.height()));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Set last, as a window cannot go below its minimum size: with the 120 by 80 limit, a capture
    // of 90 by 200 lowers the minimum to 90 by 80 and so keeps its width.
    setGeometry(contentRect);
}

PinnedOverlayPanel::~PinnedOverlayPanel() = default;

void PinnedOverlayPanel::orderFront()
{
    // winId() creates the native window if there is none yet, so the hints can be prepared before
    // the window is shown.
    if (hints_) {
        hints_->prepareFloating(winId());
    }
    show();
    raise();
    if (hints_) {
        hints_->requestFloating(winId());
        // Sent here as well, since setContentAspectRatio only stores the ratio while there is no
        // native window.
        hints_->setAspectRatio(winId(), aspect_, nativeAspectBase());
    }
}

void PinnedOverlayPanel::setContent(QWidget* content)
{
    if (content_) {
        layout()->removeWidget(content_);
        content_->hide();
        // Deleted later from the event loop, so content can be replaced from a handler of one of
        // its own signals.
        content_->deleteLater();
    }
    content_ = content;
    if (content_) {
        layout()->addWidget(content_);
    }
    applyWindowShape();
}

void PinnedOverlayPanel::setContentAspectRatio(QSize aspect)
{
    aspect_ = aspect.isEmpty() ? QSize() : aspect;
    // Asking for winId() any earlier would create the native window as a side effect.
    if (hints_ && testAttribute(Qt::WA_WState_Created)) {
        hints_->setAspectRatio(winId(), aspect_, nativeAspectBase());
    }
}

void PinnedOverlayPanel::beginAnimatedClose()
{
    if (animatingClose_) {
        return;
    }
    // Not reset afterwards: when several close events have queued this call, the later ones end at
    // the check above.
    animatingClose_ = true;
    dismissOverlayWindows({this}, true);
}

void PinnedOverlayPanel::closeEvent(QCloseEvent* event)
{
    if (!closingImmediately_) {
        event->ignore();
        // The closing step closes the window again, which cannot happen inside this close.
        QMetaObject::invokeMethod(this, &PinnedOverlayPanel::beginAnimatedClose, Qt::QueuedConnection);
        return;
    }
    emit closed();
    event->accept();
}

void PinnedOverlayPanel::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    keepReachable();
    if (hints_ && !aspect_.isEmpty() && testAttribute(Qt::WA_WState_Created)) {
        hints_->setAspectRatio(winId(), aspect_, nativeAspectBase());  // the toolkit rewrote the size hints
    }
}

void PinnedOverlayPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Comes before the early return because the mask has to follow each new size, including that
    // of our own correction.
    applyWindowShape();
    if (adjusting_ || aspect_.isEmpty() || !isVisible()) {
        return;
    }
    // Our own clamp for window managers that ignore the aspect hint.
    const QSize proposed = event->size();
    const Size kept = PinnedPanelGeometry::aspectConstrainedSize(
        Size{double(proposed.width()), double(proposed.height())},
        Size{double(event->oldSize().width()), double(event->oldSize().height())},
        Size{double(aspect_.width()), double(aspect_.height())},
        Size{double(minimumWidth()), double(minimumHeight())});
    const QSize target(int(std::lround(kept.width)), int(std::lround(kept.height)));
    // A difference of one pixel is accepted as rounding: with 300 by 201 proposed and 300 by 200
    // kept nothing happens, with 300 by 202 proposed the panel is resized.
    if (std::abs(target.width() - proposed.width()) > 1 || std::abs(target.height() - proposed.height()) > 1) {
        adjusting_ = true;
        resize(target);
        adjusting_ = false;
    }
    if (hints_ && testAttribute(Qt::WA_WState_Created)) {
        hints_->setAspectRatio(winId(), aspect_, nativeAspectBase());
    }
}

QSize PinnedOverlayPanel::nativeAspectBase() const
{
    const Size base = PinnedPanelGeometry::aspectBase();
    // A base 18 points wide becomes 27 pixels at scale 1.5.
    const qreal scale = devicePixelRatioF();
    return QSize(int(std::lround(base.width * scale)), int(std::lround(base.height * scale)));
}

void PinnedOverlayPanel::keepReachable()
{
    if (adjusting_ || !isVisible()) {
        return;
    }
    const QRect frame = geometry();
    const QRect area = pinnedPanelKeepVisibleArea(*this, frame);
    const Rect kept = PinnedImageWindowLayout::clampedFrame(toRect(frame), toRect(area),
                                                            PinnedPanelMetrics::minimumVisibleLength);
    const QPoint origin(int(std::lround(kept.origin.x)), int(std::lround(kept.origin.y)));
    // Only the position is corrected, and only when it differs; the move event this causes ends at
    // the adjusting_ check.
    if (origin != frame.topLeft()) {
        adjusting_ = true;
        move(origin);
        adjusting_ = false;
    }
}

void PinnedOverlayPanel::applyWindowShape()
{
    // Without a compositing manager transparent areas show black: cut the window to the image.
    if (!hints_ || hints_->translucencyComposited()) {
        clearMask();
        return;
    }
    auto* hosting = qobject_cast<PinnedOverlayHostingView*>(content_);
    if (!hosting) {
        clearMask();
        return;
    }
    const Rect f = PinnedPanelGeometry::imageFrame(
        Size{double(width()), double(height())},
        Size{double(hosting->rootView()->imageSize().width()), double(hosting->rootView()->imageSize().height())});
    // The origin is rounded down and the size up: 9.5 with a width of 100.2 becomes 9 and 101,
    // which covers the image's fractional edges.
    setMask(QRect(int(std::floor(f.origin.x)), int(std::floor(f.origin.y)), int(std::ceil(f.size.width)),
                  int(std::ceil(f.size.height))));
}

} // namespace tavrinox
