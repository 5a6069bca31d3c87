#pragma once

// The main window's sidebar column (148 wide): the product header, the section list grouped as
// the navigation model orders it, and the version footer. Texts follow the interface language.

#include <QHash>
#include <QWidget>

#include "app/foundation/localization/AppLanguage.h"
#include "core/navigation/AppNavigation.h"

namespace tavrinox {

class SidebarRow;
class TokenLabel;

class MainWindowSidebar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 148;

    MainWindowSidebar(AppLanguage language, const QString& versionText, QWidget* parent = nullptr);

    void setSelectedSection(AppNavigationSection section);
    // Re-titles groups, rows and the footer label; the product name stays.
    void setLanguage(AppLanguage language);

    SidebarRow* row(AppNavigationSection section) const { return rows_.value(section); }
    TokenLabel* groupTitle(AppNavigationGroup group) const { return groupTitles_.value(group); }
    TokenLabel* footer() const { return footer_; }

signals:
    void sectionClicked(AppNavigationSection section);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QHash<AppNavigationSection, SidebarRow*> rows_;
    QHash<AppNavigationGroup, TokenLabel*> groupTitles_;
    TokenLabel* footer_;
    QString versionText_;
};

} // namespace tavrinox
