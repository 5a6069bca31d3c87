#pragma once

// What the shortcut step shows of the default capture shortcut: the key caps of the keyboard
// picture, the shortcut in words, its status line, and the shortcut in effect for an action.

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

#include "app/foundation/localization/AppStrings.h"
#include "app/output/CaptureAction.h"
#include "core/shortcuts/Shortcut.h"
#include "core/shortcuts/ShortcutConflict.h"

namespace tavrinox {

// One key cap of the keyboard picture, named as the pages name the keys.
struct ShortcutVisualKey {
    int id = 0;  // 0 to 3 the modifiers (control, alt, shift, super), 4 the key itself
    QString label;
    std::optional<QString> sublabel;
    qreal width = 62;  // the narrowest the cap is drawn
    bool isTarget = false;

    friend bool operator==(const ShortcutVisualKey&, const ShortcutVisualKey&) = default;
};

// Width of the key's cap for a label of that many characters after `keyCount` modifier caps.
qreal targetKeyWidth(const QString& label, int keyCount);

// The modifier caps in their fixed order, then the key.
QList<ShortcutVisualKey> keyboardVisualKeys(const Shortcut& shortcut);

// The keys as the pages name them, joined with " + ", e.g. "Ctrl + Super + S".
QString shortcutDescription(const Shortcut& shortcut);

// The stored shortcut of the action, else its built-in default, else the region default.
Shortcut effectiveShortcut(const ShortcutMap& stored, CaptureAction action);

struct ShortcutStatusInputs {
    const QHash<QString, QString>& updateErrors;
    const QHash<QString, QString>& probeMessages;
    const QHash<QString, ShortcutConflictReport>& reports;
    const AppStrings& strings;
};

// An update error alone; else the first blocking conflict alone; else the first warning, a
// blank and the probe text; else the probe text ("Not verified" when never probed).
QString shortcutStatusMessage(const ShortcutStatusInputs& inputs, CaptureAction action);

// Whether the status line shows under the description: an update error, or conflicts.
bool showsShortcutProblem(const ShortcutStatusInputs& inputs, CaptureAction action);

} // namespace tavrinox
