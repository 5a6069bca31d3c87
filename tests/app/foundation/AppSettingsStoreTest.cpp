/*
 * Runs the settings store against an in-memory defaults object and a fake folder-bookmark service,
 * so each test can plant raw stored values and then check both what the store returns and what it
 * leaves behind. The store itself is often a temporary: the state the tests share with it lives in
 * the defaults object. Table-driven tests build fresh defaults for each row, so rows cannot affect
 * one another. Where a read must not write, the test compares persistCount before and after the
 * call. The last test covers the text form of the appearance setting without any store.
 */
#include "app/foundation/AppAppearance.h"
#include "app/foundation/settings/SettingsKeys.h"
#include "app/foundation/AppSettingsStore.h"
#include "platform/fake/FakeFolderBookmarks.h"
#include "platform/fake/InMemoryUserDefaults.h"
#include "tests/support/QtPrinters.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace tavrinox;
namespace Keys = AppSettingsKeys;

namespace {

// Fixed paths, so that the expected results below can be written out as literals. The second entry
// feeds the Pictures default and the last one the captures folder.
const UserFolders kFolders{"/home/a", "/home/a/Pictures", "/home/a/Desktop", "/home/a/Downloads",
                           "/home/a/.local/share"};

// The name defaults to a dummy because most comparisons turn on the colour. Tests that need to
// tell samples apart pass their own names.
ColorSample sample(double red, double green, double blue, const QString& name = "c")
{
    return ColorSample{RGBColor::make(red, green, blue), ColorEncoding::sRGB, name};
}

// Gives the compact bytes that a stored state is compared with, so a change in key order or
// spacing between this and the store's own output would fail the migration test.
QByteArray json(const PersistedColorState& state) { return compactJson(state.toJson()); }

} // namespace

TEST(AppSettingsStore, FreshDefaults)
{
    InMemoryUserDefaults defaults;
    FakeFolderBookmarks bookmarks;
    // The store is const and nothing has been saved. Every getter has to supply its default
    // without storing it, which the empty key list and the zero persist count confirm at the end.
    const AppSettingsStore store(defaults, bookmarks, kFolders);
    EXPECT_TRUE(store.launchAtLoginSilently());
    EXPECT_EQ(store.captureDelay(), std::nullopt);
    EXPECT_EQ(store.loadStyle(), ScreenshotStyle::unmodified);
    EXPECT_EQ(store.loadColorState(), std::nullopt);
    EXPECT_EQ(store.resolveSaveDirectory(false), QString("/home/a/Pictures/Tavrinox"));
    EXPECT_EQ(store.applicationSupportCapturesDirectory(), QString("/home/a/.local/share/Tavrinox/Captures"));
    EXPECT_TRUE(defaults.keys().isEmpty());
    EXPECT_EQ(defaults.persistCount(), 0);
}

TEST(AppSettingsStore, ResetOnboardingStartsAgainAtPermissions)
{
    InMemoryUserDefaults defaults;
    defaults.setBool(Keys::onboardingCompleted, true);
    defaults.setString(Keys::onboardingStep, "launchAtLogin");
    defaults.setBool(Keys::onboardingPermissionRestartPending, true);
    // The three keys end up differently: the completed flag is removed, the step is overwritten
    // with the first one, and the restart flag is stored as an explicit false. A later reader
    // therefore sees an absent key only for the first.
    AppSettingsStore(defaults).resetOnboarding();
    EXPECT_FALSE(defaults.contains(Keys::onboardingCompleted));
    EXPECT_EQ(defaults.object(Keys::onboardingStep), QVariant("permissions"));
    EXPECT_EQ(defaults.object(Keys::onboardingPermissionRestartPending), QVariant(false));
}

TEST(AppSettingsStore, SilentLaunchFlag)
{
    struct Case {
        std::optional<QVariant> stored;
        bool expected;
    };
    // The stored type decides before the value does. QVariant's own conversion would turn the
    // number 0 and the text "false" into false, so a store that simply called toBool would fail
    // those rows.
    const Case cases[] = {
        {std::nullopt, true},
        {true, true},
        {false, false},
        // Another type than a Boolean is not used: the default, on.
        {qint64(0), true},
        {QString("no"), true},
        {QString("false"), true},
        {QByteArray("0"), true},
    };
    for (const Case& c : cases) {
        InMemoryUserDefaults defaults;
        // An empty optional leaves the key absent, which is a different case from storing an
        // invalid value.
        if (c.stored) {
            defaults.setValue(Keys::launchAtLoginSilent, *c.stored);
        }
        EXPECT_EQ(AppSettingsStore(defaults).launchAtLoginSilently(), c.expected)
            << (c.stored ? c.stored->toString().toStdString() : "absent");
    }
}

