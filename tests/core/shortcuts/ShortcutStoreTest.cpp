/*
 * These tests run a ShortcutStore over in-memory user defaults and check what it returns, what it
 * writes and how often it writes. A load overlays the stored entries on the default shortcuts.
 * When the current key is absent, the load looks through the older keys, converts the first one
 * present and saves the result under the current key. Updates start from such a load, so they
 * carry migrated entries along. The write counter and the raw stored values show when a load must
 * leave storage alone.
 */
#include "core/shortcuts/ShortcutStore.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include "platform/UserDefaultsShortcutStorage.h"
#include "platform/fake/InMemoryUserDefaults.h"
#include "tests/support/QtPrinters.h"

namespace tavrinox {
namespace {

// The keys are spelled out here rather than taken from ShortcutStore, so a changed constant there
// fails StaticTables instead of silently moving where users' shortcuts are looked up.
const QString kV4 = QStringLiteral("com.orvimbelt.brevolin.shortcuts.v4");
const QString kV3 = QStringLiteral("com.orvimbelt.brevolin.shortcuts.v3");
const QString kV2 = QStringLiteral("com.orvimbelt.brevolin.shortcuts.v2");
const QString kV1 = QStringLiteral("com.orvimbelt.brevolin.shortcuts.v1");
const QString kLegacy = QStringLiteral("com.orvimbelt.plavis.shortcuts.v1");

Shortcut key(quint16 code, const char* label, qint64 modifiers)
{
    return Shortcut(code, QString::fromLatin1(label), ShortcutModifiers(modifiers));
}

// The QByteArray type matters: stored JSON counts as data when it is bytes, while the same text
// held as a QString is ignored.
QByteArray json(const char* text) { return QByteArray(text); }

struct StoreFixture {
    // Must stay declared before store. Members are built in declaration order and destroyed in
    // reverse, so the defaults exist before the storage is built on them and outlive it.
    InMemoryUserDefaults defaults;
    ShortcutStore store;

    explicit StoreFixture(UserDefaults::Values initial = {}, QString key = ShortcutStore::defaultStorageKey)
        : defaults(std::move(initial)),
          store(std::make_unique<UserDefaultsShortcutStorage>(defaults), std::move(key))
    {
    }

