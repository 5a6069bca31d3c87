/*
 * Stateless helpers that turn a shortcut and the state of its binding into what the shortcut step
 * draws: key caps, wording and a status line. The caller hands in the stored map or the status
 * hashes, and each is looked up by the action's raw value. The lookups fall back in stages, so an
 * action without any entry still gets a shortcut and a status text.
 */
#include "app/permissions/onboarding/OnboardingShortcutText.h"

#include "app/foundation/shortcuts/ShortcutConflictMessages.h"
#include "core/shortcuts/ShortcutStore.h"

namespace tavrinox {

namespace {

struct ModifierCap {
    ShortcutModifiers member;
    qreal width;  // the narrowest the cap is drawn; a longer name widens it
};

// The modifier caps in their fixed order, named as every page names them (Ctrl, Alt, Shift,
// Super: the recorder stores Qt's Alt and Meta in the option and command bits).
const ModifierCap kModifierCaps[] = {
    {ShortcutModifiers::control, 62},
    {ShortcutModifiers::option, 58},
    {ShortcutModifiers::shift, 52},
    {ShortcutModifiers::command, 70},
};

QString modifierName(ShortcutModifiers member)
{
    // Expects a single modifier, so the first name is the whole answer; the empty check is there
    // because constFirst needs a non-empty list.
    const QStringList names = ShortcutModifiers(member).displayNames();
    return names.isEmpty() ? QString() : names.constFirst();
}

} // namespace

qreal targetKeyWidth(const QString& label, int keyCount)
{
    const qsizetype characters = label.size();
    // Crowded means all four modifiers are held, which leaves less room for the key: "Return" (6
    // characters) gets 90 after two caps and 80 after four. Labels under four characters keep 62
    // either way.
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
            keys.append({id, modifierName(cap.member), std::nullopt, cap.width, false});
        }
        // Counts skipped modifiers too, so an id stands for the same modifier in every shortcut:
        // with Shift alone held, its cap has id 2 and the key id 4.
        ++id;
    }
    const QString key = Shortcut::displayKeyLabel(shortcut.keyLabel);
    // The size is read before the append, so it counts the modifier caps alone.
    keys.append({4, key, std::nullopt, targetKeyWidth(key, int(keys.size())), true});
    return keys;
}

QString shortcutDescription(const Shortcut& shortcut) { return shortcut.displayKeys().join(QStringLiteral(" + ")); }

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
                return shortcutConflictMessage(conflict.severity, conflict, report->shortcut, inputs.strings.language);
            }
        }
        // Warnings wait for a second pass so that one listed ahead of a blocking conflict cannot
        // hide it.
        for (const ShortcutConflict& conflict : report->conflicts) {
            if (conflict.severity == ShortcutConflictSeverity::warning) {
                return shortcutConflictMessage(conflict.severity, conflict, report->shortcut, inputs.strings.language) +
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
    // A conflict of any severity counts here, whichever text shortcutStatusMessage picks.
    return report != inputs.reports.constEnd() && !report->conflicts.isEmpty();
}

} // namespace tavrinox
