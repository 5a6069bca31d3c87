#pragma once

// Who holds a reserved combination and for what, as the interface says it in five languages:
// "GNOME: switch applications", "GNOME: move the focus to the panels; KDE Plasma, Xfce: kill a
// window". The desktops' names are the same in every language; the common applications' own
// shortcuts name only the action ("copy").

#include <QList>
#include <QString>

#include "app/foundation/localization/AppLanguage.h"
#include "core/shortcuts/ReservedShortcutUse.h"

namespace tavrinox {

QString reservedShortcutActionName(ReservedShortcutAction action, AppLanguage language);
QString reservedShortcutHolders(const QList<ReservedShortcutUse>& uses, AppLanguage language);

} // namespace tavrinox
