/*
 * Swaps a page's content widget for a fresh one from build() while carrying over scroll position
 * and focus. Observed signals lead to scheduleRebuild, which queues at most one zero-delay timer
 * whose callback runs rebuildNow. Open menus and windows raise holds_; a request met during a hold
 * only sets pending_, and the release that brings the count back to zero schedules it again. A
 * direct call of rebuildNow passes by both the holds and the queue.
 */
#include "app/ui/components/ObservingPage.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "app/settings/AppSettings.h"
#include "app/ui/components/DesignedPage.h"

namespace tavrinox {
namespace {

// The content may itself be the scroll area; otherwise the first one found among its descendants
// counts, so with several areas only that one keeps its position.
QAbstractScrollArea* scrollAreaOf(QWidget* content)
{
    if (auto* area = qobject_cast<QAbstractScrollArea*>(content)) {
        return area;
    }
    return content ? content->findChild<QAbstractScrollArea*>() : nullptr;
}

// A control is found again in the new page by its object name, else by its kind and its
// accessible name.
QString focusKey(const QWidget* widget)
{
    if (!widget->objectName().isEmpty()) {
        return QStringLiteral("name|") + widget->objectName();
    }
    // An unnamed QLineEdit with the accessible name Width gives "QLineEdit|Width". A class without
    // Q_OBJECT reports the name of its nearest base that has it.
    return QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char('|') + widget->accessibleName();
}

} // namespace

ObservingPage::ObservingPage(AppSettings& settings, QWidget* parent)
    : QWidget(parent), settings_(settings), layout_(new QVBoxLayout(this))
{
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    // build() is pure virtual and cannot run from this constructor, so only the connection is made
    // and content_ stays null until the first rebuild.
    rebuildOn(&settings_, &AppSettings::languageChanged);
}

ObservingPage::~ObservingPage() = default;

AppStrings ObservingPage::strings() const { return AppStrings{settings_.language()}; }

DesignedPage* ObservingPage::page() const { return dynamic_cast<DesignedPage*>(content_); }

void ObservingPage::scheduleRebuild()
{
    if (holds_ > 0) {
        pending_ = true;
        return;
    }
    if (scheduled_) {
        return;
    }
    scheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        scheduled_ = false;
        // A hold may have begun after the timer was queued, so the count is checked again before
        // any widget is replaced.
        if (holds_ > 0) {
            pending_ = true;
            return;
        }
        rebuildNow();
    });
}

void ObservingPage::release()
{
    if (--holds_ == 0 && pending_) {
        pending_ = false;
        scheduleRebuild();
    }
}

std::function<void(QMenu&)> ObservingPage::guardedMenu(std::function<void(QMenu&)> fill)
{
    QPointer<ObservingPage> self(this);
    return [self, fill = std::move(fill)](QMenu& menu) {
        if (fill) {
            fill(menu);
        }
        if (!self) {
            return;
        }
        // The menu lives on the stack of its button's click handler: it goes away only after
        // that handler is done with the button.
        ++self->holds_;
        QObject::connect(&menu, &QObject::destroyed, &self->holdContext_, [self] {
            if (self) {
                self->release();
            }
        });
    };
}

void ObservingPage::holdRebuildsWhileOpen(QWidget* window)
{
    ++holds_;
    connect(window, &QObject::destroyed, &holdContext_, [this] { release(); });
}

void ObservingPage::rebuildNow()
{
    int scrollValue = 0;
    QString focused;
    int cursor = -1;
    if (content_) {
        if (QAbstractScrollArea* area = scrollAreaOf(content_)) {
            scrollValue = area->verticalScrollBar()->value();
        }
        if (QWidget* focus = QApplication::focusWidget(); focus && content_->isAncestorOf(focus)) {
            focused = focusKey(focus);
            if (auto* edit = qobject_cast<QLineEdit*>(focus)) {
                cursor = edit->cursorPosition();
            }
        }
    }
    QWidget* next = build();
    if (content_) {
        layout_->removeWidget(content_);
        content_->hide();
        // Deferred deletion keeps the old widgets alive until control is back in the event loop,
        // so a handler of theirs that led here can still finish.
        content_->deleteLater();
    }
    content_ = next;
    layout_->addWidget(content_);
    ++rebuildCount_;
    if (isVisible()) {
        content_->show();
        // The scroll bar clamps setValue to its range, so the layouts must run first: 300 against
        // a maximum still at 0 would end as 0.
        layout_->activate();
        if (QAbstractScrollArea* area = scrollAreaOf(content_); area && scrollValue > 0) {
            if (QWidget* inner = area->findChild<QWidget*>(); inner && inner->layout()) {
                inner->layout()->activate();
            }
            area->verticalScrollBar()->setValue(scrollValue);
            if (area->verticalScrollBar()->value() != scrollValue) {
                // The new page's height is known only once its layout has run.
                QPointer<QAbstractScrollArea> later(area);
                QTimer::singleShot(0, area, [later, scrollValue] {
                    if (later) {
                        later->verticalScrollBar()->setValue(scrollValue);
                    }
                });
            }
        }
    }
    if (!focused.isEmpty()) {
        for (QWidget* widget : content_->findChildren<QWidget*>()) {
            // The first focusable widget with the same key gets the focus; controls with equal
            // keys are not told apart.
            if (widget->focusPolicy() != Qt::NoFocus && focusKey(widget) == focused) {
                widget->setFocus(Qt::OtherFocusReason);
                if (auto* edit = qobject_cast<QLineEdit*>(widget); edit && cursor >= 0) {
                    edit->setCursorPosition(cursor);
                }
                break;
            }
        }
    }
}

} // namespace tavrinox
