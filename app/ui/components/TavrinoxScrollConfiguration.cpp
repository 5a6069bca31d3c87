/*
 * A zero-size helper widget strips the scroll bars, frame and background fill from the nearest
 * scroll area above it. Its own show, move and layout events lead to scheduleConfiguration, which
 * queues three timers unless a series is already running. Each timer calls configureScrollView,
 * and the last one allows a new series.
 */
#include "app/ui/components/TavrinoxScrollConfiguration.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QFrame>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

namespace tavrinox {

TavrinoxScrollConfigurationView::TavrinoxScrollConfigurationView(QWidget* parent) : QWidget(parent)
{
    setFixedSize(0, 0);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(QString());
}

bool TavrinoxScrollConfigurationView::event(QEvent* event)
{
    // The base class handles the event first and its result is returned unchanged; the switch only
    // observes.
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::ParentChange:
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::LayoutRequest:
        scheduleConfiguration();
        break;
    default:
        break;
    }
    return handled;
}

void TavrinoxScrollConfigurationView::scheduleConfiguration()
{
    // A request during a running series is dropped, not queued: one that comes at 100 ms is still
    // covered by the pass at 250 ms.
    if (configurationScheduled_) {
        return;
    }
    configurationScheduled_ = true;
    // The passes skip a view that is gone instead of keeping it alive.
    QPointer<TavrinoxScrollConfigurationView> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self) {
            self->configureScrollView();
        }
    });
    QTimer::singleShot(80, this, [self] {
        if (self) {
            self->configureScrollView();
        }
    });
    QTimer::singleShot(250, this, [self] {
        if (self) {
            self->configureScrollView();
            // The flag falls after the last pass, so events raised directly by that pass do not
            // start another series.
            self->configurationScheduled_ = false;
        }
    });
}

QAbstractScrollArea* TavrinoxScrollConfigurationView::findScrollArea(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) {
            return area;
        }
    }
    return nullptr;
}

void TavrinoxScrollConfigurationView::configureScrollView()
{
    ++passCount_;
    // The area is looked up anew on each pass, since the view may have changed parents in between.
    // A pass that finds none still counts.
    QAbstractScrollArea* area = findScrollArea(parentWidget());
    if (!area) {
        return;
    }
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (QScrollBar* bar = area->verticalScrollBar()) {
        bar->hide();
    }
    if (QScrollBar* bar = area->horizontalScrollBar()) {
        bar->hide();
    }
    area->setFrameShape(QFrame::NoFrame);
    area->setAutoFillBackground(false);
    area->viewport()->setAutoFillBackground(false);
    // QScrollArea::setWidget fills the content with the palette's window colour; the designed
    // surface behind it paints its own.
    if (auto* scroll = qobject_cast<QScrollArea*>(area); scroll && scroll->widget()) {
        scroll->widget()->setAutoFillBackground(false);
    }
    area->setContentsMargins(0, 0, 0, 0);
}

TavrinoxScrollConfigurationView* attachTavrinoxScrollConfiguration(QWidget* content)
{
    auto* view = new TavrinoxScrollConfigurationView(content);
    view->lower();
    // A child added to an already visible parent starts hidden, so it needs this call; its Show
    // event then asks for the first passes.
    view->show();
    return view;
}

} // namespace tavrinox
