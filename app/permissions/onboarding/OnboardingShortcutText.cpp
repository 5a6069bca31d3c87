#include "app/permissions/onboarding/OnboardingShortcutText.h"

#include "app/foundation/shortcuts/ShortcutConflictMessages.h"
#include "core/shortcuts/ShortcutStore.h"

namespace tavrinox {

namespace {

struct ModifierCap {
    ShortcutModifiers member;
    const char* label;
    const char* name;
    qreal width;
    bool showsName;  // "Alt" on the cap says it all
};

// The keys as a PC keyboard names them: Alt for the option bit, Super for the command bit
// (the recorder stores Qt's Alt and Meta there).
const ModifierCap kModifierCaps[] = {
    {ShortcutModifiers::control, "Ctrl", "Control", 62, true},
    {ShortcutModifiers::option, "Alt", "Alt", 58, false},
    {ShortcutModifiers::shift, "\u21E7", "Shift", 52, true},
    {ShortcutModifiers::command, "\u2756", "Super", 70, true},
};

} // namespace

qreal targetKeyWidth(const QString& label, int keyCount)
{
    const qsizetype characters = label.size();
    const bool crowded = keyCount >= 4;
    if (characters < 4) {
        return 62;
    }
    if (characters <= 5) {
        return crowded ? 74 : 84;
    }
    if (characters <= 8) {
        return crowded ? 80 : 90;
    }
    return crowded ? 86 : 96;
}

QList<ShortcutVisualKey> keyboardVisualKeys(const Shortcut& shortcut)
{
    QList<ShortcutVisualKey> keys;
    int id = 0;
    for (const ModifierCap& cap : kModifierCaps) {
        if (shortcut.modifiers.contains(cap.member)) {
            const std::optional<QString> name =
                cap.showsName ? std::optional<QString>(QString::fromUtf8(cap.name)) : std::nullopt;
            keys.append({id, QString::fromUtf8(cap.label), name, cap.width, false});
        }
        ++id;
    }
    keys.append({4, shortcut.keyLabel, std::nullopt, targetKeyWidth(shortcut.keyLabel, int(keys.size())), true});
    return keys;
}

QString shortcutDescription(const Shortcut& shortcut)
{
    QStringList parts;
    for (const ModifierCap& cap : kModifierCaps) {
        if (shortcut.modifiers.contains(cap.member)) {
            parts.append(QString::fromUtf8(cap.name));
        }
    }
    parts.append(shortcut.keyLabel);
    return parts.join(QStringLiteral(" + "));
}

Shortcut effectiveShortcut(const ShortcutMap& stored, CaptureAction action)
{
    const QString id = rawValue(action);
    if (const auto it = stored.constFind(id); it != stored.constEnd()) {
        return *it;
    }
    const ShortcutMap& defaults = ShortcutStore::defaultShortcuts();
    if (const auto it = defaults.constFind(id); it != defaults.constEnd()) {
        return *it;
    }
    return Shortcut::defaultRegionCapture;
}

QString shortcutStatusMessage(const ShortcutStatusInputs& inputs, CaptureAction action)
{
    const QString id = rawValue(action);
    if (const auto it = inputs.updateErrors.constFind(id); it != inputs.updateErrors.constEnd()) {
        return *it;
    }
    const QString probe = inputs.probeMessages.value(id, inputs.strings.text(AppStringKey::notChecked));
    if (const auto report = inputs.reports.constFind(id); report != inputs.reports.constEnd()) {
        for (const ShortcutConflict& conflict : report->conflicts) {
            if (conflict.severity == ShortcutConflictSeverity::blocking) {
                return shortcutConflictMessage(conflict.severity, conflict.kind, inputs.strings.language);
            }
        }
        for (const ShortcutConflict& conflict : report->conflicts) {
            if (conflict.severity == ShortcutConflictSeverity::warning) {
                return shortcutConflictMessage(conflict.severity, conflict.kind, inputs.strings.language) +
                       QLatin1Char(' ') + probe;
            }
        }
    }
    return probe;
}

bool showsShortcutProblem(const ShortcutStatusInputs& inputs, CaptureAction action)
{
    const QString id = rawValue(action);
    if (inputs.updateErrors.contains(id)) {
        return true;
    }
    const auto report = inputs.reports.constFind(id);
    return report != inputs.reports.constEnd() && !report->conflicts.isEmpty();
}

} // namespace tavrinox
