/*
 * Builds and paints a vertical panel with a header, scrolling tools and a row of actions, and
 * reports mouse drags on it through signals. The constructor lays out the column, then installs
 * the sidebar as event filter on itself and the widgets inside it. A left press stores its global
 * position, moves beyond a minimum distance emit the offset from there, and the release clears the
 * stored press and emits the end of the drag. Nothing here moves the sidebar; that is left to
 * whoever receives the signals.
 */
#include "app/annotation/AnnotationFullDisplaySidebar.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QChildEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cmath>

#include "app/annotation/AnnotationActionPalette.h"
#include "app/annotation/AnnotationPanelChrome.h"
#include "app/foundation/design/PaletteRoleBinding.h"
#include "app/foundation/design/SymbolIcon.h"
#include "app/foundation/design/TavrinoxBorder.h"
#include "app/foundation/design/TavrinoxColor.h"
#include "core/layout/AnnotationPanelPlacement.h"

namespace tavrinox {

namespace {

constexpr int kPadding = 10;

// The header's two symbols: the sidebar mark on the left, the grip on the right.
class SidebarHeader : public QWidget {
public:
    explicit SidebarHeader(QWidget* parent) : QWidget(parent) { setFixedHeight(18); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, true);
        const qreal side = SymbolIcon::side(13);
        const qreal y = (height() - side) / 2;
        SymbolIcon::paint(painter, QStringLiteral("sidebar.left"), QRectF(0, y, side, side), 13, QFont::DemiBold,
                          TavrinoxColor::textSecondary().resolve(this));
        SymbolIcon::paint(painter, QStringLiteral("line.3.horizontal"), QRectF(width() - side, y, side, side), 13,
                          QFont::DemiBold, TavrinoxColor::textTertiary().resolve(this));
    }
};

// A plain QFrame line is drawn in the WindowText colour, so binding that palette role colours the
// divider.
QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setFixedHeight(1);
    bindPaletteRole(line, QPalette::WindowText, TavrinoxColor::cardBorder());
    return line;
}

// Drags that start on these belong to them (a slider's knob, a text selection).
bool keepsItsDrags(const QObject* object)
{
    // The press often lands on an inner widget, such as a text edit's viewport, so the ancestors
    // are checked as well.
    for (const QObject* o = object; o; o = o->parent()) {
        if (qobject_cast<const QAbstractSlider*>(o) || qobject_cast<const QLineEdit*>(o) ||
            qobject_cast<const QTextEdit*>(o) || qobject_cast<const QPlainTextEdit*>(o)) {
            return true;
        }
    }
    return false;
}

} // namespace

AnnotationFullDisplaySidebar::AnnotationFullDisplaySidebar(AnnotationEditorModel& model, QWidget* tools,
                                                           QWidget* parent)
    : QWidget(parent), tools_(tools)
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(10);
    column->addWidget(new SidebarHeader(this));
    column->addWidget(divider(this));

    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setWidgetResizable(true);
    // The sidebar's own background shows through; no style sheet, which would restyle the tools.
    scroll_->viewport()->setAutoFillBackground(false);
    // Created without a parent because setWidget below hands it to the scroll area, which then
    // owns it.
    auto* holder = new QWidget();
    auto* toolsColumn = new QVBoxLayout(holder);
    toolsColumn->setContentsMargins(0, 2, 0, 2);
    toolsColumn->setSpacing(10);
    // The tools may be null; the column then holds just the stretch, and the rest of the layout is
    // unchanged.
    if (tools) {
        toolsColumn->addWidget(tools);
    }
    toolsColumn->addStretch(1);
    scroll_->setWidget(holder);
    holder->setAutoFillBackground(false);  // setWidget turned it on
    // The stretch factor gives the tools all the height left over. The other rows take 18 + 1 + 1
    // + 40, the four gaps 40 and the margins 20, so a sidebar 600 high leaves 480 here.
    column->addWidget(scroll_, 1);

    column->addWidget(divider(this));
    actions_ = new AnnotationActionPalette(model, AnnotationActionPalette::Form::sidebarRow, this);
    actions_->setFixedHeight(40);
    column->addWidget(actions_);
    // Runs last so that it reaches the viewport, the holder and the tools, which are not direct
    // children. Widgets already watched through childEvent are not filtered twice, since Qt keeps
    // one registration per filter object.
    watch(this);
}

void AnnotationFullDisplaySidebar::watch(QObject* object)
{
    object->installEventFilter(this);
    for (QObject* child : object->children()) {
        if (child->isWidgetType()) {
            watch(child);
        }
    }
}

void AnnotationFullDisplaySidebar::childEvent(QChildEvent* event)
{
    QWidget::childEvent(event);
    if (event->added() && event->child()->isWidgetType()) {
        watch(event->child());
    }
}

bool AnnotationFullDisplaySidebar::eventFilter(QObject* watched, QEvent* event)
{
    // Watches presses on the sidebar and everything in it without taking them, so the controls
    // keep working and a long enough move drags the whole sidebar.
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && !keepsItsDrags(watched)) {
            pressGlobal_ = mouse->globalPosition();
            dragging_ = false;
        }
        break;
    }
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (!pressGlobal_ || !(mouse->buttons() & Qt::LeftButton)) {
            break;
        }
        // Measured in global coordinates from the press, so the sidebar moving under the pointer
        // does not alter it. It is the total, not the step since the last move: a press at (100,
        // 100) and a pointer now at (130, 140) give (30, 40), a distance of 50.
        const QPointF translation = mouse->globalPosition() - *pressGlobal_;
        if (!dragging_ &&
            std::hypot(translation.x(), translation.y()) < AnnotationPanelPlacement::sidebarDragMinimumDistance) {
            break;
        }
        if (!dragging_) {
            dragging_ = true;
            // A button pressed where the drag began lets go without a click.
            if (auto* button = qobject_cast<QAbstractButton*>(watched)) {
                button->setDown(false);
            }
        }
        emit dragChanged(translation);
        if (auto* button = qobject_cast<QAbstractButton*>(watched)) {
            button->setDown(false);
            // Swallowed because the button's own move handling would press it down again while the
            // pointer is over it.
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        if (!pressGlobal_) {
            break;
        }
        // Cleared on the first delivery, so a release that passes on to a parent widget stops at
        // the check above and dragEnded is emitted once per drag.
        pressGlobal_.reset();
        if (std::exchange(dragging_, false)) {
            emit dragEnded();
            if (qobject_cast<QAbstractButton*>(watched)) {
                return true;  // the drag, not a click
            }
        }
        break;
    }
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

void AnnotationFullDisplaySidebar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    AnnotationPanelChrome::paint(painter, rect(), this);
}

} // namespace tavrinox
