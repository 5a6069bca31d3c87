/*
 * Builds the sidebar once, as a header, a scrolling list and a footer in one column, and
 * afterwards changes only texts and selection in place. The constructor files each group title and
 * row in a hash under its group or section, and the setters walk those hashes instead of
 * rebuilding. A click on a row only emits sectionClicked; the painted highlight moves when
 * setSelectedSection is called.
 */
#include "app/ui/mainwindow/MainWindowSidebar.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/foundation/design/TavrinoxColor.h"
#include "app/foundation/design/TavrinoxFont.h"
#include "app/foundation/localization/AppStrings.h"
#include "app/ui/components/ComponentSupport.h"
#include "app/ui/components/TavrinoxAppIcon.h"
#include "app/ui/components/TavrinoxScrollConfiguration.h"
#include "app/ui/mainwindow/SidebarItems.h"
#include "app/ui/mainwindow/SidebarRow.h"

namespace tavrinox {

namespace {

QString footerText(AppLanguage language, const QString& version)
{
    return AppStrings{language}.text(AppStringKey::appVersion) + QLatin1Char(' ') + version;
}

QWidget* makeHeader()
{
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    // The title bar is the window manager's here, not part of the content, so the header needs
    // no room for it.
    row->setContentsMargins(10, 16, 10, 12);
    row->setSpacing(8);
    row->addWidget(new TavrinoxAppIcon(30, 8), 0, Qt::AlignVCenter);
    auto* name = new TokenLabel(QStringLiteral("Tavrinox"), TavrinoxFont::footnoteSemibold(), TavrinoxColor::textPrimary());
    row->addWidget(name, 0, Qt::AlignVCenter);
    row->addStretch(1);
    return header;
}

} // namespace

MainWindowSidebar::MainWindowSidebar(AppLanguage language, const QString& versionText, QWidget* parent)
    : QWidget(parent), versionText_(versionText)
{
    setFixedWidth(kWidth);
    // Qt then skips erasing the background before a paint, so paintEvent must cover the whole
    // rectangle or old pixels could stay visible.
    setAttribute(Qt::WA_OpaquePaintEvent);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(makeHeader());

    auto* list = new QWidget;
    list->setAutoFillBackground(false);
    auto* groups = new QVBoxLayout(list);
    groups->setContentsMargins(8, 16, 8, 16);
    groups->setSpacing(12);
    const AppStrings strings{language};
    // Groups and rows appear in the order the navigation model lists them; the hashes keep no
    // order and serve only for lookup.
    for (const AppNavigationGroup group : kAllAppNavigationGroups) {
        auto* stack = new QVBoxLayout;
        stack->setSpacing(8);
        auto* title = new TokenLabel(strings.text(groupTitleKey(group)), TavrinoxFont::caption(),
                                     TavrinoxColor::textTertiary());
        title->setCaptionStyle(0.4);
        title->setContentsMargins(12, 0, 12, 0);
        groupTitles_.insert(group, title);
        stack->addWidget(title);
        auto* rows = new QVBoxLayout;
        rows->setSpacing(4);
        for (const AppNavigationSection section : sections(group)) {
            auto* sectionRow = new SidebarRow(section, strings.text(sectionTitleKey(section)));
            // The section is captured by value, because the loop variable is gone by the time of a
            // click.
            connect(sectionRow, &QAbstractButton::clicked, this, [this, section] { emit sectionClicked(section); });
            rows_.insert(section, sectionRow);
            rows->addWidget(sectionRow);
        }
        stack->addLayout(rows);
        groups->addLayout(stack);
    }
    // Takes up the spare height when the list is shorter than the view, so the groups stay
    // together at the top.
    groups->addStretch(1);

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // The list takes the width of the view, so the rows fit the column and their titles wrap
    // instead of running out sideways.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The view and the scroll area leave their backgrounds unfilled so the colour painted by the
    // sidebar shows through.
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setAutoFillBackground(false);
    scroll->setWidget(list);
    list->setAutoFillBackground(false);  // setWidget turned it on: the sidebar paints itself
    attachTavrinoxScrollConfiguration(list);
    // The only stretch in the column: the list gets all height left over, which holds the footer
    // at the bottom.
    column->addWidget(scroll, 1);

    footer_ = new TokenLabel(footerText(language, versionText_), TavrinoxFont::caption(), TavrinoxColor::textTertiary());
    footer_->setContentsMargins(10, 0, 10, 16);
    footer_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    column->addWidget(footer_);
}

void MainWindowSidebar::setSelectedSection(AppNavigationSection section)
{
    // Visits every row, so the one losing the selection is cleared in the same pass that marks the
    // new one.
    for (auto it = rows_.cbegin(); it != rows_.cend(); ++it) {
        it.value()->setSelectedRow(it.key() == section);
    }
}

void MainWindowSidebar::setLanguage(AppLanguage language)
{
    const AppStrings strings{language};
    for (auto it = groupTitles_.cbegin(); it != groupTitles_.cend(); ++it) {
        it.value()->setText(strings.text(groupTitleKey(it.key())));
    }
    for (auto it = rows_.cbegin(); it != rows_.cend(); ++it) {
        it.value()->setText(strings.text(sectionTitleKey(it.key())));
        // The row set its accessible name once from its first title, and setText does not change
        // it, so it has to be renewed here.
        it.value()->setAccessibleName(it.value()->text());
        it.value()->update();
    }
    // The footer joins a translated word and the version, so it is composed again from the version
    // kept since construction.
    footer_->setText(footerText(language, versionText_));
}

void MainWindowSidebar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), TavrinoxColor::sidebarBackground().resolve(this));
}

} // namespace tavrinox
