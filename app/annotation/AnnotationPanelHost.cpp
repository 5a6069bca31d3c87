/*
 * Builds the editor's panels and places them again whenever something that affects them changes. A
 * source named "fullDisplay" gets at most one sidebar; other sources get up to three movable
 * panels, whose state sits in arrays indexed by kind. Model changes, container resizes, hovers and
 * drags update that state and then run layOut, which hides everything or places each panel from
 * the selection, the container and any centre the user has dragged it to. Drags are measured from
 * a centre remembered at their first step.
 */
#include "app/annotation/AnnotationPanelHost.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QEvent>
#include <QGraphicsDropShadowEffect>

#include <cmath>

#include "app/annotation/AnnotationActionPalette.h"
#include "app/annotation/AnnotationFullDisplaySidebar.h"
#include "app/annotation/AnnotationPanelChrome.h"
#include "app/annotation/AnnotationPanelTexts.h"
#include "app/annotation/AnnotationSidePanelHeight.h"
#include "app/foundation/design/TavrinoxColor.h"
#include "core/layout/AnnotationPanelPlacement.h"

namespace tavrinox {

namespace {

using Kind = AnnotationOverlayPanelKind;
using Option = AnnotationOverlayPresentationOption;
using Placement = AnnotationPanelPlacement;

// Rounds outwards so nothing is cut off: x from 10.4 to 30.6 becomes 10 to 31.
QRect aligned(const Rect& r) { return QRectF(r.origin.x, r.origin.y, r.size.width, r.size.height).toAlignedRect(); }

// Gives null for an empty factory, and callers then leave that panel out.
QWidget* make(const AnnotationEditorPanelFactories::Factory& factory, AnnotationEditorModel& model, QWidget* parent)
{
    return factory ? factory(model, parent) : nullptr;
}

// The editor's keys belong to its canvas: clicking a panel's buttons or sliders must not move
// the focus there, or the arrow keys and Return would stop reaching the editor.
void keepFocusOffControls(QWidget* panel)
{
    // Reaches nested children too, but only those that exist now; a button added later keeps its
    // own focus policy.
    for (QWidget* child : panel->findChildren<QWidget*>()) {
        if (qobject_cast<QAbstractButton*>(child) || qobject_cast<QAbstractSlider*>(child)) {
            child->setFocusPolicy(Qt::NoFocus);
        }
    }
}

// Takes the blur as given, where AnnotationPanelChrome::addShadow uses its fixed radius doubled.
void addShadow(QWidget* widget, qreal blur, qreal dy)
{
    auto* shadow = new QGraphicsDropShadowEffect(widget);
    shadow->setBlurRadius(blur);
    shadow->setOffset(0, dy);
    shadow->setColor(TavrinoxColor::shadow().resolve(widget));
    widget->setGraphicsEffect(shadow);
}

} // namespace

AnnotationPanelHost::AnnotationPanelHost(AnnotationEditorModel& model, QWidget* container,
                                         const AnnotationEditorPanelFactories& factories)
    : QObject(container), model_(model), container_(container)
{
    const AnnotationEditorInputs& in = model_.inputs();
    const bool fullDisplay = in.sourceName == QLatin1String("fullDisplay");
    if (fullDisplay) {
        // The sidebar holds both tools and actions, so either option is enough to create it.
        if (in.presentation.testFlag(Option::toolPalette) || in.presentation.testFlag(Option::actionBar)) {
            sidebar_ = new AnnotationFullDisplaySidebar(model_, make(factories.toolPaletteSections, model_, nullptr),
                                                        container);
            keepFocusOffControls(sidebar_);
            AnnotationPanelChrome::addShadow(sidebar_);
            connect(sidebar_, &AnnotationFullDisplaySidebar::dragChanged, this, [this](QPointF translation) {
                const Rect c = this->container();
                // The tallest height, as in placeSidebar, so that dragging and placing mean the
                // same centre.
                const double h = Placement::fullDisplaySidebarHeight(annotationTallestSidePanelHeight, c.height());
                if (!sidebarDragStartCenter_) {
                    // Taken only at the first step of a drag; dragEnded clears it so the next drag
                    // starts from the new position.
                    sidebarDragStartCenter_ = Placement::fullDisplaySidebarCenter(sidebarCenter_, h, c);
                }
                sidebarCenter_ = Placement::draggedSidebarCenter(*sidebarDragStartCenter_,
                                                                 Point{translation.x(), translation.y()}, h, c);
                layOut();
            });
            connect(sidebar_, &AnnotationFullDisplaySidebar::dragEnded, this,
                    [this] { sidebarDragStartCenter_.reset(); });
        }
    } else {
        // The tools and recognition panels are built whenever their factory supplies one; layOut
        // checks the presentation options before showing them.
        if (QWidget* tools = make(factories.toolPalette, model_, nullptr)) {
            makePanel(Kind::tools, tools);
        }
        if (in.presentation.testFlag(Option::actionBar)) {
            auto* actions = new AnnotationActionPalette(model_, AnnotationActionPalette::Form::bar);
            addShadow(actions, 20, 5);
            makePanel(Kind::actions, actions);
        }
        if (QWidget* ocr = make(factories.textRecognitionPanel, model_, nullptr)) {
            AnnotationPanelChrome::addShadow(ocr);
            makePanel(Kind::ocr, ocr);
        }
    }
    container->installEventFilter(this);
    connect(&model_, &AnnotationEditorModel::changed, this, [this](AnnotationEditorChanges changes) {
        using C = AnnotationEditorChange;
        // Other changes, such as a draft stroke or the brush cursor, do not move panels and would
        // cost a layout at each pointer step.
        if (changes.testAnyFlags(C::selectionFrame | C::selection | C::controls | C::textRecognition)) {
            layOut();
        }
    });
    layOut();
}

AnnotationPanelHost::~AnnotationPanelHost()
{
    // The panels read the model, which goes right after the host.
    for (const QPointer<AnnotationMovablePanel>& p : panels_) {
        // The pointers are null if the container has already deleted its children, and deleting
        // null does nothing.
        delete p.data();
    }
    delete sidebar_.data();
}

AnnotationMovablePanel* AnnotationPanelHost::makePanel(Kind kind, QWidget* content)
{
    const AnnotationEditorInputs& in = model_.inputs();
    // The container becomes the panel's parent, so placements are in the container's coordinates.
    auto* panel = new AnnotationMovablePanel(kind, content, in.enablesPanelRepositioning, container_);
    keepFocusOffControls(panel);
    if (AnnotationPanelDragHandle* handle = panel->handle()) {
        const AppLanguage language = in.strings.language;
        handle->setToolTip(AnnotationPanelTexts::dragHandleTooltip(language));
        handle->setAccessibleName(AnnotationPanelTexts::dragHandleAccessibilityLabel(language));
        connect(handle, &AnnotationPanelDragHandle::dragChanged, this,
                [this, kind](QPointF translation) { updatePanelDrag(translation, kind); });
        connect(handle, &AnnotationPanelDragHandle::dragEnded, this, [this, kind] { endPanelDrag(kind); });
    }
    connect(panel, &AnnotationMovablePanel::hoverChanged, this,
            [this, kind](bool inside) { updatePanelHover(inside, kind); });
    // The kind's numeric value is the slot in every per-kind array, so it must stay within 0 to 2.
    panels_[index(kind)] = panel;
    return panel;
}

AnnotationMovablePanel* AnnotationPanelHost::panel(Kind kind) const { return panels_[index(kind)]; }

AnnotationFullDisplaySidebar* AnnotationPanelHost::sidebar() const { return sidebar_; }

AnnotationActionPalette* AnnotationPanelHost::actionPalette() const
{
    // In sidebar mode no actions panel exists, so the palette comes from the sidebar.
    if (sidebar_) {
        return sidebar_->actions();
    }
    AnnotationMovablePanel* actions = panel(Kind::actions);
    return actions ? qobject_cast<AnnotationActionPalette*>(actions->content()) : nullptr;
}

double AnnotationPanelHost::sidePanelHeight() const
{
    return annotationSidePanelHeight(model_.interactionMode(), model_.inputs().isSelectionEditable,
                                     model_.selectedTool(), model_.selectedMosaicMode());
}

Rect AnnotationPanelHost::container() const
{
    // The origin is 0, 0 because children are placed relative to the container, wherever its
    // window stands on the desktop.
    return container_ ? Rect(0, 0, container_->width(), container_->height()) : Rect();
}

bool AnnotationPanelHost::eventFilter(QObject* watched, QEvent* event)
{
    // Only watches: the resize still reaches the container.
    if (watched == container_ && event->type() == QEvent::Resize) {
        layOut();
    }
    return QObject::eventFilter(watched, event);
}

void AnnotationPanelHost::layOut()
{
    // Without a selection the panels are hidden but their dragged centres stay, so they come back
    // where the user left them.
    const std::optional<Rect> selection = model_.localSelection();
    if (!container_ || !selection) {
        // A screen the selection does not touch shows no panels.
        for (const QPointer<AnnotationMovablePanel>& p : panels_) {
            if (p) {
                p->hide();
            }
        }
        if (sidebar_) {
            sidebar_->hide();
        }
        return;
    }
    if (sidebar_) {
        placeSidebar();
        return;
    }
    const AnnotationEditorInputs& in = model_.inputs();
    const Rect c = container();
    const std::optional<Rect>& adjustmentStart = model_.selectionAdjustmentStartRect();
    const bool ocrVisible = model_.isOCRPanelVisible();
    const double tallest = annotationTallestSidePanelHeight;

    // The tools give way while the recognition panel is visible, so the two never show together.
    // They are placed by their tallest height and shown at the current one, so switching tools
    // leaves the top edge where it was.
    placePanel(Kind::tools, in.presentation.testFlag(Option::toolPalette) && !ocrVisible,
               Size{Placement::toolPaletteWidth, tallest},
               Placement::toolPaletteCenter(*selection, tallest, c, adjustmentStart,
                                            in.presentation.testFlag(Option::actionBar)),
               sidePanelHeight());
    placePanel(Kind::actions, in.presentation.testFlag(Option::actionBar), Placement::actionBarSize(c.width()),
               Placement::actionBarCenter(*selection, c, adjustmentStart));
    placePanel(Kind::ocr, in.presentation.testFlag(Option::textRecognitionPanel) && ocrVisible,
               Placement::textRecognitionPanelSize, Placement::textRecognitionPanelCenter(*selection, c));
}

void AnnotationPanelHost::placePanel(Kind kind, bool visible, Size size, Point defaultCenter,
                                     std::optional<double> shownHeight)
{
    AnnotationMovablePanel* p = panels_[index(kind)];
    if (!p) {
        return;
    }
    if (!visible) {
        p->hide();
        return;
    }
    const AnnotationEditorInputs& in = model_.inputs();
    Placement::Placed placed = Placement::repositionablePanel(size, defaultCenter, centers_[index(kind)], container(),
                                                              in.enablesPanelRepositioning);
    // Recorded before the height is cut, because drags and placement both work with the full size.
    // Taking the centre after the cut would make the panel jump when a drag starts.
    contentCenters_[index(kind)] = placed.contentCenter();
    placedSizes_[index(kind)] = size;
    if (shownHeight) {
        // Height comes off the bottom only: a panel placed 500 tall and shown 320 tall loses 180
        // there and keeps its top. The stack and the content lose the same amount, so they still
        // fit together.
        const double cut = size.height - *shownHeight;
        placed.content.size.height -= cut;
        placed.stack.size.height -= cut;
    }
    p->place(aligned(placed.stack), aligned(placed.content));
    // The handle also stays during a drag, when the pointer may be outside the panel.
    p->setHandleVisible(in.showsPanelDragHandles && (hovered_ == kind || activeDrag_ == kind));
    if (!p->isVisible()) {
        p->show();
    }
    // Panels are raised in the order layOut places them, so where they overlap the recognition
    // panel ends above the actions, and the actions above the tools.
    p->raise();
}

void AnnotationPanelHost::placeSidebar()
{
    const Rect c = container();
    // Placed by its tallest, like the tool palette: its top, with the tools, stays put.
    const double tallest = Placement::fullDisplaySidebarHeight(annotationTallestSidePanelHeight, c.height());
    // The height for the current tool, used only for the visible size.
    const double h = Placement::fullDisplaySidebarHeight(sidePanelHeight(), c.height());
    const Point centre = Placement::fullDisplaySidebarCenter(sidebarCenter_, tallest, c);
    if (!sidebarCenter_) {
        sidebarCenter_ = centre;  // its first showing fixes where it starts
    }
    // The top comes from the tallest height: with a centre at y 400 and a tallest height of 600 it
    // is at 100, and a sidebar 450 tall then ends at 550.
    sidebar_->setGeometry(aligned(Rect(centre.x - Placement::sidebarWidth / 2, centre.y - tallest / 2,
                                       Placement::sidebarWidth, h)));
    if (!sidebar_->isVisible()) {
        sidebar_->show();
    }
    sidebar_->raise();
}

void AnnotationPanelHost::updatePanelHover(bool inside, Kind kind)
{
    if (!model_.inputs().showsPanelDragHandles) {
        return;
    }
    if (inside) {
        hovered_ = kind;
    } else if (activeDrag_ == kind) {
        // Returning here leaves hovered_ as it was; endPanelDrag settles it.
        return;  // the pointer outran a dragged panel: its handle stays
    } else if (hovered_ == kind) {
        // Cleared only for the panel that holds the hover: if another panel was entered first,
        // this late leave must not take its handle away.
        hovered_.reset();
    }
    layOut();
}

void AnnotationPanelHost::updatePanelDrag(QPointF translation, Kind kind)
{
    activeDrag_ = kind;
    const std::size_t i = index(kind);
    if (!dragStartCenters_[i]) {
        // A panel that has not been placed yet has no centre to drag from.
        if (!contentCenters_[i]) {
            return;
        }
        // The translation counts from the start of the drag, so the starting centre must stay
        // fixed. layOut rewrites contentCenters_ at each step; adding to that would turn
        // translations of 5 and then 9 into a move of 14 instead of 9.
        dragStartCenters_[i] = contentCenters_[i];
    }
    centers_[i] = Placement::draggedPanelCenter(*dragStartCenters_[i], Point{translation.x(), translation.y()},
                                                placedSizes_[i], container());
    layOut();
}

void AnnotationPanelHost::endPanelDrag(Kind kind)
{
    // The dragged centre itself stays in centers_, so later layouts keep the panel there.
    dragStartCenters_[index(kind)].reset();
    activeDrag_.reset();
    // Leaves during the drag were ignored, so the panel counts as hovered and its handle stays
    // until the next leave.
    hovered_ = kind;
    layOut();
}

} // namespace tavrinox
