#pragma once

#include <QString>

#include <optional>

#include "core/shortcuts/ReservedShortcutUse.h"
#include "core/shortcuts/Shortcut.h"
#include "core/shortcuts/ShortcutConflict.h"

namespace tavrinox {

// Checks a candidate global shortcut against the other actions' shortcuts, a built-in table of
// the Linux desktops' own and the common application shortcuts, and the modifier rules. Pure
// and thread-safe.
namespace ShortcutConflictDetector {

// currentActionID names the action whose shortcut is being replaced; its own entry is ignored.
ShortcutConflictReport report(const Shortcut& candidate, const ShortcutMap& existingShortcuts,
                              const std::optional<QString>& currentActionID = std::nullopt);

// The reserved entry of a key code and modifier set, if the table has one.
std::optional<ShortcutConflict> reservedConflict(quint16 keyCode, ShortcutModifiers modifiers);
// Who holds that combination and for what (empty outside the table); the interface's words for
// the entry's English message.
QList<ReservedShortcutUse> reservedUses(quint16 keyCode, ShortcutModifiers modifiers);
// Number of distinct key combinations in the table.
int reservedShortcutCount();

struct ReservedShortcut {
    quint16 keyCode = 0;
    ShortcutModifiers modifiers;
    ShortcutConflict conflict;
    QList<ReservedShortcutUse> uses;
};
// Every entry of the table, blocking ones first, in the order they were entered.
QList<ReservedShortcut> reservedShortcuts();

} // namespace ShortcutConflictDetector

} // namespace tavrinox
