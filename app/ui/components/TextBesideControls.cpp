/*
 * Measures and places a badge, a text column and controls in one row, choosing from the width
 * alone whether the controls stand to the right of the texts or under them. Measuring and placing
 * go through the same routine, so the height told to a parent layout and the geometry given to the
 * parts rest on the same sums. On a resize or a layout request the row first renews its minimum
 * height, then places the parts, then reports where the controls went. That choice is not stored;
 * it is worked out again whenever it is asked for.
 */
#include "app/ui/components/TextBesideControls.h"

#include <QEvent>
#include <QResizeEvent>

#include "app/ui/components/WrappedTextBlock.h"

namespace tavrinox {

namespace {

// Unbroken lines: wider than any row.
constexpr int kUnbrokenWidth = 100000;

// A widget without height-for-width answers with the height of its hint, whatever `width` is.
int heightAt(const QWidget* widget, int width)
{
    // A text block's own height-for-width keeps the line heights of its last width.
    if (const auto* block = dynamic_cast<const WrappedTextBlock*>(widget)) {
        return block->neededHeight(width);
    }
    return widget->hasHeightForWidth() ? widget->heightForWidth(width) : widget->sizeHint().height();
}

// A part's own size: its hint, or its fixed size when it gives none (a badge).
QSize ownSize(const QWidget* widget)
{
    // A missing badge measures 0 × 0, so callers can take its size without a test of their own.
    if (!widget) {
        return {0, 0};
    }
    const QSize hint = widget->sizeHint();
    // The minimum size wins where the hint is smaller: a hint of 20 × 20 with a minimum of 44 × 28
    // gives 44 × 28.
    return (hint.isValid() ? hint : widget->minimumSize()).expandedTo(widget->minimumSize());
}

} // namespace

TextBesideControls::TextBesideControls(QWidget* leading, QWidget* texts, QWidget* trailing, Metrics metrics,
                                       QWidget* parent)
    : QWidget(parent), leading_(leading), texts_(texts), trailing_(trailing), metrics_(metrics)
{
    for (QWidget* part : {leading_, texts_, trailing_}) {
        if (part) {
            part->setParent(this);
        }
    }
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setMinimumHeight(metrics_.minimumHeight);
}

int TextBesideControls::besideTextWidth(int width) const
{
    // With no margins, a spacing of 14, a badge 40 wide and controls 100 wide, a row of 400 leaves
    // 400 - 114 - 54 = 232. In a narrow row the result can be negative.
    int used = metrics_.margins.left() + metrics_.margins.right() + ownSize(trailing_).width() + metrics_.spacing;
    if (leading_) {
        used += ownSize(leading_).width() + metrics_.spacing;
    }
    return width - used;
}

bool TextBesideControls::controlsBelow(int width) const
{
    const int textWidth = besideTextWidth(width);
    // Tested before any height is measured, so a column that is too narrow settles the matter
    // without asking the texts to wrap in it.
    if (textWidth < metrics_.minimumTextWidth) {
        return true;
    }
    // With a limit of 17, texts 34 high on unbroken lines may grow to 51 beside the controls; at
    // 52 the controls move down. A negative limit skips this test.
    return metrics_.maximumExtraHeight >= 0
           && heightAt(texts_, textWidth) > heightAt(texts_, kUnbrokenWidth) + metrics_.maximumExtraHeight;
}

// With `apply` false this is a pure measurement, which lets the size hints call it; with `apply`
// true it moves the child widgets but changes no member of the row.
int TextBesideControls::arrange(int width, bool apply) const
{
    const QMargins& m = metrics_.margins;
    const QSize lead = ownSize(leading_);
    const QSize trail = ownSize(trailing_);
    const int textLeft = m.left() + (leading_ ? lead.width() + metrics_.spacing : 0);
    const bool below = controlsBelow(width);
    // Under the texts the controls take no width, so the texts reach the right margin. The floor
    // of 1 keeps the width positive in a row narrower than its badge and margins.
    const int textWidth = below ? std::max(1, width - textLeft - m.right()) : besideTextWidth(width);
    const int textHeight = heightAt(texts_, textWidth);
    // The row is as tall as its minimum or its content, the parts centred in it.
    const int content = below ? textHeight + metrics_.verticalSpacing + trail.height()
                              : std::max({lead.height(), textHeight, trail.height()});
    const int height = std::max(metrics_.minimumHeight, content + m.top() + m.bottom());
    if (apply) {
        // Centred in the height the row was given, which its layout may have made taller.
        const int inner = std::max(height, this->height()) - m.top() - m.bottom();
        if (leading_) {
            leading_->setGeometry(m.left(), m.top() + (inner - lead.height()) / 2, lead.width(), lead.height());
        }
        if (below) {
            // Texts, gap and controls are centred as one block, so the gap stays `verticalSpacing`
            // however tall the row is.
            const int top = m.top() + (inner - content) / 2;
            texts_->setGeometry(textLeft, top, textWidth, textHeight);
            trailing_->setGeometry(textLeft, top + textHeight + metrics_.verticalSpacing, trail.width(),
                                   trail.height());
        } else {
            texts_->setGeometry(textLeft, m.top() + (inner - textHeight) / 2, textWidth, textHeight);
            trailing_->setGeometry(width - m.right() - trail.width(), m.top() + (inner - trail.height()) / 2,
                                   trail.width(), trail.height());
        }
    }
    return height;
}

int TextBesideControls::heightForWidth(int width) const { return arrange(width, false); }

void TextBesideControls::place(int width)
{
    arrange(width, true);
    // Sent after the parts have their geometry, so a slot sees the finished arrangement.
    emit placed(controlsBelow(width));
}

QSize TextBesideControls::sizeHint() const
{
    const QMargins& m = metrics_.margins;
    // Room for the texts at their own preferred width beside the controls; the height is then
    // measured at this hinted width, not at the current one.
    int width = m.left() + m.right() + ownSize(trailing_).width() + metrics_.spacing
                + std::max(metrics_.minimumTextWidth, texts_->sizeHint().width());
    if (leading_) {
        width += ownSize(leading_).width() + metrics_.spacing;
    }
    return {width, arrange(width, false)};
}

QSize TextBesideControls::minimumSizeHint() const
{
    const QMargins& m = metrics_.margins;
    // The texts are left out because the controls can move under them. The height the row really
    // needs is held by the explicit minimum height, which Qt layouts put before this hint.
    int width = m.left() + m.right() + ownSize(trailing_).width();
    if (leading_) {
        width += ownSize(leading_).width() + metrics_.spacing;
    }
    return {width, metrics_.minimumHeight};
}

bool TextBesideControls::event(QEvent* event)
{
    // A part changed its size (new text, another button title): lay out again.
    if (event->type() == QEvent::LayoutRequest) {
        // The height comes first, since placing centres the parts in the row's actual height.
        keepNeededHeight(width());
        // Needed even when the minimum height stays the same, as the part's change may have
        // altered the hinted width.
        updateGeometry();
        place(width());
    }
    return QWidget::event(event);
}

void TextBesideControls::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    keepNeededHeight(event->size().width());
    place(event->size().width());
}

void TextBesideControls::keepNeededHeight(int width)
{
    const int needed = arrange(width, false);
    // Raising the minimum can resize the row and lead back here through `resizeEvent`; the second
    // pass finds the values equal and stops.
    if (minimumHeight() != needed) {
        setMinimumHeight(needed);
        updateGeometry();
    }
}

} // namespace tavrinox
