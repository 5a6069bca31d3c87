#pragma once

// The main window's root content: the onboarding while it is presented, otherwise the sidebar
// beside the page of the selected section. It fixes the content size (620 × 700, 620 × 780 while
// onboarding shows) and carries the appearance setting into the windows.

#include <QSize>
#include <QWidget>

#include "app/ui/mainwindow/MainWindowDependencies.h"
#include "core/navigation/AppNavigation.h"

class QStackedLayout;

namespace tavrinox {

class AppSettings;
class MainWindowSidebar;
class NavigationSelection;
class OnboardingView;

class ContentView : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kSize{620, 700};
    static constexpr QSize kOnboardingSize{620, 780};
    static constexpr int kDetailWidth = 471;

    // What `dependencies` refer to must outlive the view.
    explicit ContentView(MainWindowDependencies dependencies, QWidget* parent = nullptr);
    ~ContentView() override;

    bool showsOnboarding() const;
    MainWindowSidebar* sidebar() const { return sidebar_; }
    OnboardingView* onboarding() const { return onboarding_; }
    // The page of the shown section.
    QWidget* detailPage() const { return detailPage_; }
    AppNavigationSection shownSection() const { return shownSection_; }
    NavigationSelection& selection() const { return *selection_; }

signals:
    void contentSizeChanged(QSize size);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void syncLayout();
    void syncSection();
    void syncLanguage();
    void applyAppearance();

    MainWindowDependencies dependencies_;
    AppSettings& settings_;
    NavigationSelection* selection_;
    QStackedLayout* stack_;
    OnboardingView* onboarding_;
    QWidget* sidebarLayout_;
    MainWindowSidebar* sidebar_;
    QWidget* detailHost_;
    QWidget* detailPage_ = nullptr;
    AppNavigationSection shownSection_ = AppNavigationSection::dashboard;
    QWidget* appearanceHost_;
};

} // namespace tavrinox
