#include "core/shortcuts/ShortcutConflictDetector.h"

#include <QHash>

namespace tavrinox::ShortcutConflictDetector {

namespace {

struct Signature {
    quint16 keyCode = 0;
    ShortcutModifiers modifiers;

    friend bool operator==(const Signature&, const Signature&) = default;
};

size_t qHash(const Signature& s, size_t seed = 0)
{
    return qHashMulti(seed, s.keyCode, s.modifiers.rawValue());
}

using ReservedTable = QHash<Signature, ShortcutConflict>;

constexpr ShortcutModifiers kCommand = ShortcutModifiers::command;
constexpr ShortcutModifiers kControlCommand{ShortcutModifiers::control, ShortcutModifiers::command};
constexpr ShortcutModifiers kShiftCommand{ShortcutModifiers::shift, ShortcutModifiers::command};

struct Row {
    quint16 keyCode;
    ShortcutModifiers modifiers;
    const char* message;
};

// Entered as blocking, in this order.
const Row kBlockingRows[] = {
    {KeyCode::digit3, kShiftCommand, "macOS uses Shift+Command+3 for full-screen screenshots."},
    {KeyCode::digit4, kShiftCommand, "macOS uses Shift+Command+4 for selection screenshots."},
    {KeyCode::digit5, kShiftCommand, "macOS uses Shift+Command+5 for Screenshot controls."},
    {KeyCode::space, kCommand, "macOS uses Command+Space for Spotlight."},
    {KeyCode::space, kControlCommand, "macOS uses Control+Command+Space for the Character Viewer."},
    {KeyCode::tab, kCommand, "macOS uses Command+Tab for app switching."},
    {KeyCode::comma, kCommand, "macOS uses Command+, for app settings."},
    {KeyCode::q, kCommand, "macOS uses Command+Q to quit apps."},
    {KeyCode::w, kCommand, "macOS uses Command+W to close windows."},
    {KeyCode::q, kControlCommand, "macOS uses Control+Command+Q to lock the screen."},
    {KeyCode::f, kControlCommand, "macOS uses Control+Command+F to enter or leave full screen."},
    {KeyCode::d, kControlCommand, "macOS uses Control+Command+D to show a word definition."},
};

// Entered as warnings unless the combination is already in the table.
const Row kWarningRows[] = {
    {KeyCode::digit1, kCommand, "Finder uses Command+1 for Icon view."},
    {KeyCode::digit2, kCommand, "Finder uses Command+2 for List view."},
    {KeyCode::digit3, kCommand, "Finder uses Command+3 for Column view."},
    {KeyCode::digit4, kCommand, "Finder uses Command+4 for Gallery view."},
    {KeyCode::a, kControlCommand, "Finder uses Control+Command+A to create an alias."},
    {KeyCode::n, kControlCommand, "Finder uses Control+Command+N to create a folder from selected items."},
    {KeyCode::t, kControlCommand, "Finder uses Control+Command+T to add an item to the sidebar."},
    {KeyCode::c, kShiftCommand,
     "Finder uses Shift+Command+C to open Computer; Microsoft Office uses it to copy formatting."},
    {KeyCode::d, kShiftCommand, "Finder uses Shift+Command+D to open the Desktop folder."},
    {KeyCode::f, kShiftCommand, "Finder uses Shift+Command+F to open Recents."},
    {KeyCode::g, kShiftCommand, "Finder uses Shift+Command+G to open Go to Folder."},
    {KeyCode::h, kShiftCommand, "Finder uses Shift+Command+H to open the Home folder."},
    {KeyCode::i, kShiftCommand, "Finder uses Shift+Command+I to open iCloud Drive."},
    {KeyCode::k, kShiftCommand, "Finder uses Shift+Command+K to open Network."},
    {KeyCode::o, kShiftCommand, "Finder uses Shift+Command+O to open Documents."},
    {KeyCode::p, kShiftCommand, "Finder uses Shift+Command+P to toggle the Preview pane."},
    {KeyCode::u, kShiftCommand, "Finder uses Shift+Command+U to open Utilities."},
    {KeyCode::a, kShiftCommand,
     "Chrome uses Shift+Command+A to search open tabs; Codex may also assign this shortcut."},
    {KeyCode::b, kShiftCommand, "Chrome uses Shift+Command+B to toggle the bookmarks bar."},
    {KeyCode::j, kShiftCommand, "Chrome uses Shift+Command+J to open Downloads."},
    {KeyCode::m, kShiftCommand, "Chrome uses Shift+Command+M for profile controls."},
    {KeyCode::n, kShiftCommand,
     "Chrome uses Shift+Command+N for a new Incognito window; Finder uses it for a new folder."},
    {KeyCode::r, kShiftCommand,
     "Chrome uses Shift+Command+R to reload without cached content; Finder uses it for AirDrop."},
    {KeyCode::t, kShiftCommand,
     "Chrome uses Shift+Command+T to reopen a closed tab; Finder uses it for the tab bar."},
    {KeyCode::w, kShiftCommand, "Chrome uses Shift+Command+W to close the current window."},
    {KeyCode::s, kShiftCommand, "Many Mac apps use Shift+Command+S for Save As."},
    {KeyCode::z, kShiftCommand, "Many Mac apps use Shift+Command+Z for Redo."},
};

struct CommandKeyName {
    quint16 keyCode;
    const char* name;
};

const CommandKeyName kCommandKeyNames[] = {
    {KeyCode::a, "Select All"}, {KeyCode::c, "Copy"}, {KeyCode::f, "Find"},     {KeyCode::h, "Hide"},
    {KeyCode::m, "Minimize"},   {KeyCode::n, "New"},  {KeyCode::o, "Open"},     {KeyCode::p, "Print"},
    {KeyCode::s, "Save"},       {KeyCode::t, "New Tab"}, {KeyCode::v, "Paste"}, {KeyCode::w, "Close"},
    {KeyCode::x, "Cut"},        {KeyCode::z, "Undo"},
};

const Row kLastWarningRow = {KeyCode::v, kControlCommand,
                             "Microsoft Office uses Control+Command+V for Paste Special."};

ReservedTable buildReservedShortcuts()
{
    ReservedTable table;
    const auto enterWarning = [&table](quint16 keyCode, ShortcutModifiers modifiers, const QString& message) {
        const Signature signature{keyCode, modifiers};
        if (!table.contains(signature)) {
            table.insert(signature, ShortcutConflict{ShortcutConflictSeverity::warning,
                                                     ShortcutConflictKind::reserved, message});
        }
    };
    for (const Row& row : kBlockingRows) {
        table.insert(Signature{row.keyCode, row.modifiers},
                     ShortcutConflict{ShortcutConflictSeverity::blocking, ShortcutConflictKind::reserved,
                                      QString::fromUtf8(row.message)});
    }
    for (const Row& row : kWarningRows) {
        enterWarning(row.keyCode, row.modifiers, QString::fromUtf8(row.message));
    }
    for (const CommandKeyName& entry : kCommandKeyNames) {
        enterWarning(entry.keyCode, kCommand,
                     QStringLiteral("Mac apps commonly use this Command-key shortcut for %1.")
                         .arg(QString::fromUtf8(entry.name)));
    }
    enterWarning(kLastWarningRow.keyCode, kLastWarningRow.modifiers, QString::fromUtf8(kLastWarningRow.message));
    return table;
}

// Built once, on first use (thread-safe static initialisation), read-only afterwards.
const ReservedTable& reservedShortcuts()
{
    static const ReservedTable table = buildReservedShortcuts();
    return table;
}

} // namespace

std::optional<ShortcutConflict> reservedConflict(quint16 keyCode, ShortcutModifiers modifiers)
{
    const ReservedTable& table = reservedShortcuts();
    const auto it = table.constFind(Signature{keyCode, modifiers});
    if (it == table.constEnd()) {
        return std::nullopt;
    }
    return *it;
}

int reservedShortcutCount() { return int(reservedShortcuts().size()); }

ShortcutConflictReport report(const Shortcut& candidate, const ShortcutMap& existingShortcuts,
                              const std::optional<QString>& currentActionID)
{
    QList<ShortcutConflict> conflicts;
    for (auto it = existingShortcuts.cbegin(); it != existingShortcuts.cend(); ++it) {
        if (currentActionID && *currentActionID == it.key()) {
            continue;
        }
        if (it.value() == candidate) {
            conflicts.append(ShortcutConflict{ShortcutConflictSeverity::blocking, ShortcutConflictKind::duplicate,
                                              QStringLiteral("Already used by %1.").arg(it.key())});
        }
    }
    if (auto reserved = reservedConflict(candidate.keyCode, candidate.modifiers)) {
        conflicts.append(*reserved);
    }
    if (candidate.modifiers.rawValue() == 0) {
        conflicts.append(ShortcutConflict{ShortcutConflictSeverity::blocking, ShortcutConflictKind::missingModifier,
                                          QStringLiteral("Global shortcuts must include at least one modifier.")});
    } else if (candidate.modifiers.rawValue() == ShortcutModifiers::control.rawValue()) {
        conflicts.append(ShortcutConflict{
            ShortcutConflictSeverity::warning, ShortcutConflictKind::controlOnly,
            QStringLiteral("Control-only shortcuts often conflict with macOS focus and accessibility shortcuts.")});
    }
    return ShortcutConflictReport{candidate, conflicts};
}

} // namespace tavrinox::ShortcutConflictDetector
