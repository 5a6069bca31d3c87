/*
 * Builds the heading and separator widgets out of plain Qt parts. The two titled ones stack a
 * caption-styled label in a vertical layout without margins, so spacing around them is left to the
 * page. The divider paints itself and looks its colour up on each paint.
 */
#include "app/ui/components/DesignedSection.h"

#include <QPainter>
#include <QVBoxLayout>

#include "app/foundation/design/TavrinoxFont.h"
#include "app/ui/components/ComponentSupport.h"

namespace tavrinox {

DesignedSection::DesignedSection(const QString& title, QWidget* content, QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(12);
    title_ = new TokenLabel(title, TavrinoxFont::sectionTitle(), TavrinoxColor::textTertiary());
    title_->setCaptionStyle(0.5);
    stack->addWidget(title_);
    // A null content is allowed and leaves just the title. Otherwise the layout makes this section
    // the widget's parent, so the section deletes it.
    if (content) {
        stack->addWidget(content);
    }
}

DesignedCardTitle::DesignedCardTitle(const QString& title, QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    title_ = new TokenLabel(title, TavrinoxFont::sectionTitle(), TavrinoxColor::textTertiary());
    title_->setCaptionStyle(0.45);
    // Aligned to the top left, the label keeps its own size instead of stretching.
    stack->addWidget(title_, 0, Qt::AlignTop | Qt::AlignLeft);
}

DesignedDivider::DesignedDivider(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void DesignedDivider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), TavrinoxColor::border().resolve(this));
}

} // namespace tavrinox
