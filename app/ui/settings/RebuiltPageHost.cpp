/*
 * Swaps a whole page for a newly built one while carrying over scroll position, keyboard focus and
 * text cursor. scheduleRebuild() only sets a flag and a zero timer; rebuild() does the work and
 * clears the flag, so a direct call also settles a pending request.
 */
#include "app/ui/settings/RebuiltPageHost.h"

#include <QAbstractSlider>
#include <QLineEdit>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "app/ui/components/DesignedPage.h"

namespace tavrinox {

RebuiltPageHost::RebuiltPageHost(std::function<DesignedPage*()> build, QWidget* parent)
    : QWidget(parent), build_(std::move(build))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void RebuiltPageHost::scheduleRebuild()
{
    if (scheduled_) {
        return;
    }
    scheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        // The flag is already down if rebuild() ran directly in the meantime, and the page is not
        // built twice.
        if (scheduled_) {
            rebuild();
        }
    });
}

void RebuiltPageHost::rebuild()
{
    // Cleared before build_() runs, so a request made during building schedules another rebuild.
    scheduled_ = false;
    int scroll = 0;
    QString focusName;
    int cursor = -1;
    if (page_) {
        scroll = page_->verticalScrollBar()->value();
        // focusWidget() also reports a child that would get focus later, hence the hasFocus()
        // check.
        if (QWidget* focused = page_->focusWidget(); focused && focused->hasFocus() && !focused->objectName().isEmpty()) {
            focusName = focused->objectName();
            if (auto* edit = qobject_cast<QLineEdit*>(focused)) {
                cursor = edit->cursorPosition();
            }
        }
        layout()->removeWidget(page_);
        page_->hide();
        // Deferred, because the call may come from a signal of a control inside this page.
        page_->deleteLater();
    }
    page_ = build_();
    layout()->addWidget(page_);
    if (scroll > 0) {
        // The scroll range is known only once the new page is laid out.
        layout()->activate();
        page_->verticalScrollBar()->setValue(scroll);
        QTimer::singleShot(0, page_, [page = page_, scroll] { page->verticalScrollBar()->setValue(scroll); });
    }
    if (!focusName.isEmpty()) {
        if (auto* target = page_->findChild<QWidget*>(focusName)) {
            target->setFocus(Qt::OtherFocusReason);
            if (auto* edit = qobject_cast<QLineEdit*>(target); edit && cursor >= 0) {
                edit->setCursorPosition(cursor);
            }
        }
    }
}

} // namespace tavrinox
