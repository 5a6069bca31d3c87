#pragma once

// The content of one selection overlay panel: the screen's frozen image, and over it the veil,
// the selection and the instruction. Turns the mouse and Escape into the controller's
// callbacks. View coordinates: origin at the panel's top-left, y down. GUI thread only.

#include "app/capture/DevicePixels.h"
#include "app/capture/selection/OverlayPanelGeometry.h"
#include "app/capture/selection/ScreenshotOverlayMode.h"
#include "app/capture/selection/ScreenshotSelectionLayers.h"
#include "app/capture/selection/WindowSystemBackdropPresenter.h"
#include "app/foundation/localization/AppStrings.h"
#include "core/capture/WindowCandidate.h"

#include <QImage>
#include <QList>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

namespace tavrinox {

class ScreenshotOverlayView;

// The screen's frozen image, stretched over the whole view; never takes the mouse.
class ScreenshotBackdropView : public QWidget {
    Q_OBJECT
public:
    explicit ScreenshotBackdropView(QWidget* parent = nullptr);
    const QImage& image() const { return image_; }
    void setImage(const QImage& image);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
};

// Paints the selection layers over the backdrop; never takes the mouse.
class ScreenshotSelectionCanvas : public QWidget {
    Q_OBJECT
public:
    using Update = std::function<void(ScreenshotSelectionLayers&, qreal scale)>;

    explicit ScreenshotSelectionCanvas(Update update, QWidget* parent = nullptr);
    const ScreenshotSelectionLayers& drawingLayers() const { return drawingLayers_; }
    // Recomputes the layers and repaints what changed.
    void redraw();

    // From now on the layers are shown through the window system's backdrop instead of being
    // painted by the toolkit, from the panel's first exposure on.
    void presentThrough(std::weak_ptr<OverlayBackdrop> backdrop);
    bool presentsThroughBackdrop() const { return presenter_.has_value(); }
    // The window system has filled `area` (view coordinates) with the backdrop.
    void exposed(const QRegion& area);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    Update update_;
    ScreenshotSelectionLayers drawingLayers_;
    bool everPainted_ = false;
    std::optional<WindowSystemBackdropPresenter> presenter_;
};

class ScreenshotOverlayView : public QWidget {
    Q_OBJECT
public:
    // A dragged region is a rectangle of desktop pixels (the X root's), which a drag across
    // screens of different scales spans as the pointer does; each screen shows its own part.
    struct Callbacks {
        std::function<void(const QRect& pixels, ScreenshotOverlayView& view)> onRegionSelected;
        std::function<void(const WindowCandidate&)> onWindowSelected;
        std::function<void(const std::optional<WindowCandidate>&)> onWindowHover;
        std::function<void()> onCancel;
        // The rectangle being dragged. When set, the receiver decides what every panel shows of
        // it (setDragSelection), this one included.
        std::function<void(const std::optional<QRect>& pixels, ScreenshotOverlayView& view)> onRegionDragged;
    };

    ScreenshotOverlayView(ScreenshotOverlayMode mode, std::optional<std::uint32_t> displayID, AppStrings strings,
                          QList<WindowCandidate> candidates, ScreenshotOverlayPresentation presentation,
                          Callbacks callbacks, OverlayPanelGeometry geometry, QWidget* parent = nullptr);

    ScreenshotOverlayMode mode() const { return mode_; }
    std::optional<std::uint32_t> displayID() const { return displayID_; }
    const QList<WindowCandidate>& candidates() const { return candidates_; }
    ScreenshotOverlayPresentation presentation() const { return presentation_; }
    const OverlayPanelGeometry& panelGeometry() const { return geometry_; }
    const Callbacks& callbacks() const { return callbacks_; }

    // The desktop pixels pressed and now under the pointer.
    const std::optional<QPoint>& dragStart() const { return dragStart_; }
    const std::optional<QPoint>& dragCurrent() const { return dragCurrent_; }
    void clearDragPoints();

    // The screen the view shows, as the toolkit lays it out.
    ScreenAtScale screenAtScale() const;
    // Desktop pixels in this view's coordinates, extended outward to whole points.
    Rect viewRectOf(const QRect& pixels) const;

    const std::optional<Rect>& frozenSelection() const { return frozenSelection_; }
    void setFrozenSelection(std::optional<Rect> rect) { frozenSelection_ = rect; }

    // What this panel shows of the region being dragged, as the controller decides it (view
    // coordinates); none for nothing.
    const std::optional<Rect>& dragSelection() const { return dragSelection_; }
    void setDragSelection(std::optional<Rect> rect);

    const QImage& snapshot() const { return snapshot_; }
    void setSnapshot(const QImage& image);

    const std::optional<WindowCandidate>& hoveredWindow() const { return hoveredWindow_; }
    void setHoveredWindow(const std::optional<WindowCandidate>& window);

    // What the canvas outlines now, in view coordinates.
    std::optional<Rect> currentSelectionRect() const;
    QString instructionText() const;
    static QString instructionText(ScreenshotOverlayMode mode, AppLanguage language);

    ScreenshotBackdropView* backdropView() const { return backdropView_; }
    ScreenshotSelectionCanvas* selectionCanvas() const { return selectionCanvas_; }
    void redrawCanvas();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateLayers(ScreenshotSelectionLayers& layers, qreal scale) const;
    std::optional<QRect> dragRect() const;
    QPoint desktopPixelOf(const QMouseEvent* event) const;
    // Hands the drag to the controller, or shows it here when there is none.
    void reportDrag();
    bool hasPanel() const;

    ScreenshotOverlayMode mode_;
    std::optional<std::uint32_t> displayID_;
    AppStrings strings_;
    QList<WindowCandidate> candidates_;
    ScreenshotOverlayPresentation presentation_;
    Callbacks callbacks_;
    OverlayPanelGeometry geometry_;

    std::optional<QPoint> dragStart_;
    std::optional<QPoint> dragCurrent_;
    std::optional<Rect> frozenSelection_;
    std::optional<Rect> dragSelection_;
    QImage snapshot_;
    std::optional<WindowCandidate> hoveredWindow_;

    ScreenshotBackdropView* backdropView_ = nullptr;
    ScreenshotSelectionCanvas* selectionCanvas_ = nullptr;
};

} // namespace tavrinox