TEST(AppSettingsStore, CaptureDelayAcceptsOnlySmallWholeSeconds)
{
    struct Case {
        QVariant stored;
        std::optional<int> expected;
    };
    // The whole text must parse as an integer and the result must lie in 0 to 60, both ends
    // included. Spelling does not matter as long as the number is right: "+3" gives 3, "007" gives
    // 7 and "-0" gives 0. The 23-digit text overflows even 64 bits, while 9223372036854775807
    // still fits there and has to be caught by the range check before it is narrowed to int.
    const Case cases[] = {
        {"none", std::nullopt},
        {"3", 3},
        {"5", 5},
        {"0", 0},
        {"+3", 3},
        {"007", 7},
        {"60", 60},
        {"", std::nullopt},
        {"3s", std::nullopt},
        {" 3", std::nullopt},
        {"3.5", std::nullopt},
        {"+-3", std::nullopt},
        {"-3", std::nullopt},  // would wait forever in an unsigned wait
        {"-0", 0},
        {"61", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"9223372036854775807", std::nullopt},
        // Another type than a text is not used, not even a number: no delay.
        {qint64(5), std::nullopt},
        {3.0, std::nullopt},
        {true, std::nullopt},
        {QByteArray("3"), std::nullopt},
    };
    for (const Case& c : cases) {
        InMemoryUserDefaults defaults;
        defaults.setValue(Keys::captureDelay, c.stored);
        EXPECT_EQ(AppSettingsStore(defaults).captureDelay(), c.expected) << c.stored.toString().toStdString();
    }
}

