/*
 * Assembles the main window's content and keeps it in step with the program's state. A stacked
 * layout holds the onboarding and the sidebar layout, and syncLayout() picks one and fixes the
 * matching size. Sidebar clicks and navigation requests both go to the selection object, whose
 * change signal leads to syncSection(), which marks the section and replaces the page. The
 * constructor creates the widgets first, then connects the signals, and finally calls both sync
 * methods to set the initial state.
 */
#include "app/ui/mainwindow/ContentView.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QStackedLayout>

#include "app/foundation/VersionText.h"
#include "app/foundation/design/MainWindowAppearanceBridge.h"
#include "app/foundation/design/TavrinoxColor.h"
#include "app/foundation/models/NavigationRequests.h"
#include "app/permissions/onboarding/OnboardingService.h"
#include "app/permissions/onboarding/OnboardingView.h"
#include "app/settings/InterfaceTexts.h"
#include "app/settings/AppSettings.h"
#include "app/ui/NavigationSelection.h"
#include "app/ui/mainwindow/DetailPageFactory.h"
#include "app/ui/mainwindow/MainWindowSidebar.h"

namespace tavrinox {

namespace {

// The one-point line between the sidebar and the page.
class ColumnDivider : public QWidget {
public:
    ColumnDivider() { setFixedWidth(1); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), TavrinoxColor::border().resolve(this));
    }
};

} // namespace

ContentView::ContentView(MainWindowDependencies dependencies, QWidget* parent)
    : QWidget(parent),
      dependencies_(std::move(dependencies)),
      settings_(dependencies_.pages.settings),
      selection_(new NavigationSelection(settings_, this))
{
    setObjectName(QStringLiteral("tavrinox.main.content"));
    stack_ = new QStackedLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);

    const DetailPageDependencies& d = dependencies_.pages;
    onboarding_ = new OnboardingView(settings_, d.permissions, dependencies_.notifications,
                                     dependencies_.onboarding);
    stack_->addWidget(onboarding_);

    sidebarLayout_ = new QWidget;
    auto* row = new QHBoxLayout(sidebarLayout_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    sidebar_ = new MainWindowSidebar(dependencies_.pages.texts.language(), appVersionText());
    row->addWidget(sidebar_);
    row->addWidget(new ColumnDivider);
    detailHost_ = new QWidget;
    // With a content width of 620 and a divider of 1, this leaves 620 - 471 - 1 = 148 for the
    // sidebar.
    detailHost_->setFixedWidth(kDetailWidth);
    auto* detailLayout = new QVBoxLayout(detailHost_);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    row->addWidget(detailHost_);
    stack_->addWidget(sidebarLayout_);

    appearanceHost_ = new MainWindowAppearanceBridge::AppearanceHostView(settings_.appearance(), this);
    connect(&settings_, &AppSettings::appearanceChanged, this, &ContentView::applyAppearance);

    connect(sidebar_, &MainWindowSidebar::sectionClicked, selection_, &NavigationSelection::selectSection);
    connect(selection_, &NavigationSelection::selectionChanged, this, &ContentView::syncSection);
    connect(&dependencies_.navigation, &NavigationRequests::sectionRequested, selection_,
            &NavigationSelection::selectSectionID);
    connect(&d.onboarding.progress(), &OnboardingProgress::presentedChanged, this, &ContentView::syncLayout);
    connect(&d.texts, &InterfaceTexts::changed, this, &ContentView::syncLanguage);

    syncSection();
    syncLayout();
}

ContentView::~ContentView() = default;

bool ContentView::showsOnboarding() const { return stack_->currentWidget() == onboarding_; }

void ContentView::syncLayout()
{
    const bool onboarding = dependencies_.pages.onboarding.progress().isPresented();
    stack_->setCurrentWidget(onboarding ? static_cast<QWidget*>(onboarding_) : sidebarLayout_);
    const QSize size = onboarding ? kOnboardingSize : kSize;
    // The second test catches a widget that happens to have the right size but is not yet fixed to
    // it. When both already match, no signal is emitted.
    if (size != this->size() || minimumSize() != size) {
        setFixedSize(size);
        emit contentSizeChanged(size);
    }
}

void ContentView::syncSection()
{
    const AppNavigationSection section = selection_->shownSection();
    sidebar_->setSelectedSection(section);
    // The null test matters on the first call: shownSection_ starts as dashboard, so comparing
    // sections alone would skip building the first page.
    if (detailPage_ && section == shownSection_) {
        return;
    }
    // A new page each time, so it starts without the old page's short-lived state.
    shownSection_ = section;
    // Deleting a widget also takes it out of its layout, so the host holds one page at a time. On
    // the first call the pointer is null and this does nothing.
    delete detailPage_;
    detailPage_ = makeDetailPage(section, dependencies_.pages);
    detailPage_->setObjectName(rawValue(section));
    // The factory returns a page without a parent; adding it to the layout makes detailHost_ its
    // parent and owner.
    detailHost_->layout()->addWidget(detailPage_);
}

void ContentView::syncLanguage()
{
    sidebar_->setLanguage(dependencies_.pages.texts.language());
}

void ContentView::applyAppearance()
{
    const AppAppearance appearance = settings_.appearance();
    // The application first: the window then follows it instead of keeping a palette of its own.
    MainWindowAppearanceBridge::applyToAllWindows(appearance);
    // The cast relies on the constructor, which creates appearanceHost_ as exactly this type. The
    // member is declared as a plain QWidget.
    static_cast<MainWindowAppearanceBridge::AppearanceHostView*>(appearanceHost_)->setAppearancePreference(appearance);
}

void ContentView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Applies the stored appearance on each show, without waiting for a change of the setting.
    MainWindowAppearanceBridge::applyToAllWindows(settings_.appearance());
}

void ContentView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), TavrinoxColor::windowBackground().resolve(this));
}

} // namespace tavrinox
