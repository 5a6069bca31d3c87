#pragma once

#include <QString>

#include "app/foundation/localization/AppLanguage.h"
#include "core/shortcuts/ShortcutConflict.h"

namespace tavrinox {

// The wording of one shortcut conflict in the interface language (`system` is resolved first).
// The severity only changes the text of a reserved combination.
QString shortcutConflictMessage(ShortcutConflictSeverity severity, ShortcutConflictKind kind, AppLanguage language);

} // namespace tavrinox
