#pragma once

// The program's capture shortcuts as a view reads and changes them: the stored keys, what the
// last checks said about each, the change and recording actions and the notice of any change.
// Maps are keyed by action identifier.

#include <QHash>
#include <QString>

#include <functional>

#include "app/foundation/ChangeNotice.h"
#include "core/shortcuts/Shortcut.h"
#include "core/shortcuts/ShortcutConflict.h"

namespace tavrinox {

struct ShortcutLinks {
    std::function<const ShortcutMap&()> shortcuts;
    // Refusals of the last changes.
    std::function<const QHash<QString, QString>&()> updateErrors;
    // What the desktop said of each key when the hot keys were registered.
    std::function<const QHash<QString, QString>&()> probeMessages;
    std::function<const QHash<QString, ShortcutConflictReport>&()> reports;
    // Checks and stores the shortcut of an action.
    std::function<void(const QString& actionID, const Shortcut& shortcut)> update;
    // Every recorder reports its start (true) and its end (false) exactly once.
    std::function<void(bool recording)> setRecording;
    // Checks every shortcut for conflicts again.
    std::function<void()> refreshReports;
    // The shortcuts, the reports, the probe messages or the update errors changed.
    ChangeNotice changed;
};

} // namespace tavrinox
