/*
 * Draws the fill, borders and shadows that the editor's panels share, and the hint bubble above a
 * control. Translucency is a dynamic property of the top-level window: setTranslucentPanels writes
 * it and panelFill reads it at paint time, so a panel needs no setting of its own. The presenter
 * creates the bubble beside its anchor and follows the anchor's moves, hiding and reparenting
 * through an event filter.
 */
#include "app/annotation/AnnotationPanelChrome.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QGraphicsDropShadowEffect>
#include <QPainter>

#include "app/foundation/design/TavrinoxBorder.h"
#include "app/foundation/design/TavrinoxColor.h"
#include "app/foundation/design/TavrinoxFont.h"

namespace tavrinox {
namespace {

// The desktop's separator line: a faint line of the text colour.
DynamicColor separator() { return TavrinoxColor::dynamic(QColor(0, 0, 0, 26), QColor(255, 255, 255, 26)); }

constexpr char kTranslucentPanelsProperty[] = "tavrinoxTranslucentPanels";

// Fixed colours, not theme ones: the bubble looks the same in light and dark.
const QColor kBubbleText = QColor::fromRgbF(1, 1, 1, 0.96f);
const QColor kBubbleFill = QColor::fromRgbF(0, 0, 0, 0.74f);

} // namespace

void AnnotationPanelChrome::paint(QPainter& painter, const QRectF& bounds, const QWidget* widget)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = continuousRoundedRect(bounds, kCornerRadius);
    painter.fillPath(shape, panelFill(widget));
    const QColor line = separator().withOpacity(0.28).resolve(widget);
    // The half-unit inset keeps a pen of width 1 inside the bounds: a left edge at 0 puts the
    // line's centre at 0.5, so it covers 0 to 1.
    painter.strokePath(continuousRoundedRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius), QPen(line, 1));
    TavrinoxBorder{kOuterBorderRadius, TavrinoxColor::border().resolve(widget), 1}.drawInside(painter, bounds);
    painter.restore();
}

QColor AnnotationPanelChrome::panelFill(const QWidget* widget)
{
    QColor fill = TavrinoxColor::panelBackground().resolve(widget);
    const QWidget* window = widget ? widget->window() : nullptr;
    // A missing widget or a property that was never set counts as opaque.
    if (!window || !window->property(kTranslucentPanelsProperty).toBool()) {
        fill.setAlphaF(1);
    }
    return fill;
}

// Only stores the value; a panel already on screen keeps its fill until it next paints.
void AnnotationPanelChrome::setTranslucentPanels(QWidget* window, bool translucent)
{
    window->setProperty(kTranslucentPanelsProperty, translucent);
}

void AnnotationPanelChrome::addShadow(QWidget* panel)
{
    // The effect belongs to the panel, and setting it replaces any earlier one. Its colour is
    // resolved once, here, so a later theme change needs a refresh such as
    // AnnotationPanelCard::changeEvent makes.
    auto* shadow = new QGraphicsDropShadowEffect(panel);
    shadow->setBlurRadius(kShadowRadius * 2);
    shadow->setOffset(0, kShadowOffsetY);
    shadow->setColor(TavrinoxColor::shadow().resolve(panel));
    panel->setGraphicsEffect(shadow);
}

AnnotationPanelCard::AnnotationPanelCard(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground, false);
    AnnotationPanelChrome::addShadow(this);
}

void AnnotationPanelCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    AnnotationPanelChrome::paint(painter, rect(), this);
}

void AnnotationPanelCard::changeEvent(QEvent* event)
{
    // A new parent can bring a different palette, so it refreshes the shadow as a palette change
    // does.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange) {
        if (auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(graphicsEffect())) {
            shadow->setColor(TavrinoxColor::shadow().resolve(this));
        }
    }
    QWidget::changeEvent(event);
}

// --- hint bubble ----------------------------------------------------------------------------

AnnotationHintBubble::AnnotationHintBubble(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setFont(TavrinoxFont::systemFont(11, QFont::DemiBold));
    setAccessibleName(QString());
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(16);
    shadow->setOffset(0, 4);
    shadow->setColor(QColor::fromRgbF(0, 0, 0, 0.22f));
    setGraphicsEffect(shadow);
}

