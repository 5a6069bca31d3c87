#pragma once

// Hosts a pinned panel's content and moves the panel. A left press in the control strip at the
// top-left corner reaches the controls; anywhere else it starts a drag that moves the panel from
// where it was at the press, kept reachable on screen. A press on the image's border starts
// the window manager's resize instead. Right clicks go to the content's context menu.

#include <QPointF>
#include <QRect>
#include <QWidget>

#include <optional>

namespace tavrinox {

class PinnedOverlayView;

class PinnedOverlayHostingView : public QWidget {
    Q_OBJECT
public:
    explicit PinnedOverlayHostingView(PinnedOverlayView* rootView, QWidget* parent = nullptr);

    PinnedOverlayView* rootView() const { return rootView_; }
    bool isDragging() const { return dragStartLocation_.has_value() && dragStartFrame_.has_value(); }

    // Width of the band along the image's border where a press resizes instead of moving.
    static constexpr int kResizeBand = 5;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool handlePress(QMouseEvent* event);
    bool handleMove(QMouseEvent* event);
    bool handleRelease(QMouseEvent* event);

    PinnedOverlayView* rootView_;
    std::optional<QPointF> dragStartLocation_;
    std::optional<QRect> dragStartFrame_;
};

// The area a panel is kept reachable in, from the toolkit's screens.
QRect pinnedPanelKeepVisibleArea(const QWidget& window, const QRect& fallback);

} // namespace tavrinox