    ShortcutMap stored(const QString& key = kV4) const
    {
        // An absent key and a stored empty map both come back as an empty map. A test that expects
        // an empty map must also check contains().
        const auto data = defaults.dataForKey(key);
        return data ? ShortcutStore::decode(*data) : ShortcutMap{};
    }
};

// Builds what a load should return: an override replaces the default of the same identifier, and
// an identifier without a default is added. Overriding "region" leaves four entries, while adding
// "scrolling" makes five.
ShortcutMap withDefaults(std::initializer_list<std::pair<const char*, Shortcut>> overrides)
{
    ShortcutMap map = ShortcutStore::defaultShortcuts();
    for (const auto& [id, shortcut] : overrides) {
        map.insert(QString::fromLatin1(id), shortcut);
    }
    return map;
}

TEST(ShortcutStore, StaticTables)
{
    EXPECT_EQ(ShortcutStore::defaultStorageKey, kV4);
    EXPECT_EQ(ShortcutStore::legacyStorageKey, kLegacy);
    // The list comparison also fixes the order. The first four identifiers have a default
    // shortcut; the last three have none until one is stored.
    EXPECT_EQ(ShortcutStore::supportedActionIDs(),
              (QStringList{"region", "window", "fullDisplay", "colorPicker", "scrolling", "openMainWindow",
                           "openRecentCapture"}));
    EXPECT_EQ(ShortcutStore::defaultShortcuts(), (ShortcutMap{{"region", Shortcut::defaultRegionCapture},
                                                              {"window", Shortcut::defaultWindowCapture},
                                                              {"fullDisplay", Shortcut::defaultFullDisplayCapture},
                                                              {"colorPicker", Shortcut::defaultColorPicker}}));
}

// What a load returns for data under the current key, and that it never writes.
TEST(ShortcutStore, LoadFromCurrentKey)
{
    // Decoding is all or nothing: one entry without a label, or an unreadable value under an
    // unsupported identifier, discards the valid region beside it and yields the plain defaults. A
    // readable unsupported entry is merely left out of the result. Unreadable or empty data still
    // counts as present, so it blocks migration.
    struct Case {
        const char* name;
        QVariant value;
        ShortcutMap expected;
    } cases[] = {
        {"supported and unknown entries",
         QVariant(json(R"({"region":{"keyCode":18,"keyLabel":"1","modifiers":12},)"
                       R"("foo":{"keyCode":2,"keyLabel":"D","modifiers":8}})")),
         withDefaults({{"region", key(18, "1", 12)}})},
        {"extra action without default",
         QVariant(json(R"({"scrolling":{"keyCode":1,"keyLabel":"S","modifiers":3}})")),
         withDefaults({{"scrolling", key(1, "S", 3)}})},
        {"one shortcut lacks its label",
         QVariant(json(R"({"region":{"keyCode":18,"keyLabel":"1","modifiers":12},)"
                       R"("window":{"keyCode":7,"modifiers":9}})")),
         ShortcutStore::defaultShortcuts()},
        {"an unsupported entry is unreadable",
         QVariant(json(R"({"region":{"keyCode":18,"keyLabel":"1","modifiers":12},"foo":3})")),
         ShortcutStore::defaultShortcuts()},
        {"empty object", QVariant(json("{}")), ShortcutStore::defaultShortcuts()},
        {"not JSON", QVariant(json("not json")), ShortcutStore::defaultShortcuts()},
        {"JSON array", QVariant(json("[]")), ShortcutStore::defaultShortcuts()},
        {"empty data", QVariant(QByteArray()), ShortcutStore::defaultShortcuts()},
    };
    for (const Case& c : cases) {
        // An older key that would migrate if the current one counted as absent.
        StoreFixture f({{kV4, c.value}, {kV3, json(R"({"region":{"keyCode":5,"keyLabel":"G","modifiers":9}})")}});
        EXPECT_EQ(f.store.loadShortcuts(), c.expected) << c.name;
        EXPECT_EQ(f.defaults.persistCount(), 0) << c.name;
        EXPECT_EQ(f.defaults.object(kV4), c.value) << c.name;  // left in place
    }
}

TEST(ShortcutStore, NonDataValueCountsAsAbsent)
{
    // The text is valid shortcut JSON, so key code 5 would show up in the result if the string
    // were read as data.
    StoreFixture f({{kV4, QVariant(QStringLiteral(R"({"region":{"keyCode":5,"keyLabel":"G","modifiers":9}})"))}});
    EXPECT_EQ(f.store.loadShortcuts(), ShortcutStore::defaultShortcuts());
    EXPECT_EQ(f.defaults.persistCount(), 0);
}

TEST(ShortcutStore, NothingStoredWritesNothing)
{
    StoreFixture f;
    EXPECT_EQ(f.store.loadShortcuts(), ShortcutStore::defaultShortcuts());
    EXPECT_EQ(f.defaults.persistCount(), 0);
    // Rules out an empty entry as well: the returned defaults exist in memory alone, and the
    // current key stays absent.
    EXPECT_FALSE(f.defaults.contains(kV4));
}

// Migration from each older key: what is saved under the current key and what the load returns.
TEST(ShortcutStore, Migrations)
{
    // Each older key is compared with the defaults of its own time: modifiers 12 for v3, 5 for v2,
    // 14 for v1 and the legacy key. An entry equal to its old default becomes the current default,
    // or is dropped if there is none; any difference, even "r" as a label, keeps it. In the first
    // case region 0/"A"/12 becomes 1/"S"/9, while window keeps modifiers 4. Those two entries are
    // saved, and the load adds the other two defaults. Keys are tried as v3, v2, v1, legacy, and
    // maps from different keys are not merged.
    struct Case {
        const char* name;
        UserDefaults::Values older;
        ShortcutMap saved;
        ShortcutMap loaded;
    } cases[] = {
        {"v3: unchanged default follows the new default, changed one stays",
         {{kV3, json(R"({"region":{"keyCode":0,"keyLabel":"A","modifiers":12},)"
                     R"("window":{"keyCode":13,"keyLabel":"W","modifiers":4}})")}},
         {{"region", Shortcut::defaultRegionCapture}, {"window", key(13, "W", 4)}},
         withDefaults({{"window", key(13, "W", 4)}})},
        {"v3: every old default, unknown identifiers dropped",
         {{kV3, json(R"({"region":{"keyCode":0,"keyLabel":"A","modifiers":12},)"
                     R"("window":{"keyCode":13,"keyLabel":"W","modifiers":12},)"
                     R"("fullDisplay":{"keyCode":3,"keyLabel":"F","modifiers":12},)"
                     R"("colorPicker":{"keyCode":8,"keyLabel":"C","modifiers":12},)"
                     R"("bar":{"keyCode":8,"keyLabel":"C","modifiers":12}})")}},
         ShortcutStore::defaultShortcuts(),
         ShortcutStore::defaultShortcuts()},
        {"v2: Shift+Command is not a v2 default, so the user's region stays",
         {{kV2, json(R"({"region":{"keyCode":0,"keyLabel":"A","modifiers":12}})")}},
         {{"region", key(0, "A", 12)}},
         withDefaults({{"region", key(0, "A", 12)}})},
        {"v2: Control+Shift defaults follow the new ones",
         {{kV2, json(R"({"window":{"keyCode":13,"keyLabel":"W","modifiers":5},)"
                     R"("colorPicker":{"keyCode":8,"keyLabel":"C","modifiers":5}})")}},
         {{"window", Shortcut::defaultWindowCapture}, {"colorPicker", Shortcut::defaultColorPicker}},
         ShortcutStore::defaultShortcuts()},
        {"legacy: an old default without a current one is left out",
         {{kLegacy, json(R"({"scrolling":{"keyCode":1,"keyLabel":"S","modifiers":14}})")}},
         {},
         ShortcutStore::defaultShortcuts()},
        {"v1: unchanged defaults, a changed one, label differences count",
         {{kV1, json(R"({"region":{"keyCode":21,"keyLabel":"4","modifiers":14},)"
                     R"("openMainWindow":{"keyCode":31,"keyLabel":"O","modifiers":14},)"
                     R"("openRecentCapture":{"keyCode":15,"keyLabel":"r","modifiers":14},)"
                     R"("window":{"keyCode":23,"keyLabel":"5","modifiers":10}})")}},
         {{"region", Shortcut::defaultRegionCapture},
          {"openRecentCapture", key(15, "r", 14)},
          {"window", key(23, "5", 10)}},
         withDefaults({{"openRecentCapture", key(15, "r", 14)}, {"window", key(23, "5", 10)}})},
        {"v3 wins over the older keys",
         {{kV3, json(R"({"window":{"keyCode":40,"keyLabel":"K","modifiers":9}})")},
          {kV2, json(R"({"region":{"keyCode":41,"keyLabel":"L","modifiers":9}})")},
          {kLegacy, json(R"({"region":{"keyCode":42,"keyLabel":"M","modifiers":9}})")}},
         {{"window", key(40, "K", 9)}},
         withDefaults({{"window", key(40, "K", 9)}})},
        {"v1 is tried before the legacy key",
         {{kV1, json(R"({"window":{"keyCode":40,"keyLabel":"K","modifiers":9}})")},
          {kLegacy, json(R"({"region":{"keyCode":42,"keyLabel":"M","modifiers":9}})")}},
         {{"window", key(40, "K", 9)}},
         withDefaults({{"window", key(40, "K", 9)}})},
        {"an empty older map is still a source",
         {{kV2, json("{}")}, {kV1, json(R"({"window":{"keyCode":40,"keyLabel":"K","modifiers":9}})")}},
         {},
         ShortcutStore::defaultShortcuts()},
    };
    for (const Case& c : cases) {
        StoreFixture f(c.older);
        EXPECT_EQ(f.store.loadShortcuts(), c.loaded) << c.name;
        // Needed before the comparison below, because two cases expect an empty saved map and
        // stored() returns the same for a key that was never written.
        ASSERT_TRUE(f.defaults.contains(kV4)) << c.name;
        EXPECT_EQ(f.stored(), c.saved) << c.name;
        for (auto it = c.older.cbegin(); it != c.older.cend(); ++it) {
            EXPECT_EQ(f.defaults.object(it.key()), it.value()) << c.name;  // older keys untouched
        }
        // Once the current key holds data, migration never runs again.
        const int writes = f.defaults.persistCount();
        // The first load has already written, so the count is compared with its value from just
        // before this call, not with zero.
        EXPECT_EQ(f.store.loadShortcuts(), c.loaded) << c.name;
        EXPECT_EQ(f.defaults.persistCount(), writes) << c.name;
    }
}

TEST(ShortcutStore, UndecodableOlderKeyStopsTheMigration)
{
    // The v3 region has no label, so the v3 map cannot be decoded. The readable v2 region must not
    // be used in its place, and since nothing is written, the next load meets the same v3 data
    // again.
    StoreFixture f({{kV3, json(R"({"region":{"keyCode":0,"modifiers":12}})")},
                    {kV2, json(R"({"region":{"keyCode":41,"keyLabel":"L","modifiers":9}})")}});
    EXPECT_EQ(f.store.loadShortcuts(), ShortcutStore::defaultShortcuts());
    EXPECT_FALSE(f.defaults.contains(kV4));
    EXPECT_EQ(f.defaults.persistCount(), 0);
}

TEST(ShortcutStore, OtherStorageKeyNeverMigrates)
{
    // Migration belongs to the default storage key alone. A store on another key must neither pick
    // up the v3 window nor write to the current key.
    const QString other = QStringLiteral("test.shortcuts");
    StoreFixture f({{kV3, json(R"({"window":{"keyCode":40,"keyLabel":"K","modifiers":9}})")}}, other);
    EXPECT_EQ(f.store.loadShortcuts(), ShortcutStore::defaultShortcuts());
    EXPECT_EQ(f.defaults.persistCount(), 0);

    f.store.updateShortcut(QStringLiteral("region"), key(40, "K", 3));
    EXPECT_FALSE(f.defaults.contains(kV4));
    // An update stores the whole loaded map with the change applied, so the untouched defaults are
    // written out too.
    EXPECT_EQ(f.stored(other), withDefaults({{"region", key(40, "K", 3)}}));
}

TEST(ShortcutStore, SaveAndUpdate)
{
    // The unsupported "foo" lets the test show that an update rewrites the stored data without it,
    // although a load by itself leaves the data in place.
    StoreFixture f({{kV4, json(R"({"region":{"keyCode":18,"keyLabel":"1","modifiers":12},)"
                               R"("foo":{"keyCode":2,"keyLabel":"D","modifiers":8}})")}});

    const Shortcut controlOptionS = key(1, "S", 3);
    const ShortcutMap afterScrolling = f.store.updateShortcut(QStringLiteral("scrolling"), controlOptionS);
    const ShortcutMap expected = withDefaults({{"region", key(18, "1", 12)}, {"scrolling", controlOptionS}});
    EXPECT_EQ(afterScrolling, expected);
    EXPECT_EQ(f.stored(), expected);  // "foo" is gone from the stored data
    EXPECT_EQ(f.store.loadShortcuts(), expected);

    ShortcutMap withUnknown = expected;
    withUnknown.insert(QStringLiteral("bar"), key(2, "D", 9));
    // An unsupported identifier does appear in the returned map, but the next load does not give
    // it back.
    EXPECT_EQ(f.store.updateShortcut(QStringLiteral("bar"), key(2, "D", 9)), withUnknown);
    EXPECT_EQ(f.store.loadShortcuts(), expected);

    // Saving replaces the stored value as a whole and fills in no defaults: region and scrolling
    // are gone afterwards. The unnamed bit survives, as 1 | 16 is written as 17.
    EXPECT_TRUE(f.store.saveShortcuts({{QStringLiteral("window"), key(7, "X", 1 | 16)}}));
    EXPECT_EQ(f.defaults.dataForKey(kV4),
              QByteArray(R"({"window":{"keyCode":7,"keyLabel":"X","modifiers":17}})"));
}

TEST(ShortcutStore, UpdateMigratesFirst)
{
    // If the update wrote before migrating, the current key would hold data, the v3 map would no
    // longer be consulted, and the user's window shortcut would be lost.
    StoreFixture f({{kV3, json(R"({"window":{"keyCode":13,"keyLabel":"W","modifiers":4}})")}});
    const ShortcutMap result = f.store.updateShortcut(QStringLiteral("region"), key(40, "K", 9));
    const ShortcutMap expected = withDefaults({{"region", key(40, "K", 9)}, {"window", key(13, "W", 4)}});
    EXPECT_EQ(result, expected);
    EXPECT_EQ(f.stored(), expected);
}

} // namespace
} // namespace tavrinox