void AnnotationHintBubble::setText(const QString& text)
{
    if (text_ != text) {
        text_ = text;
        // updateGeometry tells a layout about the new size hint; adjustSize resizes a bubble that
        // stands in no layout.
        updateGeometry();
        adjustSize();
        update();
    }
}

void AnnotationHintBubble::setMaximumTextWidth(int width)
{
    maximumTextWidth_ = width;
    adjustSize();
}

QSize AnnotationHintBubble::sizeHint() const
{
    const QFontMetricsF metrics(font());
    const qreal textWidth = std::min<qreal>(metrics.horizontalAdvance(text_), maximumTextWidth_);
    // The 16 and 12 are the text insets of paintEvent, 8 at each side and 6 above and below;
    // change them together. With the limit of 600, a text 80.2 wide gives a width of 97, and one
    // 700 wide gives 616 and is elided.
    return {int(std::ceil(textWidth)) + 16, int(std::ceil(metrics.height())) + 12};
}

void AnnotationHintBubble::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    painter.fillPath(continuousRoundedRect(bounds, 6), kBubbleFill);
    QColor outline = kBubbleText;
    outline.setAlphaF(outline.alphaF() * 0.18f);
    TavrinoxBorder{6, outline, 1}.drawInside(painter, bounds);
    painter.setFont(font());
    painter.setPen(kBubbleText);
    const QRectF textRect = bounds.adjusted(8, 6, -8, -6);
    painter.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine,
                     QFontMetricsF(font()).elidedText(text_, Qt::ElideRight, textRect.width()));
}

AnnotationHintBubblePresenter::AnnotationHintBubblePresenter(QWidget* anchor) : QObject(anchor), anchor_(anchor)
{
    // An anchor without a parent hosts the bubble itself, which then cannot show outside it.
    QWidget* host = anchor->parentWidget() ? anchor->parentWidget() : anchor;
    bubble_ = new AnnotationHintBubble(host);
    bubble_->hide();
    anchor->installEventFilter(this);
}

AnnotationHintBubblePresenter::~AnnotationHintBubblePresenter()
{
    // The bubble belongs to the anchor's parent, which may outlive the anchor.
    delete bubble_.data();
}

void AnnotationHintBubblePresenter::show(const std::optional<QString>& text)
{
    if (!bubble_) {
        return;
    }
    if (!text || text->isEmpty() || !anchor_ || !anchor_->isVisible()) {
        bubble_->hide();
        return;
    }
    // The text comes first because reposition takes the size from it, and the bubble is shown only
    // once it is in place.
    bubble_->setText(*text);
    reposition();
    bubble_->show();
    bubble_->raise();
}

void AnnotationHintBubblePresenter::reposition()
{
    if (!bubble_ || !anchor_) {
        return;
    }
    const QSize size = bubble_->sizeHint();
    // Geometry must be in the coordinates of the bubble's parent: the anchor's own when it hosts
    // the bubble, otherwise those both siblings share.
    const QRect anchorRect = bubble_->parentWidget() == anchor_.data() ? anchor_->rect() : anchor_->geometry();
    // QRect's centre rounds down for even widths, hence the 1. An anchor covering x 100 to 299 has
    // its centre at 199, so a bubble 80 wide starts at 160 and covers 160 to 239. The offset is
    // measured to the bubble's top edge, not its bottom.
    bubble_->setGeometry(anchorRect.center().x() - size.width() / 2 + 1, anchorRect.top() - kOffsetAbove,
                         size.width(), size.height());
}

bool AnnotationHintBubblePresenter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == anchor_.data() && bubble_) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            reposition();
            break;
        case QEvent::Hide:
            // The bubble does not return with the anchor; it takes another call to show().
            bubble_->hide();
            break;
        case QEvent::ParentChange:
            if (anchor_->parentWidget()) {
                // The bubble must follow, or the anchor's geometry would be read in the wrong
                // coordinates. Reparenting also hides it until the next show().
                bubble_->setParent(anchor_->parentWidget());
                reposition();
            }
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tavrinox
