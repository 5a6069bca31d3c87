#pragma once

#include <QObject>
#include <QPointer>

#include <array>
#include <optional>

#include "app/annotation/AnnotationEditorModel.h"
#include "app/annotation/AnnotationEditorPanelFactories.h"
#include "app/annotation/AnnotationMovablePanel.h"

namespace tavrinox {

class AnnotationActionPalette;
class AnnotationFullDisplaySidebar;

// Builds the primary editor window's floating panels as child widgets of that window and keeps
// them placed: beside the selection by their sizes, moved by the user where the editor allows
// it, or, for a whole-display capture, the one draggable sidebar. Panels another part builds come
// from the factories; a missing one is left out. Everything in view points of the window.
class AnnotationPanelHost : public QObject {
    Q_OBJECT
public:
    AnnotationPanelHost(AnnotationEditorModel& model, QWidget* container, const AnnotationEditorPanelFactories& factories);
    ~AnnotationPanelHost() override;

    // The placed panel of a kind; none when that panel does not exist in this editor.
    AnnotationMovablePanel* panel(AnnotationOverlayPanelKind kind) const;
    AnnotationActionPalette* actionPalette() const;
    AnnotationFullDisplaySidebar* sidebar() const;

    std::optional<Point> panelCenter(AnnotationOverlayPanelKind kind) const { return centers_[index(kind)]; }
    std::optional<AnnotationOverlayPanelKind> hoveredPanelKind() const { return hovered_; }
    std::optional<AnnotationOverlayPanelKind> activePanelDragKind() const { return activeDrag_; }
    std::optional<Point> fullDisplaySidebarCenter() const { return sidebarCenter_; }

    // The style panel's height for the model's current mode and tool.
    double sidePanelHeight() const;
    void layOut();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static std::size_t index(AnnotationOverlayPanelKind kind) { return std::size_t(kind); }
    AnnotationMovablePanel* makePanel(AnnotationOverlayPanelKind kind, QWidget* content);
    void updatePanelHover(bool inside, AnnotationOverlayPanelKind kind);
    void updatePanelDrag(QPointF translation, AnnotationOverlayPanelKind kind);
    void endPanelDrag(AnnotationOverlayPanelKind kind);
    // Places a panel as though `size`; shown `shownHeight` tall from that frame's top edge.
    void placePanel(AnnotationOverlayPanelKind kind, bool visible, Size size, Point defaultCenter,
                    std::optional<double> shownHeight = std::nullopt);
    void placeSidebar();
    Rect container() const;

    AnnotationEditorModel& model_;
    QPointer<QWidget> container_;
    std::array<QPointer<AnnotationMovablePanel>, 3> panels_;
    QPointer<AnnotationFullDisplaySidebar> sidebar_;
    std::array<std::optional<Point>, 3> centers_;
    std::array<std::optional<Point>, 3> dragStartCenters_;
    std::array<std::optional<Point>, 3> contentCenters_;  // as last placed
    std::array<Size, 3> placedSizes_{};  // the sizes the panels are placed by
    std::optional<AnnotationOverlayPanelKind> hovered_;
    std::optional<AnnotationOverlayPanelKind> activeDrag_;
    std::optional<Point> sidebarCenter_;
    std::optional<Point> sidebarDragStartCenter_;
};

} // namespace tavrinox