TEST(AppSettingsStore, SaveFolderResolution)
{
    struct Case {
        const char* name;
        std::optional<QString> bookmark;
        std::optional<QVariant> storedPath;
        bool sandboxed;
        UserFolders folders;
        QString expected;
        std::optional<QString> storedAfter;  // none: the key is left as it was
    };
    // Each copy lacks one folder, so that the fallback for that folder alone is exercised.
    UserFolders noPictures = kFolders;
    noPictures.pictures.reset();
    UserFolders noSupport = kFolders;
    noSupport.applicationSupport.reset();
    const QString captures = "/home/a/.local/share/Tavrinox/Captures";
    // The order of preference is bookmark, stored path, default. A bookmark is accepted in the
    // sandbox even outside the data folder, but a stored path is not: it must be the data folder
    // or lie below it, otherwise the captures folder is used and written back. Containment goes by
    // whole path components, so "/home/a/.local/shared" is outside "/home/a/.local/share" although
    // it starts with the same text. With no data folder known, no stored path can qualify, and the
    // captures folder is worked out from the home folder instead.
    const Case cases[] = {
        {"bookmark wins", "/mnt/shots", QVariant("/home/a/Desktop"), true, kFolders, "/mnt/shots", std::nullopt},
        {"stored path", std::nullopt, QVariant("/home/a/Desktop"), false, kFolders, "/home/a/Desktop", std::nullopt},
        {"stored path cleaned", std::nullopt, QVariant("/home/a//Desktop/"), false, kFolders, "/home/a/Desktop",
         std::nullopt},
        {"sandboxed, outside", std::nullopt, QVariant("/home/a/Desktop"), true, kFolders, captures, captures},
        {"sandboxed, inside", std::nullopt, QVariant("/home/a/.local/share/Tavrinox/Mine"), true, kFolders,
         "/home/a/.local/share/Tavrinox/Mine", std::nullopt},
        {"sandboxed, the data folder itself", std::nullopt, QVariant("/home/a/.local/share"), true, kFolders,
         "/home/a/.local/share", std::nullopt},
        {"sandboxed, sibling prefix", std::nullopt, QVariant("/home/a/.local/shared"), true, kFolders, captures,
         captures},
        {"sandboxed, nothing stored", std::nullopt, std::nullopt, true, kFolders, captures, captures},
        {"sandboxed, empty stored", std::nullopt, QVariant(""), true, kFolders, captures, captures},
        {"sandboxed, no data folder", std::nullopt, QVariant("/home/a/.local/share/x"), true, noSupport,
         captures, captures},
        {"nothing stored", std::nullopt, std::nullopt, false, kFolders, "/home/a/Pictures/Tavrinox", std::nullopt},
        {"empty stored", std::nullopt, QVariant(""), false, kFolders, "/home/a/Pictures/Tavrinox", std::nullopt},
        {"no pictures folder", std::nullopt, std::nullopt, false, noPictures, "/home/a", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InMemoryUserDefaults defaults;
        FakeFolderBookmarks bookmarks;
        if (c.bookmark) {
            defaults.setData(Keys::saveDirectoryBookmark, FakeFolderBookmarks::dataFor(*c.bookmark));
        }
        if (c.storedPath) {
            defaults.setValue(Keys::saveDirectoryPath, *c.storedPath);
        }
        // Taken after the setup above, so that planting the bookmark and the path is not counted
        // as a write by the store.
        const int writes = defaults.persistCount();
        EXPECT_EQ(AppSettingsStore(defaults, bookmarks, c.folders).resolveSaveDirectory(c.sandboxed), c.expected);
        // A rewritten path is checked by its value. In the other rows nothing at all may be
        // persisted, so a path such as "/home/a//Desktop/" is cleaned in the result only and stays
        // as it was in the defaults.
        if (c.storedAfter) {
            EXPECT_EQ(defaults.object(Keys::saveDirectoryPath), QVariant(*c.storedAfter));
        } else {
            EXPECT_EQ(defaults.persistCount(), writes);
        }
    }
}

TEST(AppSettingsStore, DeadBookmarkIsDroppedAndTheStoredPathUsed)
{
    InMemoryUserDefaults defaults;
    FakeFolderBookmarks bookmarks;
    // Marks the folder as gone, so the bookmark data is well formed but cannot be resolved. The
    // store then removes the bookmark key and goes on to the stored path, which keeps later calls
    // from trying the dead bookmark again.
    bookmarks.missingFolders.insert("/media/usb/Tavrinox");
    defaults.setData(Keys::saveDirectoryBookmark, FakeFolderBookmarks::dataFor("/media/usb/Tavrinox"));
    defaults.setString(Keys::saveDirectoryPath, "/home/a/Shots");
    EXPECT_EQ(AppSettingsStore(defaults, bookmarks, kFolders).resolveSaveDirectory(false), QString("/home/a/Shots"));
    EXPECT_FALSE(defaults.contains(Keys::saveDirectoryBookmark));
}

TEST(AppSettingsStore, StyleRoundTripAndUnreadableData)
{
    InMemoryUserDefaults defaults;
    const AppSettingsStore store(defaults);
    store.saveStyle(ScreenshotStyle::presentationCard);
    EXPECT_EQ(defaults.object(Keys::screenshotStyle)->typeId(), QMetaType::QByteArray);
    EXPECT_EQ(store.loadStyle(), ScreenshotStyle::presentationCard);

    // Each value fails at a different stage: not JSON, JSON whose top level is an array, an object
    // with a field of the wrong type, and good JSON stored as text where bytes are required. One
    // bad field discards the whole style.
    for (const QVariant& bad : {QVariant(QByteArray("not json")), QVariant(QByteArray("[1]")),
                                QVariant(QByteArray("{\"cornerRadius\":\"big\"}")),
                                QVariant(QString("{\"cornerRadius\":4}"))}) {
        defaults.setValue(Keys::screenshotStyle, bad);
        EXPECT_EQ(store.loadStyle(), ScreenshotStyle::unmodified) << bad.toString().toStdString();
    }
}

TEST(AppSettingsStore, LanguageIsStoredByRawValue)
{
    InMemoryUserDefaults defaults;
    const AppSettingsStore store(defaults);
    // Runs over the full list, so a language added to it is covered without a change here.
    for (const AppLanguage language : kAllAppLanguages) {
        store.saveLanguage(language);
        EXPECT_EQ(defaults.object(Keys::language), QVariant(rawValue(language)));
    }
}

TEST(AppSettingsStore, ColorStateIsNormalisedOnLoadButNotRewritten)
{
    InMemoryUserDefaults defaults;
    const AppSettingsStore store(defaults);
    PersistedColorState stored;
    stored.selectedSample = sample(1, 0, 0, "selected");
    // The red parts run from 0.0 to 0.9, which makes all ten colours distinct until the next
    // statement repeats one.
    for (int i = 0; i < 10; ++i) {
        stored.recentSamples.append(sample(i / 10.0, 0.5, 0.5, QString::number(i)));
    }
    stored.recentSamples[4] = sample(0.2, 0.5, 0.5, "same colour as 2");
    defaults.setData(Keys::colorState, json(stored));
    const int writes = defaults.persistCount();

    const std::optional<PersistedColorState> loaded = store.loadColorState();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->selectedSample, stored.selectedSample);
    QStringList names;
    for (const ColorSample& s : loaded->recentSamples) {
        names.append(s.nearestName);
    }
    // Duplicates go by colour and not by name, and the earlier one stays, so "4" gives way to "2".
    // That leaves nine, and the limit of eight then drops "9". The order of the two steps shows in
    // the result: limiting first would keep 0 to 7 and, after removing "4", only seven names.
    EXPECT_EQ(names, QStringList({"0", "1", "2", "3", "5", "6", "7", "8"}));
    EXPECT_EQ(defaults.persistCount(), writes);
}

