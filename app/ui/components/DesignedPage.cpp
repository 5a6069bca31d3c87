/*
 * Lays out a scrolling page as nested widgets: the scroll area holds a padded widget, which holds
 * a column of limited width with the header above the body. The constructor builds all of it once,
 * and the page colour is painted on the viewport behind these widgets, so they have to stay
 * unfilled for it to show.
 */
#include "app/ui/components/DesignedPage.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "app/foundation/design/TavrinoxFont.h"
#include "app/ui/components/ComponentSupport.h"
#include "app/ui/components/TavrinoxScrollConfiguration.h"

namespace tavrinox {

DesignedPage::DesignedPage(const QString& title, const std::optional<QString>& subtitle, QWidget* content,
                           QWidget* parent)
    : QScrollArea(parent)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    // This hides the bars only; the page still scrolls by wheel or from code.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);

    auto* padded = new QWidget;
    auto* outer = new QHBoxLayout(padded);
    outer->setContentsMargins(20, 26, 20, 20);
    outer->setSpacing(0);

    column_ = new QWidget;
    column_->setMaximumWidth(kMaximumColumnWidth);
    column_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* stack = new QVBoxLayout(column_);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(18);

    auto* header = new QWidget;
    auto* headerStack = new QVBoxLayout(header);
    headerStack->setContentsMargins(0, 0, 0, 0);
    headerStack->setSpacing(6);
    // The title has no colour of its own: it takes the window's text colour.
    title_ = new QLabel(title);
    title_->setFont(TavrinoxFont::pageTitle());
    title_->setTextFormat(Qt::PlainText);
    title_->setWordWrap(true);
    headerStack->addWidget(title_);
    // Without a subtitle subtitle_ stays null, so users of subtitleLabel() have to check it.
    if (subtitle) {
        subtitle_ = new TokenLabel(*subtitle, TavrinoxFont::pageSubtitle(), TavrinoxColor::textSecondary());
        subtitle_->setWordWrap(true);
        headerStack->addWidget(subtitle_);
    }
    stack->addWidget(header);
    if (content) {
        stack->addWidget(content);
    }
    // Takes up the spare height, so a short page keeps its header and body at the top.
    stack->addStretch(1);

    // No alignment: the column takes all the width offered, up to its maximum.
    outer->addWidget(column_, 1);
    // Receives the width the capped column cannot use: in a page 600 wide, 560 remain inside the
    // padding, the column takes 450 and 110 stay empty after it.
    outer->addStretch(0);
    configuration_ = attachTavrinoxScrollConfiguration(padded);
    setWidget(padded);
    padded->setAutoFillBackground(false);  // setWidget turned it on: the viewport paints the page
}

bool DesignedPage::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Paint) {
        QPainter painter(viewport());
        // Painted before the base class handles the event, so the colour lies beneath the page's
        // content.
        painter.fillRect(viewport()->rect(), TavrinoxColor::pageBackground().resolve(this));
    }
    return QScrollArea::viewportEvent(event);
}

} // namespace tavrinox
