/*
 * Lays the user's stored shortcuts over the defaults and, for the default storage key, takes them
 * over from older keys. A load decodes the data under the store's own key and merges it. If that
 * key holds nothing, the older keys are tried, and the first one with data is rewritten against
 * the defaults of its version, saved under the current key and merged. Nothing is cached, so each
 * load reads storage again, and an update is a load followed by a save of the whole map.
 */
#include "core/shortcuts/ShortcutStore.h"

#include <QJsonObject>

#include <utility>
#include <vector>

namespace tavrinox {

const QString ShortcutStore::defaultStorageKey = QStringLiteral("com.orvimbelt.brevolin.shortcuts.v4");
const QString ShortcutStore::legacyStorageKey = QStringLiteral("com.orvimbelt.plavis.shortcuts.v1");

const QStringList& ShortcutStore::supportedActionIDs()
{
    static const QStringList ids{
        QStringLiteral("region"),        QStringLiteral("window"),         QStringLiteral("fullDisplay"),
        QStringLiteral("colorPicker"),   QStringLiteral("scrolling"),      QStringLiteral("openMainWindow"),
        QStringLiteral("openRecentCapture"),
    };
    return ids;
}

const ShortcutMap& ShortcutStore::defaultShortcuts()
{
    static const ShortcutMap defaults{
        {QStringLiteral("region"), Shortcut::defaultRegionCapture},
        {QStringLiteral("window"), Shortcut::defaultWindowCapture},
        {QStringLiteral("fullDisplay"), Shortcut::defaultFullDisplayCapture},
        {QStringLiteral("colorPicker"), Shortcut::defaultColorPicker},
    };
    return defaults;
}

namespace {

// Builds one table in which all entries share the same modifiers; labels and identifiers are read
// as Latin-1, so they must stay within it.
ShortcutMap oldDefaultTable(std::initializer_list<std::tuple<const char*, quint16, const char*>> entries,
                            ShortcutModifiers modifiers)
{
    ShortcutMap table;
    for (const auto& [action, keyCode, label] : entries) {
        table.insert(QString::fromLatin1(action), Shortcut(keyCode, QString::fromLatin1(label), modifiers));
    }
    return table;
}

// The old default tables must keep their values: rewrittenFromOldDefaults recognises an untouched
// shortcut only by equality with them, so an edited entry would make it pass for the user's own
// choice.
const ShortcutMap& version3Defaults()
{
    static const ShortcutMap table = oldDefaultTable(
        {{"region", 0, "A"}, {"window", 13, "W"}, {"fullDisplay", 3, "F"}, {"colorPicker", 8, "C"}},
        ShortcutModifiers{ShortcutModifiers::shift, ShortcutModifiers::command});
    return table;
}

// Same keys as version 3 and only the modifiers differ: control and shift give raw value 1 | 4 =
// 5, against 4 | 8 = 12 there.
const ShortcutMap& version2Defaults()
{
    static const ShortcutMap table = oldDefaultTable(
        {{"region", 0, "A"}, {"window", 13, "W"}, {"fullDisplay", 3, "F"}, {"colorPicker", 8, "C"}},
        ShortcutModifiers{ShortcutModifiers::control, ShortcutModifiers::shift});
    return table;
}

const ShortcutMap& version1Defaults()
{
    static const ShortcutMap table = oldDefaultTable(
        {{"region", 21, "4"},
         {"window", 23, "5"},
         {"fullDisplay", 20, "3"},
         {"scrolling", 1, "S"},
         {"colorPicker", 8, "C"},
         {"openMainWindow", 31, "O"},
         {"openRecentCapture", 15, "R"}},
        ShortcutModifiers{ShortcutModifiers::option, ShortcutModifiers::shift, ShortcutModifiers::command});
    return table;
}

// Older keys in the order they are tried, each with the defaults of its version.
std::vector<std::pair<QString, const ShortcutMap*>> migrationSources()
{
    // Newest first, because loadShortcuts stops at the first key that holds data. The pointers
    // stay valid after the vector is gone, since they refer to function-local statics.
    return {
        {QStringLiteral("com.orvimbelt.brevolin.shortcuts.v3"), &version3Defaults()},
        {QStringLiteral("com.orvimbelt.brevolin.shortcuts.v2"), &version2Defaults()},
        {QStringLiteral("com.orvimbelt.brevolin.shortcuts.v1"), &version1Defaults()},
        {ShortcutStore::legacyStorageKey, &version1Defaults()},
    };
}

} // namespace

QStringList ShortcutStore::storageKeys()
{
    QStringList keys{defaultStorageKey};
    for (const auto& [key, oldDefaults] : migrationSources()) {
        keys.append(key);
    }
    return keys;
}

ShortcutStore::ShortcutStore(std::unique_ptr<ShortcutStorage> userDefaults, QString storageKey, ShortcutMap defaults)
    : userDefaults_(std::move(userDefaults)), storageKey_(std::move(storageKey)), defaults_(std::move(defaults))
{
}

QByteArray ShortcutStore::encode(const ShortcutMap& shortcuts)
{
    QJsonObject object;
    for (auto it = shortcuts.cbegin(); it != shortcuts.cend(); ++it) {
        object.insert(it.key(), it.value().toJson());
    }
    return compactJson(object);
}

// Keeps unsupported identifiers; merged and rewrittenFromOldDefaults drop them later. One entry
// that throws abandons the whole map, not just itself.
ShortcutMap ShortcutStore::decode(const QByteArray& data)
{
    const JsonObjectReader object(parseJson(data));
    ShortcutMap shortcuts;
    for (auto it = object.object().constBegin(); it != object.object().constEnd(); ++it) {
        shortcuts.insert(it.key(), Shortcut::fromJson(JsonValueReader(it.value(), object.childPath(it.key()))));
    }
    return shortcuts;
}

// Starts from the defaults and replaces only supported actions found in the stored map. With the
// built-in defaults, a stored map holding just "scrolling" yields five entries: the four defaults
// and that one. An action with neither a stored nor a default shortcut stays absent.
ShortcutMap ShortcutStore::merged(const ShortcutMap& stored) const
{
    ShortcutMap result = defaults_;
    for (const QString& id : supportedActionIDs()) {
        const auto it = stored.constFind(id);
        if (it != stored.constEnd()) {
            result.insert(id, *it);
        }
    }
    return result;
}

// Separates untouched shortcuts from chosen ones. With the built-in defaults, a version 1 "region"
// still on key code 21 gets today's default, an untouched "scrolling" is dropped because it has no
// default now, and a "window" the user changed is kept as it is. An action the old table lacks
// also counts as chosen.
ShortcutMap ShortcutStore::rewrittenFromOldDefaults(const ShortcutMap& stored, const ShortcutMap& oldDefaults) const
{
    ShortcutMap result;
    for (const QString& id : supportedActionIDs()) {
        const auto it = stored.constFind(id);
        if (it == stored.constEnd()) {
            continue;
        }
        const auto old = oldDefaults.constFind(id);
        if (old != oldDefaults.constEnd() && *old == *it) {
            // Never changed by the user: it follows the current default, or has none.
            const auto current = defaults_.constFind(id);
            if (current != defaults_.constEnd()) {
                result.insert(id, *current);
            }
        } else {
            result.insert(id, *it);
        }
    }
    return result;
}

ShortcutMap ShortcutStore::loadShortcuts() const
{
    // Data under the store's own key ends the search even when it can't be decoded; the older keys
    // are not consulted then, and the unreadable data is left in place.
    if (const auto data = userDefaults_->dataForKey(storageKey_)) {
        try {
            return merged(decode(*data));
        } catch (const DecodingError&) {
            return defaults_;
        }
    }
    // Only the default key inherits from older versions; a store with another key starts from its
    // defaults.
    if (storageKey_ != defaultStorageKey) {
        return defaults_;
    }
    for (const auto& [key, oldDefaults] : migrationSources()) {
        const auto data = userDefaults_->dataForKey(key);
        if (!data) {
            continue;
        }
        ShortcutMap decoded;
        try {
            decoded = decode(*data);
        } catch (const DecodingError&) {
            // Returns without saving or trying the older keys, so the next load meets the same
            // data again.
            return defaults_;
        }
        const ShortcutMap rewritten = rewrittenFromOldDefaults(decoded, *oldDefaults);
        // Saved before merging, so actions missing from the old data stay missing from storage and
        // keep following the defaults. The old key is not removed; the new one simply takes
        // precedence from now on.
        saveShortcuts(rewritten);
        return merged(rewritten);
    }
    return defaults_;
}

// Replaces the whole stored value, so an action left out of the map loses its stored shortcut. An
// empty map is still written as an object, and its presence then keeps loadShortcuts from
// migrating.
bool ShortcutStore::saveShortcuts(const ShortcutMap& shortcuts) const
{
    ShortcutMap supported;
    for (auto it = shortcuts.cbegin(); it != shortcuts.cend(); ++it) {
        if (supportedActionIDs().contains(it.key())) {
            supported.insert(it.key(), it.value());
        }
    }
    userDefaults_->setData(storageKey_, encode(supported));
    return true;
}

ShortcutMap ShortcutStore::updateShortcut(const QString& actionID, const Shortcut& shortcut) const
{
    // The loaded map includes the defaults, so saving it stores them explicitly along with the
    // changed entry.
    ShortcutMap shortcuts = loadShortcuts();
    shortcuts.insert(actionID, shortcut);
    saveShortcuts(shortcuts);
    return shortcuts;
}

} // namespace tavrinox
