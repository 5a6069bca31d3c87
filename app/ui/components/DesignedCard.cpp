/*
 * Draws the bordered card, stacks rows with dividers in it, and builds the expandable card. A card
 * fills its own background, while a child widget lying over the content draws the outline; an
 * event filter on the card keeps that child stretched over the card and above its siblings. The
 * expandable card puts a header button, a divider and the content into an ordinary card. A click
 * writes the flipped flag through the binding, and refresh() then reads it back and updates the
 * chevron, the visibility and the accessible state together.
 */
#include "app/ui/components/DesignedCard.h"

#include <QAccessible>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "app/foundation/design/SymbolIcon.h"
#include "app/foundation/design/TavrinoxBorder.h"
#include "app/foundation/design/TavrinoxColor.h"
#include "app/foundation/design/TavrinoxFont.h"
#include "app/ui/components/ComponentSupport.h"
#include "app/ui/components/DesignedSection.h"

namespace tavrinox {
namespace {

// Shared by the background fill and the outline; if the two differed, the fill would show outside
// the border's corners or leave a gap inside them.
constexpr qreal kRadius = 8;

// Drawn above the content so that row fills never cover the card's outline.
class CardBorderOverlay : public QWidget {
public:
    explicit CardBorderOverlay(QWidget* card) : QWidget(card)
    {
        // The overlay covers the whole card, so it has to let clicks through to the rows and
        // buttons under it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        TavrinoxBorder{kRadius, TavrinoxColor::cardBorder().resolve(this), 1}.drawInside(painter, rect());
    }
};

// Refits and raises the overlay when the card is resized, gains a child or is asked to lay out
// again. Qt stacks a newly added child above its siblings, so without raise() the fill of a row
// added later would cover the outline. The object is a child of the card and is deleted with it.
class KeepOnTop : public QObject {
public:
    KeepOnTop(QWidget* card, QWidget* overlay) : QObject(card), overlay_(overlay) { card->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::ChildAdded ||
            event->type() == QEvent::LayoutRequest) {
            overlay_->setGeometry(overlay_->parentWidget()->rect());
            overlay_->raise();
        }
        // The event is only observed; returning true would keep the card from handling its own
        // resize and layout.
        return false;
    }

private:
    QWidget* overlay_;
};

class ChevronView : public QWidget {
public:
    ChevronView() { setFixedSize(12, 12); }
    void setRotation(qreal degrees)
    {
        rotation_ = degrees;
        update();
    }
    qreal rotation() const { return rotation_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.translate(rect().center() + QPointF(0.5, 0.5));
        painter.rotate(rotation_);
        // The symbol's rectangle is centred on the painter's origin, so the rotation turns the
        // chevron in place instead of swinging it around a corner.
        SymbolIcon::paint(painter, QStringLiteral("chevron.right"), QRectF(-6, -6, 12, 12), 11, QFont::DemiBold,
                          TavrinoxColor::textSecondary().resolve(this));
    }

private:
    qreal rotation_ = 0;
};

// A plain button: no bezel or background; the whole rectangle, empty parts included, is its hit area.
class DisclosureHeaderButton : public QAbstractButton {
public:
    DisclosureHeaderButton(const QString& title, const QString& summary)
    {
        setMinimumHeight(76);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        auto* textBlock = new QWidget;
        // The texts and the chevron pass mouse events through, so a press on them counts as a
        // press on the button.
        textBlock->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* texts = new QVBoxLayout(textBlock);
        texts->setContentsMargins(0, 0, 0, 0);
        texts->setSpacing(4);
        auto* titleLabel = new TokenLabel(title, TavrinoxFont::rowTitle(), TavrinoxColor::textPrimary());
        auto* summaryLabel = new TokenLabel(summary, TavrinoxFont::caption(), TavrinoxColor::textSecondary());
        summaryLabel->setWordWrap(true);
        for (QWidget* w : {static_cast<QWidget*>(titleLabel), static_cast<QWidget*>(summaryLabel)}) {
            w->setAttribute(Qt::WA_TransparentForMouseEvents);
            texts->addWidget(w);
        }
        row->addWidget(textBlock, 1, Qt::AlignVCenter);
        chevron_ = new ChevronView;
        chevron_->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(chevron_, 0, Qt::AlignVCenter);
        setAccessibleName(title);
    }

    ChevronView* chevron() const { return chevron_; }
    QSize sizeHint() const override { return layout()->sizeHint().expandedTo(QSize(0, 76)); }
    bool hasHeightForWidth() const override { return true; }
    // The summary wraps, so a narrow header has to grow: a layout that needs 90 at this width
    // gives 90, one that needs 50 still gives 76.
    int heightForWidth(int width) const override { return std::max(76, layout()->heightForWidth(width)); }

protected:
    // QAbstractButton leaves painting to its subclasses; here the child labels and the chevron
    // draw everything there is to see.
    void paintEvent(QPaintEvent*) override {}
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

private:
    ChevronView* chevron_;
};

} // namespace

