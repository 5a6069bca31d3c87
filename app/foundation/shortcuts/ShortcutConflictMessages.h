#pragma once

#include <QString>

#include "app/foundation/localization/AppLanguage.h"
#include "core/shortcuts/ShortcutConflict.h"

namespace tavrinox {

// The wording of one shortcut conflict in the interface language (`system` is resolved first).
// The severity only changes the text of a reserved combination.
QString shortcutConflictMessage(ShortcutConflictSeverity severity, ShortcutConflictKind kind, AppLanguage language);
// The same for a conflict of `shortcut`, where a reserved combination also says who holds it and
// for what ("… (GNOME: switch applications)."); `severity` as above.
QString shortcutConflictMessage(ShortcutConflictSeverity severity, const ShortcutConflict& conflict,
                                const Shortcut& shortcut, AppLanguage language);

} // namespace tavrinox
