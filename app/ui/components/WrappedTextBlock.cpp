/*
 * Stacks widgets in a column and holds the block's minimum height at what they need for its
 * present width. A resize first gives each wrapping child the height of its lines, then sums the
 * column and tells the parent layout if the total changed. The sum can also be asked for a width
 * the block does not have.
 */
#include "app/ui/components/WrappedTextBlock.h"

#include <QResizeEvent>
#include <QVBoxLayout>

namespace tavrinox {

WrappedTextBlock::WrappedTextBlock(int spacing, QWidget* parent) : QWidget(parent), layout_(new QVBoxLayout(this))
{
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(spacing);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void WrappedTextBlock::addWidget(QWidget* widget, Qt::Alignment alignment) { layout_->addWidget(widget, 0, alignment); }

int WrappedTextBlock::neededHeight(int width) const
{
    int height = 0;
    int shown = 0;
    for (int i = 0; i < layout_->count(); ++i) {
        QWidget* widget = layout_->itemAt(i)->widget();
        // Hidden widgets add neither height nor a gap.
        if (!widget || widget->isHidden()) {
            continue;
        }
        height += widget->hasHeightForWidth() ? widget->heightForWidth(width) : widget->sizeHint().height();
        ++shown;
    }
    // Gaps lie only between shown widgets: three of 20 with a spacing of 3 need 60 + 2 × 3 = 66,
    // and an empty block needs 0.
    return height + std::max(0, shown - 1) * layout_->spacing();
}

QSize WrappedTextBlock::sizeHint() const
{
    const QSize hint = QWidget::sizeHint();
    // Carries the height kept for the current width into the hint, for parents that read hints
    // alone.
    return {hint.width(), std::max(hint.height(), minimumHeight())};
}

void WrappedTextBlock::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Each wrapped text keeps the height of its lines at this width.
    for (int i = 0; i < layout_->count(); ++i) {
        QWidget* widget = layout_->itemAt(i)->widget();
        if (widget && widget->hasHeightForWidth()) {
            const int lines = widget->heightForWidth(event->size().width());
            if (widget->minimumHeight() != lines) {
                widget->setMinimumHeight(lines);
            }
        }
    }
    const int needed = neededHeight(event->size().width());
    if (minimumHeight() != needed) {
        setMinimumHeight(needed);
        updateGeometry();
    }
}

} // namespace tavrinox