// Three rows become row, divider, row, divider, row; one row gets no divider, and an empty list
// gives an empty card. The card is returned without a parent, so the caller has to place it in a
// layout or give it one.
DesignedCard* dividedCard(const QList<QWidget*>& rows)
{
    auto* card = new DesignedCard(0, 0, std::nullopt);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (i > 0) {
            card->addContent(new DesignedDivider);
        }
        card->addContent(rows[i]);
    }
    return card;
}

DesignedCard::DesignedCard(qreal padding, qreal spacing, std::optional<qreal> minHeight, QWidget* content,
                           QWidget* parent)
    : QWidget(parent)
{
    setProperty(kCardPropertyName, true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    stack_ = new QVBoxLayout(this);
    const int p = qRound(padding);
    stack_->setContentsMargins(p, p, p, p);
    stack_->setSpacing(qRound(spacing));
    // Content sits at the top of a card taller than it; it still takes the full width.
    stack_->setAlignment(Qt::AlignTop);
    // Without a minimum the height follows the content and the padding alone.
    if (minHeight) {
        setMinimumHeight(qRound(*minHeight));
    }
    if (content) {
        stack_->addWidget(content);
    }
    // Created after the content, so it starts on top. It is not part of the layout and takes no
    // room there; its geometry comes from the filter installed next.
    borderOverlay_ = new CardBorderOverlay(this);
    new KeepOnTop(this, borderOverlay_);
}

void DesignedCard::addContent(QWidget* widget) { stack_->addWidget(widget); }

void DesignedCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(continuousRoundedRect(rect(), kRadius), TavrinoxColor::cardBackground().resolve(this));
}

QString disclosureAccessibilityValue(AppLanguage language, bool isExpanded)
{
    switch (resolvedLanguage(language)) {
    case AppLanguage::simplifiedChinese:
        return isExpanded ? QStringLiteral("已展开") : QStringLiteral("已收起");
    case AppLanguage::japanese:
        return isExpanded ? QStringLiteral("展開中") : QStringLiteral("折りたたみ中");
    case AppLanguage::spanish:
        return isExpanded ? QStringLiteral("Expandido") : QStringLiteral("Contraído");
    case AppLanguage::korean:
        return isExpanded ? QStringLiteral("펼쳐짐") : QStringLiteral("접힘");
    // Both leave the switch and take the English words below, which also serve as the fallback.
    case AppLanguage::english:
    case AppLanguage::system:
        break;
    }
    return isExpanded ? QStringLiteral("Expanded") : QStringLiteral("Collapsed");
}

// The content may be null; expanding then shows only the divider under the header.
DesignedDisclosureCard::DesignedDisclosureCard(AppLanguage language, const QString& title,
                                               const QString& summary, Binding<bool> isExpanded, QWidget* content,
                                               QWidget* parent)
    : DesignedCard(0, 0, std::nullopt, nullptr, parent), language_(language),
      isExpanded_(std::move(isExpanded)), content_(content)
{
    auto* headerRow = new QWidget;
    auto* headerLayout = new QHBoxLayout(headerRow);
    // The side padding lies outside the button's hit area.
    headerLayout->setContentsMargins(16, 0, 16, 0);
    header_ = new DisclosureHeaderButton(title, summary);
    headerLayout->addWidget(header_);
    addContent(headerRow);
    divider_ = new DesignedDivider;
    addContent(divider_);
    if (content_) {
        addContent(content_);
    }
    // The new state is worked out from the binding, not from the button, which is not checkable
    // and holds no state. A flag the page changed in the meantime is therefore flipped from its
    // current value.
    connect(header_, &QAbstractButton::clicked, this, [this] {
        isExpanded_.set(!isExpanded_.get());
        refresh();
    });
    // Applies the flag's starting value, so a collapsed card has its divider and content hidden
    // from the beginning.
    refresh();
}

qreal DesignedDisclosureCard::chevronRotation() const
{
    // The cast holds because the constructor is the one place that sets header_, and it creates a
    // DisclosureHeaderButton.
    return static_cast<DisclosureHeaderButton*>(header_)->chevron()->rotation();
}

void DesignedDisclosureCard::refresh()
{
    const bool expanded = isExpanded_.get();
    static_cast<DisclosureHeaderButton*>(header_)->chevron()->setRotation(expanded ? 90 : 0);
    // A hidden widget takes no room in the layout, so a collapsed card shrinks to its header.
    divider_->setVisible(expanded);
    if (content_) {
        content_->setVisible(expanded);
    }
    header_->setAccessibleDescription(disclosureAccessibilityValue(language_, expanded));
}

} // namespace tavrinox
