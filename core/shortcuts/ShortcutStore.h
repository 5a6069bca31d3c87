#pragma once

#include <QString>
#include <QStringList>

#include <memory>

#include "core/shortcuts/Shortcut.h"
#include "core/shortcuts/ShortcutStorage.h"

namespace tavrinox {

// The user's global shortcuts: a JSON map from action identifier to shortcut in the user's
// settings, laid over built-in defaults and migrated once from the keys of earlier versions.
// It never fails loudly: anything unreadable yields the defaults. No cache; main thread only.
class ShortcutStore {
public:
    static const QString defaultStorageKey;  // "com.orvimbelt.brevolin.shortcuts.v4"
    static const QString legacyStorageKey;   // "com.orvimbelt.plavis.shortcuts.v1"
    // Every key the store reads: its own and those it migrates from.
    static QStringList storageKeys();
    // region, window, fullDisplay, colorPicker, scrolling, openMainWindow, openRecentCapture
    static const QStringList& supportedActionIDs();
    // The four capture shortcuts with Control + Command.
    static const ShortcutMap& defaultShortcuts();

    explicit ShortcutStore(std::unique_ptr<ShortcutStorage> userDefaults,
                           QString storageKey = defaultStorageKey, ShortcutMap defaults = defaultShortcuts());

    ShortcutStorage& userDefaults() const { return *userDefaults_; }
    const QString& storageKey() const { return storageKey_; }
    const ShortcutMap& defaults() const { return defaults_; }

    // The effective shortcuts. Writes once when it migrates from an older key.
    ShortcutMap loadShortcuts() const;
    // Stores the supported entries; false when nothing could be written.
    bool saveShortcuts(const ShortcutMap& shortcuts) const;
    // Load, set, save; returns the map as set, including an unsupported identifier (not stored).
    ShortcutMap updateShortcut(const QString& actionID, const Shortcut& shortcut) const;

    // The stored JSON form.
    static QByteArray encode(const ShortcutMap& shortcuts);
    // Throws DecodingError.
    static ShortcutMap decode(const QByteArray& data);

private:
    ShortcutMap merged(const ShortcutMap& stored) const;
    ShortcutMap rewrittenFromOldDefaults(const ShortcutMap& stored, const ShortcutMap& oldDefaults) const;

    std::unique_ptr<ShortcutStorage> userDefaults_;
    QString storageKey_;
    ShortcutMap defaults_;
};

} // namespace tavrinox
