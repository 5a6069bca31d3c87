/*
 * Appends one checkable item to a menu and puts it into the exclusive action group that the menu's
 * choices share, creating that group for the first item.
 */
#include "app/ui/components/MenuChoice.h"

#include <QActionGroup>
#include <QMenu>

namespace tavrinox {

void addMenuChoice(QMenu& menu, const QString& label, bool current, std::function<void()> choose)
{
    // The group is a direct child of the menu, so later calls find it here and it is destroyed
    // with the menu.
    auto* group = menu.findChild<QActionGroup*>(QString(), Qt::FindDirectChildrenOnly);
    if (!group) {
        group = new QActionGroup(&menu);
        group->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    }
    QAction* action = menu.addAction(label);
    group->addAction(action);
    action->setCheckable(true);
    action->setChecked(current);
    QObject::connect(action, &QAction::triggered, &menu, std::move(choose));
}

} // namespace tavrinox