TEST(AppSettingsStore, ColorStateMigratesFromTheFirstVersion)
{
    struct Case {
        const char* name;
        std::optional<QByteArray> v2;
        std::optional<QByteArray> v1;
        std::optional<PersistedColorState> expected;
        bool writesV2;
    };
    // Migration keeps a selection and drops the recent list. An old state with recent a, b, c and
    // no selection becomes selection a with an empty list, while an existing selection such as
    // white is kept in preference to a.
    PersistedColorState threeRecent;
    threeRecent.recentSamples = {sample(0.1, 0.2, 0.3, "a"), sample(0.4, 0.5, 0.6, "b"), sample(0.7, 0.8, 0.9, "c")};
    PersistedColorState firstSelected;
    firstSelected.selectedSample = threeRecent.recentSamples.first();
    PersistedColorState withSelection = threeRecent;
    withSelection.selectedSample = sample(1, 1, 1, "white");
    PersistedColorState keepsSelection;
    keepsSelection.selectedSample = withSelection.selectedSample;
    // The mere presence of the newer key rules out migration: if its data cannot be read the
    // result is none, even with a valid older state beside it, and nothing is written over it. An
    // older state that is readable but empty still migrates, so the newer key then exists and the
    // old one is no longer consulted.
    const Case cases[] = {
        {"only v1, empty selection", std::nullopt, json(threeRecent), firstSelected, true},
        {"only v1, with selection", std::nullopt, json(withSelection), keepsSelection, true},
        {"only v1, empty", std::nullopt, json(PersistedColorState{}), PersistedColorState{}, true},
        {"only v1, unreadable", std::nullopt, QByteArray("{"), std::nullopt, false},
        {"v2 unreadable, v1 valid", QByteArray("not json"), json(threeRecent), std::nullopt, false},
        {"v2 without recent list", QByteArray("{}"), json(threeRecent), std::nullopt, false},
        {"v2 with a bad sample", QByteArray("{\"recentSamples\":[{\"color\":1}]}"), std::nullopt, std::nullopt,
         false},
        {"v2 wins", json(withSelection), json(threeRecent), withSelection, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InMemoryUserDefaults defaults;
        if (c.v2) {
            defaults.setData(Keys::colorState, *c.v2);
        }
        if (c.v1) {
            defaults.setData(Keys::legacyColorState, *c.v1);
        }
        const int writes = defaults.persistCount();
        EXPECT_EQ(AppSettingsStore(defaults).loadColorState(), c.expected);
        // A migration costs exactly one write, and a plain or failed read costs none.
        EXPECT_EQ(defaults.persistCount(), writes + (c.writesV2 ? 1 : 0));
        if (c.writesV2) {
            EXPECT_EQ(defaults.dataForKey(Keys::colorState), json(*c.expected));
            EXPECT_EQ(defaults.dataForKey(Keys::legacyColorState), c.v1);  // left unchanged
        }
    }
}

TEST(AppSettingsStore, ColorStateJsonForm)
{
    PersistedColorState state;
    state.recentSamples = {sample(1, 0, 0, "Red")};
    QJsonObject object = state.toJson();
    // A missing selection is left out of the object instead of being written as null, though
    // reading accepts both forms.
    EXPECT_FALSE(object.contains("selectedSample"));
    EXPECT_EQ(object.value("recentSamples").toArray().size(), 1);
    state.selectedSample = sample(0, 0, 1, "Blue");
    object = state.toJson();
    EXPECT_EQ(object.value("selectedSample").toObject().value("nearestName").toString(), QString("Blue"));

    InMemoryUserDefaults defaults;
    const AppSettingsStore store(defaults);
    store.saveColorState(state);
    EXPECT_EQ(store.loadColorState(), state);
    // A null selection reads as none.
    defaults.setData(Keys::colorState, QByteArray("{\"selectedSample\":null,\"recentSamples\":[]}"));
    EXPECT_EQ(store.loadColorState(), PersistedColorState{});
}

TEST(AppAppearance, RawValues)
{
    EXPECT_EQ(rawValue(AppAppearance::system), QString("system"));
    EXPECT_EQ(rawValue(AppAppearance::light), QString("light"));
    EXPECT_EQ(rawValue(AppAppearance::dark), QString("dark"));
    for (const AppAppearance appearance : kAllAppAppearances) {
        EXPECT_EQ(appAppearanceFromRawValue(rawValue(appearance)), appearance);
    }
    // Matching is exact and case-sensitive, and unknown text gives none, so the choice of a
    // fallback is left to the caller.
    for (const QString& other : {QString(), QString("Dark"), QString("auto")}) {
        EXPECT_EQ(appAppearanceFromRawValue(other), std::nullopt);
    }
}
