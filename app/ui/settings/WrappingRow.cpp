/*
 * Flows child widgets into lines. arrange() both measures and places, so the height reported for a
 * width matches what resizeEvent() then lays out at that width.
 */
#include "app/ui/settings/WrappingRow.h"

#include <QResizeEvent>

namespace tavrinox {

WrappingRow::WrappingRow(int horizontalSpacing, int verticalSpacing, QWidget* parent)
    : QWidget(parent), horizontalSpacing_(horizontalSpacing), verticalSpacing_(verticalSpacing)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void WrappingRow::addItem(QWidget* item)
{
    item->setParent(this);
    items_.append(item);
    updateGeometry();
}

// With spacings 8 and 6, items 50, 40 and 30 wide and 20 high, and width 100, the second ends at
// 98 and fits; the third would end at 136, so it starts a line at y = 26 and the result is 46.
int WrappingRow::arrange(int width, bool apply) const
{
    int x = 0;
    int y = 0;
    int lineHeight = 0;
    for (QWidget* item : items_) {
        if (item->isHidden()) {
            continue;
        }
        const QSize size = item->sizeHint();
        // The x > 0 test keeps an item wider than the row from leaving an empty line above itself;
        // it is narrowed to the row's width below.
        if (x > 0 && x + size.width() > width) {
            x = 0;
            y += lineHeight + verticalSpacing_;
            lineHeight = 0;
        }
        if (apply) {
            item->setGeometry(x, y, std::min(size.width(), std::max(width, 1)), size.height());
        }
        x += size.width() + horizontalSpacing_;
        lineHeight = std::max(lineHeight, size.height());
    }
    return y + lineHeight;
}

int WrappingRow::heightForWidth(int width) const { return arrange(width, false); }

QSize WrappingRow::sizeHint() const
{
    int width = 0;
    for (QWidget* item : items_) {
        width += item->sizeHint().width() + (width > 0 ? horizontalSpacing_ : 0);
    }
    return {width, arrange(width, false)};
}

QSize WrappingRow::minimumSizeHint() const
{
    int widest = 0;
    for (QWidget* item : items_) {
        widest = std::max(widest, item->sizeHint().width());
    }
    return {widest, arrange(widest, false)};
}

void WrappingRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange(event->size().width(), true);
}

} // namespace tavrinox
