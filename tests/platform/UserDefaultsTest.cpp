#include "platform/fake/InMemoryUserDefaults.h"
#include "platform/linux/JsonFileUserDefaults.h"
#include "tests/support/Eventually.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QVariantMap>

#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>
#include <sys/stat.h>

using namespace tavrinox;
using tavrinox::test::TempDir;

TEST(UserDefaults, TypedValuesSurviveAReopen)
{
    TempDir dir;
    const QString path = dir.file("config/Tavrinox/defaults.json");
    {
        JsonFileUserDefaults d(path);
        d.setBool("flag.v1", true);
        d.setInteger("big.v1", 9007199254740993LL);  // not representable as a double
        d.setDouble("ratio.v1", 0.1);
        d.setString("name", QString::fromUtf8("Capture \xE6\x88\xAA\xE5\x9B\xBE"));
        d.setData("blob", QByteArray("\x00\x01\xff", 3));
        d.setStringArray("list", {"a", "", "c"});
        d.setValue("map", QVariantMap{{"k", qint64(3)}, {"n", QVariantList{true, 2.5}}});
        d.setInteger("removed", 1);
        d.removeObject("removed");
    }
    JsonFileUserDefaults d(path);
    EXPECT_TRUE(d.quarantinedFilePath().isEmpty());
    EXPECT_EQ(d.object("flag.v1")->typeId(), QMetaType::Bool);
    EXPECT_EQ(d.integerForKey("big.v1"), 9007199254740993LL);
    EXPECT_EQ(d.object("ratio.v1")->typeId(), QMetaType::Double);
    EXPECT_EQ(d.doubleForKey("ratio.v1"), 0.1);
    EXPECT_EQ(*d.stringForKey("name"), QString::fromUtf8("Capture \xE6\x88\xAA\xE5\x9B\xBE"));
    EXPECT_EQ(*d.dataForKey("blob"), QByteArray("\x00\x01\xff", 3));
    EXPECT_EQ(*d.stringArrayForKey("list"), QStringList({"a", "", "c"}));
    const QVariantMap map = d.object("map")->toMap();
    EXPECT_EQ(map.value("k").typeId(), QMetaType::LongLong);
    EXPECT_EQ(map.value("n").toList().at(1).toDouble(), 2.5);
    EXPECT_FALSE(d.contains("removed"));

    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Only the store itself remains: no temporary file is left behind.
    EXPECT_EQ(QDir(dir.file("config/Tavrinox")).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST(UserDefaults, CorruptFileIsKeptAsideAndNeverOverwritten)
{
    TempDir dir;
    const QString path = dir.file("defaults.json");
    for (const QByteArray& damaged : {QByteArray("{\"format\": \"tavr"), QByteArray("[1,2]"),
                                      QByteArray("{\"format\":\"tavrinox.userDefaults\",\"version\":1,"
                                                 "\"values\":{\"k\":{\"type\":\"integer\",\"value\":\"x\"}}}")}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(damaged);
        f.close();

        JsonFileUserDefaults d(path);
        EXPECT_TRUE(d.keys().isEmpty());
        ASSERT_FALSE(d.quarantinedFilePath().isEmpty());
        QFile aside(d.quarantinedFilePath());
        ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
        EXPECT_EQ(aside.readAll(), damaged);
        d.setBool("fresh", true);
        EXPECT_TRUE(JsonFileUserDefaults(path).boolForKey("fresh"));
        QFile::remove(path);
    }
}

TEST(UserDefaults, UnwritableFolderKeepsValuesInMemory)
{
    TempDir dir;
    QFile blocker(dir.file("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    JsonFileUserDefaults d(dir.file("file/defaults.json"));  // parent is a file
    d.setString("k", "v");
    EXPECT_EQ(*d.stringForKey("k"), "v");
    EXPECT_FALSE(d.lastWriteError().isEmpty());
}

TEST(UserDefaults, TypedReadersConvertLikeADesktopStore)
{
    InMemoryUserDefaults d({{"int", qint64(3)}, {"double", 2.9}, {"neg", -2.9}, {"yes", QString("YES")},
                            {"numtext", QString("42")}, {"text", QString("abc")}, {"bool", true},
                            {"mixed", QVariantList{QString("a"), qint64(1)}}});
    struct Case { const char* key; bool b; qint64 i; double d; };
    const Case cases[] = {
        {"int", true, 3, 3.0},   {"double", true, 2, 2.9},   {"neg", true, -2, -2.9},
        {"yes", true, 0, 0.0},   {"numtext", true, 42, 42.0}, {"text", false, 0, 0.0},
        {"bool", true, 1, 1.0},  {"missing", false, 0, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(d.boolForKey(c.key), c.b) << c.key;
        EXPECT_EQ(d.integerForKey(c.key), c.i) << c.key;
        EXPECT_EQ(d.doubleForKey(c.key), c.d) << c.key;
    }
    EXPECT_EQ(*d.stringForKey("int"), "3");
    EXPECT_FALSE(d.stringForKey("mixed").has_value());
    EXPECT_FALSE(d.stringArrayForKey("mixed").has_value());
    EXPECT_FALSE(d.dataForKey("text").has_value());
}

TEST(UserDefaults, ObserversHearEveryChange)
{
    InMemoryUserDefaults d;
    QStringList heard;
    UserDefaults::Observation observation = d.observe([&](const QString& key) { heard << key; });
    d.setBool("a", true);
    d.removeObject("a");
    d.removeObject("a");  // nothing to remove: no notification, no write
    observation.reset();
    d.setBool("b", true);
    EXPECT_EQ(heard, QStringList({"a", "a"}));
    EXPECT_EQ(d.persistCount(), 3);
}

// Another process writing the file (here a second store over it, which has its own values in
// memory just as another process would): the values it stored replace those in memory, and each
// key that came, changed or went is heard once. The store's own writes are no news to it.
TEST(UserDefaults, ValuesAnotherWriterStoresAreTakenAndHeard)
{
    TempDir dir;
    const QString path = dir.file("Tavrinox/defaults.json");
    JsonFileUserDefaults mine(path);
    mine.setBool("kept", true);
    mine.setString("gone", "soon");
    QStringList heard;
    UserDefaults::Observation observation = mine.observe([&](const QString& key) { heard << key; });
    {
        JsonFileUserDefaults other(path);
        other.setBool("came", true);
        other.removeObject("gone");
        other.setString("kept", "now a text");
    }
    ASSERT_TRUE(test::waitUntil([&] { return heard.size() >= 3; }, std::chrono::seconds(5), "the outside writes"));
    heard.sort();
    EXPECT_EQ(heard, QStringList({"came", "gone", "kept"}));
    EXPECT_EQ(mine.object("came"), QVariant(true));
    EXPECT_FALSE(mine.contains("gone"));
    EXPECT_EQ(mine.object("kept"), QVariant(QStringLiteral("now a text")));

    // A change of its own is heard once, when made; the watch that sees the file change after it
    // brings nothing new. A later outside write shows that watch has run.
    heard.clear();
    mine.setBool("own", true);
    JsonFileUserDefaults(path).setBool("later", true);
    ASSERT_TRUE(test::waitUntil([&] { return mine.contains("later"); }, std::chrono::seconds(5), "the later write"));
    EXPECT_EQ(heard, QStringList({"own", "later"}));
    EXPECT_EQ(JsonFileUserDefaults(path).object("own"), QVariant(true));
}

// An observer that ends observations during a notification (a page deleted by the change it
// hears of) must not have the ended ones called any more, not even for the change at hand.
TEST(UserDefaults, ObservationsEndedDuringANotificationAreNotCalled)
{
    struct Case {
        const char* name;
        // What the first observer does to the second, or to itself, when it hears a change.
        std::function<void(UserDefaults::Observation& first, UserDefaults::Observation& second)> act;
        QStringList heardBySecond;
    };
    const std::vector<Case> cases{
        {"ends the next one", [](auto&, auto& second) { second.reset(); }, {}},
        {"replaces the next one", [](auto&, auto& second) { second = UserDefaults::Observation(); }, {}},
        {"ends itself", [](auto& first, auto&) { first.reset(); }, {"k", "k"}},
        {"does nothing", [](auto&, auto&) {}, {"k", "k"}},
    };
    for (const Case& c : cases) {
        InMemoryUserDefaults d;
        UserDefaults::Observation first;
        UserDefaults::Observation second;
        auto heardByFirst = std::make_shared<int>(0);  // a capture that dies with its observer
        QStringList heardBySecond;
        first = d.observe([&, heardByFirst](const QString&) {
            ++*heardByFirst;
            c.act(first, second);
            ++*heardByFirst;  // still alive after ending itself
        });
        second = d.observe([&](const QString& key) { heardBySecond << key; });
        d.setBool("k", true);
        d.setBool("k", false);
        EXPECT_EQ(heardBySecond, c.heardBySecond) << c.name;
    }
}

TEST(UserDefaults, ObserversAddedDuringANotificationHearOnlyLaterChanges)
{
    InMemoryUserDefaults d;
    QStringList late;
    UserDefaults::Observation added;
    bool adding = true;
    UserDefaults::Observation adder = d.observe([&](const QString&) {
        if (std::exchange(adding, false)) {
            added = d.observe([&](const QString& key) { late << key; });
        }
    });
    d.setBool("a", true);
    d.setBool("b", true);
    EXPECT_EQ(late, QStringList({"b"}));
}

// The store lets go of its observers when it goes; an observation left over from it then ends
// nothing, not even the observer of a later store in the same place with the same number.
TEST(UserDefaults, AnObservationMayOutliveItsStore)
{
    const auto heard = std::make_shared<int>(0);
    std::optional<InMemoryUserDefaults> store(std::in_place);
    UserDefaults::Observation stale = store->observe([heard](const QString&) { ++*heard; });
    store->setBool("k", true);
    store.reset();
    EXPECT_EQ(heard.use_count(), 1) << "the observer outlived its store";

    store.emplace();
    int laterHeard = 0;
    const UserDefaults::Observation later = store->observe([&](const QString&) { ++laterHeard; });
    stale.reset();
    stale.reset();
    store->setBool("k", false);
    EXPECT_EQ(laterHeard, 1);
    EXPECT_EQ(*heard, 1);
}
