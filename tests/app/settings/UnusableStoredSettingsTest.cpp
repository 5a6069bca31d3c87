/*
 * Checks which stored settings are reported as unusable, using an in-memory store in place of the
 * real one. One test takes the key list from the source of the settings table, so it grows with
 * the table, and gives each key a value of a wrong type. The other goes through single keys with
 * good and bad values and expects either that key alone or nothing.
 */
#include "app/settings/UnusableStoredSettings.h"

#include "app/foundation/settings/SettingsKeys.h"
#include "core/shortcuts/ShortcutStore.h"
#include "platform/fake/InMemoryUserDefaults.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace tavrinox {
namespace {

namespace Keys = SettingsKeys;

// Every key the program stores: those spelt in the settings table and the shortcut store's own.
QStringList everyStoredKey()
{
    QFile file(QStringLiteral(TAVRINOX_SOURCE_DIR "/app/foundation/settings/SettingsTable.h"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    QStringList keys;
    // Group 1 is the quoted key: `SETTING(someName, "some.key")` yields `some.key`. The pattern
    // wants a name of letters only and exactly one space after the comma.
    static const QRegularExpression spelt(QStringLiteral(R"re((?:SETTING|STORED)\([A-Za-z]+, "([^"]+)")re"));
    for (auto match = spelt.globalMatch(text); match.hasNext();) {
        keys.append(match.next().captured(1));
    }
    // A table that can't be read, or is spelt another way, would leave few or no keys to check, so
    // at least 31 are required.
    EXPECT_GT(keys.size(), 30);
    return keys + ShortcutStore::storageKeys();
}

// A key added later joins the rule: a value of a type the program never writes is named,
// whatever the key.
TEST(UnusableStoredSettings, EveryKeyTheProgramStoresIsChecked)
{
    const QStringList keys = everyStoredKey();
    InMemoryUserDefaults defaults;
    for (const QString& key : keys) {
        defaults.setValue(key, QVariantMap{{QStringLiteral("x"), 1}});
    }
    // A key outside the program's own must stay out of the result even though its value has the
    // same wrong type.
    defaults.setValue(QStringLiteral("not.ours.v1"), QVariantMap{{QStringLiteral("x"), 1}});
    const QStringList named = unusableStoredSettings(defaults);
    // Compared as sets, so neither order nor repeated keys matter.
    EXPECT_EQ(QSet<QString>(named.cbegin(), named.cend()), QSet<QString>(keys.cbegin(), keys.cend()));
}

// The value the program writes is never named; another type, or a text naming nothing the key
// can hold, always is.
TEST(UnusableStoredSettings, NamesAValueOnlyWhenItsReaderFallsBack)
{
    struct Case {
        const QString& key;
        QVariant stored;
        bool named;
    };
    // The type counts as well as the content: the text "5" is a usable delay but the integer 5 is
    // not, while a JPG quality may be a double or an integer but not text. "61" shows that being a
    // number is not enough for a delay.
    const Case cases[] = {
        {Keys::captureDelay, QStringLiteral("none"), false},
        {Keys::captureDelay, QStringLiteral("5"), false},
        {Keys::captureDelay, QStringLiteral("soon"), true},
        {Keys::captureDelay, QStringLiteral("61"), true},
        {Keys::captureDelay, qint64(5), true},
        {Keys::captureDelay, true, true},
        {Keys::selectedNavigationSection, QStringLiteral("about"), false},
        {Keys::selectedNavigationSection, QStringLiteral("attic"), true},
        {Keys::selectedNavigationSection, qint64(7), true},
        {Keys::launchAtLoginSilent, false, false},
        {Keys::launchAtLoginSilent, QStringLiteral("false"), true},
        {Keys::language, QStringLiteral("japanese"), false},
        {Keys::language, qint64(1), true},
        {Keys::jpgQuality, 0.5, false},
        {Keys::jpgQuality, qint64(1), false},
        {Keys::jpgQuality, QStringLiteral("0.5"), true},
        {Keys::screenshotStyle, QByteArray("{}"), false},
        {Keys::screenshotStyle, QStringLiteral("{}"), true},
        {ShortcutStore::defaultStorageKey, QByteArray("{}"), false},
        {ShortcutStore::defaultStorageKey, QStringLiteral("{}"), true},
    };
    for (const Case& c : cases) {
        // The trace shows the value as text without its type, so the rows for "5" and the integer
        // 5 both read `= 5`.
        SCOPED_TRACE(c.key.toStdString() + " = " + c.stored.toString().toStdString());
        // A new store for each row keeps earlier values out of the expected list.
        InMemoryUserDefaults defaults;
        defaults.setValue(c.key, c.stored);
        EXPECT_EQ(unusableStoredSettings(defaults), c.named ? QStringList{c.key} : QStringList{});
    }
}

} // namespace
} // namespace tavrinox
