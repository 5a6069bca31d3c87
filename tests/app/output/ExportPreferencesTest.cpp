/*
 * Fills an in-memory defaults store with raw values, reads it through the export preference
 * loaders and checks both the result and what is left in the store. A missing value, a wrong type
 * or an unknown spelling is expected to give the default instead of an error. A load may also
 * write, since it converts old values and sets a migration flag, so the order of loads on one
 * store matters. The later tests check how the sandbox and the user's folders decide the save
 * directory; some change environment variables, which the whole process shares.
 */
#include "app/output/ExportPreferences.h"
#include "app/settings/ExportPreferencesReading.h"
#include "app/settings/Settings.h"
#include "platform/fake/InMemoryUserDefaults.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include "tests/support/EnvironmentScope.h"

#include <functional>

using namespace tavrinox;
namespace Keys = ExportPreferenceKeys;

// Uses two loads on one store: the first finds no flag and writes it, the second finds the flag
// and must write nothing, hence a persist count of 1.
TEST(ExportPreferences, FreshUserGetsEveryDefaultAndOnlyTheMigrationFlagIsWritten)
{
    InMemoryUserDefaults defaults;
    EXPECT_EQ(loadExportPreferences(defaults, false), ExportPreferences{});
    const ExportPreferences p = loadExportPreferences(defaults, false);
    EXPECT_EQ(p.savePreset, ExportSavePreset::local);
    EXPECT_EQ(p.filenameTemplate, QString("Tavrinox_{date}_{time}"));
    EXPECT_EQ(p.format, ExportFileFormat::png);
    EXPECT_DOUBLE_EQ(p.jpgQuality, 0.9);
    EXPECT_TRUE(p.copyToClipboard && p.saveToLocal && p.openAnnotation && p.showNotification);
    EXPECT_EQ(p.deviceFrame, ExportDeviceFrame::none);
    EXPECT_EQ(defaults.keys(), QStringList{Keys::pngDefaultMigration});
    EXPECT_EQ(defaults.object(Keys::pngDefaultMigration), QVariant(true));
    EXPECT_EQ(defaults.persistCount(), 1);  // the second load wrote nothing

    EXPECT_FALSE(readSetting(defaults, Settings::includeCursor));
    EXPECT_TRUE(readSetting(defaults, Settings::excludePinnedImages));
    EXPECT_FALSE(readSetting(defaults, Settings::quickRegionCapture));
    EXPECT_TRUE(readSetting(defaults, Settings::windowShadow));
    EXPECT_EQ(readSetting(defaults, Settings::textRecognitionEngine), TextRecognitionEngine::appleVision);
    EXPECT_EQ(loadDeviceFramePreference(defaults), ExportDeviceFrame::none);
}

// Each row stores one value under one key and checks the one field it feeds. Numbers convert to a
// quality, so qint64(1) gives 1.0, but the string "0.5" and the boolean true give the default 0.9.
// Names must match exactly: "webp" is taken, "JPG" falls back to png.
TEST(ExportPreferences, StoredValuesOfEveryKeyIncludingWrongTypes)
{
    using Check = std::function<void(const ExportPreferences&)>;
    struct Case {
        QString key;
        QVariant stored;
        Check check;
    };
    // The inner lambdas capture the expected value by copy, because the returned Check runs in the
    // loop below, long after the helper's parameter is gone.
    auto quality = [](double q) { return Check([q](const ExportPreferences& p) { EXPECT_DOUBLE_EQ(p.jpgQuality, q); }); };
    auto format = [](ExportFileFormat f) { return Check([f](const ExportPreferences& p) { EXPECT_EQ(p.format, f); }); };
    auto preset = [](ExportSavePreset s) { return Check([s](const ExportPreferences& p) { EXPECT_EQ(p.savePreset, s); }); };
    auto frame = [](ExportDeviceFrame f) { return Check([f](const ExportPreferences& p) { EXPECT_EQ(p.deviceFrame, f); }); };
    auto name = [](QString t) { return Check([t](const ExportPreferences& p) { EXPECT_EQ(p.filenameTemplate, t); }); };
    // A pointer to member picks the field, so one helper serves the four boolean switches. These
    // default to true, so rows such as qint64(0), 0.0 and "false" would turn false if a reader
    // converted them.
    auto flag = [](bool ExportPreferences::*field, bool v) {
        return Check([field, v](const ExportPreferences& p) { EXPECT_EQ(p.*field, v); });
    };
    const Case cases[] = {
        {Keys::jpgQuality, 0.5, quality(0.5)},
        {Keys::jpgQuality, 3.5, quality(3.5)},  // passed on unclamped; the encoders clamp
        {Keys::jpgQuality, qint64(1), quality(1.0)},
        {Keys::jpgQuality, "0.5", quality(0.9)},
        {Keys::jpgQuality, true, quality(0.9)},
        {Keys::format, "webp", format(ExportFileFormat::webp)},
        {Keys::format, "pdf", format(ExportFileFormat::pdf)},
        {Keys::format, "JPG", format(ExportFileFormat::png)},
        {Keys::format, "gif", format(ExportFileFormat::png)},
        {Keys::format, qint64(2), format(ExportFileFormat::png)},
        {Keys::savePreset, "desktop", preset(ExportSavePreset::desktop)},
        {Keys::savePreset, "downloads", preset(ExportSavePreset::downloads)},
        {Keys::savePreset, "Desktop", preset(ExportSavePreset::local)},
        {Keys::savePreset, true, preset(ExportSavePreset::local)},
        {Keys::filenameTemplate, "{source}-{date}", name("{source}-{date}")},
        {Keys::filenameTemplate, "", name("Tavrinox_{date}_{time}")},
        {Keys::filenameTemplate, QByteArray("x"), name("Tavrinox_{date}_{time}")},
        {Keys::deviceFrame, "iMac24", frame(ExportDeviceFrame::iMac24)},
        {Keys::deviceFrame, "macBook", frame(ExportDeviceFrame::macBook)},
        {Keys::deviceFrame, "macbook", frame(ExportDeviceFrame::none)},
        {Keys::copyToClipboard, false, flag(&ExportPreferences::copyToClipboard, false)},
        {Keys::copyToClipboard, "no", flag(&ExportPreferences::copyToClipboard, true)},
        {Keys::copyToClipboard, qint64(0), flag(&ExportPreferences::copyToClipboard, true)},
        {Keys::saveToLocal, false, flag(&ExportPreferences::saveToLocal, false)},
        {Keys::saveToLocal, "false", flag(&ExportPreferences::saveToLocal, true)},
        {Keys::openAnnotation, false, flag(&ExportPreferences::openAnnotation, false)},
        {Keys::openAnnotation, 0.0, flag(&ExportPreferences::openAnnotation, true)},
        {Keys::showNotification, false, flag(&ExportPreferences::showNotification, false)},
        {Keys::showNotification, QStringList{"x"}, flag(&ExportPreferences::showNotification, true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.toStdString() + " = " + c.stored.toString().toStdString());
        InMemoryUserDefaults defaults;
        // Set before the load so the format migration counts as done; the rows then test plain
        // reading, with no conversion mixed in.
        defaults.setValue(Keys::pngDefaultMigration, true);
        defaults.setValue(c.key, c.stored);
        c.check(loadExportPreferences(defaults, false));
        EXPECT_EQ(defaults.object(c.key), c.stored);  // reading never rewrites these
    }
}

// Each switch is read from an empty store, then with four wrongly typed values, then with a real
// boolean. A converting reader would be caught for either fallback: qint64(1) would turn a false
// default to true, and 0.0 would turn a true default to false.
TEST(ExportPreferences, CaptureSwitchesReadOnlyStoredBooleans)
{
    struct Case {
        QString key;
        const Setting<bool>& setting;
        bool fallback;
    };
    const Case cases[] = {
        {Keys::includeCursor, Settings::includeCursor, false},
        {Keys::excludePinnedImages, Settings::excludePinnedImages, true},
        {Keys::quickRegionCapture, Settings::quickRegionCapture, false},
        {Keys::windowShadow, Settings::windowShadow, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        InMemoryUserDefaults defaults;
        EXPECT_EQ(readSetting(defaults, c.setting), c.fallback);
        for (const QVariant& wrong : {QVariant("true"), QVariant(qint64(1)), QVariant(0.0), QVariant(QByteArray("1"))}) {
            defaults.setValue(c.key, wrong);
            EXPECT_EQ(readSetting(defaults, c.setting), c.fallback);
        }
        defaults.setBool(c.key, !c.fallback);
        EXPECT_EQ(readSetting(defaults, c.setting), !c.fallback);
    }
}

// The flag tells an old stored jpg, which becomes png once, from a jpg stored later, which must
// stay. Without it each load would undo the user's choice.
TEST(ExportPreferences, FormatMigrationRunsOncePerDomain)
{
    InMemoryUserDefaults defaults;
    defaults.setString(Keys::format, "jpg");
    EXPECT_EQ(loadExportPreferences(defaults, false).format, ExportFileFormat::png);
    EXPECT_EQ(defaults.stringForKey(Keys::format), QString("png"));
    EXPECT_TRUE(defaults.boolForKey(Keys::pngDefaultMigration));

    defaults.setString(Keys::format, "jpg");  // chosen after the migration
    EXPECT_EQ(loadExportPreferences(defaults, false).format, ExportFileFormat::jpg);
    migratePNGDefaultFormat(defaults);
    EXPECT_EQ(defaults.stringForKey(Keys::format), QString("jpg"));

    // A second store has its own flag. Its webp is not converted, yet the flag is set all the
    // same, so a jpg stored there afterwards would be kept.
    InMemoryUserDefaults other;
    other.setString(Keys::format, "webp");
    migratePNGDefaultFormat(other);
    EXPECT_EQ(other.stringForKey(Keys::format), QString("webp"));
    EXPECT_TRUE(other.boolForKey(Keys::pngDefaultMigration));
}

// The loaded value and the stored one are checked separately, because a rewrite changes both while
// a fallback changes just the loaded one.
TEST(ExportPreferences, LegacyTemplateIsRewrittenButAnEmptyOneStays)
{
    InMemoryUserDefaults defaults;
    defaults.setString(Keys::filenameTemplate, "Brevolin_{date}_{time}");
    EXPECT_EQ(loadExportPreferences(defaults, false).filenameTemplate, QString("Tavrinox_{date}_{time}"));
    EXPECT_EQ(defaults.stringForKey(Keys::filenameTemplate), QString("Tavrinox_{date}_{time}"));

    defaults.setString(Keys::filenameTemplate, "Brevolin_{date}");
    EXPECT_EQ(loadExportPreferences(defaults, false).filenameTemplate, QString("Brevolin_{date}"));

    defaults.setString(Keys::filenameTemplate, "");
    EXPECT_EQ(loadExportPreferences(defaults, false).filenameTemplate, QString("Tavrinox_{date}_{time}"));
    EXPECT_EQ(defaults.stringForKey(Keys::filenameTemplate), QString(""));
}

// The sandbox limit is applied while reading. The same store gives local when sandboxed and the
// stored preset when not, so the choice returns once the limit is gone.
TEST(ExportPreferences, SandboxLimitsPresetsWithoutChangingTheStoredOne)
{
    for (const QString& stored : {QString("desktop"), QString("downloads")}) {
        InMemoryUserDefaults defaults;
        defaults.setString(Keys::savePreset, stored);
        const bool sandboxed = isAppSandboxed({{"APP_SANDBOX_CONTAINER_ID", "com.example"}});
        EXPECT_EQ(loadExportPreferences(defaults, sandboxed).savePreset, ExportSavePreset::local);
        EXPECT_EQ(rawValue(loadExportPreferences(defaults, false).savePreset), stored);
        EXPECT_EQ(defaults.stringForKey(Keys::savePreset), stored);
    }
    struct EnvCase {
        QMap<QString, QString> environment;
        bool sandboxed;
    };
    const EnvCase envCases[] = {
        {{}, false},
        {{{"APP_SANDBOX_CONTAINER_ID", ""}}, false},
        {{{"APP_SANDBOX_CONTAINER_ID", "x"}}, true},
        {{{"app_sandbox_container_id", "x"}}, false},
    };
    for (const EnvCase& c : envCases) {
        EXPECT_EQ(isAppSandboxed(c.environment), c.sandboxed);
    }
    // The process environment form.
    const QByteArray previous = qgetenv("APP_SANDBOX_CONTAINER_ID");
    qputenv("APP_SANDBOX_CONTAINER_ID", "container");
    EXPECT_TRUE(isAppSandboxed());
    qunsetenv("APP_SANDBOX_CONTAINER_ID");
    EXPECT_FALSE(isAppSandboxed());
    // A null result from qgetenv means the variable was not set, and it is already unset again at
    // this point. The checks above use EXPECT rather than ASSERT, so a failure still reaches this
    // step.
    if (!previous.isNull()) {
        qputenv("APP_SANDBOX_CONTAINER_ID", previous);
    }
    for (const ExportSavePreset preset : kAllExportSavePresets) {
        EXPECT_TRUE(isExportSavePresetAvailable(preset, false));
        EXPECT_EQ(isExportSavePresetAvailable(preset, true), preset == ExportSavePreset::local);
    }
}

// A frame name that is recognised wins, even "none" over a legacy true. If the name is missing or
// unknown, a legacy true gives macBook: "unknown" with true ends there, while the string "true"
// without a frame gives none because the flag must be a boolean.
TEST(ExportPreferences, DeviceFrameFallsBackToTheLegacyFlag)
{
    struct Case {
        std::optional<QVariant> frame;
        std::optional<QVariant> legacy;
        ExportDeviceFrame expected;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, ExportDeviceFrame::none},
        {std::nullopt, true, ExportDeviceFrame::macBook},
        {std::nullopt, false, ExportDeviceFrame::none},
        {std::nullopt, "true", ExportDeviceFrame::none},
        {"none", true, ExportDeviceFrame::none},
        {"iMac24", true, ExportDeviceFrame::iMac24},
        {"unknown", true, ExportDeviceFrame::macBook},
        {"iMac24", std::nullopt, ExportDeviceFrame::iMac24},
    };
    for (const Case& c : cases) {
        InMemoryUserDefaults defaults;
        if (c.frame) {
            defaults.setValue(Keys::deviceFrame, *c.frame);
        }
        if (c.legacy) {
            defaults.setValue(Keys::legacyMacFrame, *c.legacy);
        }
        EXPECT_EQ(loadDeviceFramePreference(defaults), c.expected);
        // The old flag is read but not converted or removed; for rows without one, the key must
        // still be absent.
        EXPECT_EQ(defaults.object(Keys::legacyMacFrame), c.legacy);
    }
}

// appleVision is also the fallback, so just the "ppOCRv6Tiny" row proves that the stored string is
// used; the other rows prove that near misses do not select that engine.
TEST(ExportPreferences, TextRecognitionEngineNeedsTheExactRawValue)
{
    struct Case {
        std::optional<QVariant> stored;
        TextRecognitionEngine expected;
    };
    const Case cases[] = {
        {std::nullopt, TextRecognitionEngine::appleVision},
        {"ppOCRv6Tiny", TextRecognitionEngine::ppOCRv6Tiny},
        {"ppocrv6tiny", TextRecognitionEngine::appleVision},
        {"appleVision", TextRecognitionEngine::appleVision},
        {true, TextRecognitionEngine::appleVision},
    };
    for (const Case& c : cases) {
        InMemoryUserDefaults defaults;
        if (c.stored) {
            defaults.setValue(Keys::textRecognitionEngine, *c.stored);
        }
        EXPECT_EQ(readSetting(defaults, Settings::textRecognitionEngine), c.expected);
    }
}

TEST(ExportPreferences, RawValuesAreTheCaseNames)
{
    const QStringList formats{"png", "jpg", "webp", "pdf"};
    // Names and enum values are paired by position. A new format needs its name at the same index
    // in the list above, otherwise the lookup runs past the end or compares the wrong pair.
    for (size_t i = 0; i < kAllExportFileFormats.size(); ++i) {
        EXPECT_EQ(rawValue(kAllExportFileFormats[i]), formats[qsizetype(i)]);
        EXPECT_EQ(exportFileFormatFromRawValue(formats[qsizetype(i)]), kAllExportFileFormats[i]);
    }
    const QStringList presets{"local", "desktop", "downloads"};
    for (size_t i = 0; i < kAllExportSavePresets.size(); ++i) {
        EXPECT_EQ(exportSavePresetFromRawValue(presets[qsizetype(i)]), kAllExportSavePresets[i]);
    }
    const QStringList frames{"none", "macBook", "iMac24"};
    for (size_t i = 0; i < kAllExportDeviceFrames.size(); ++i) {
        EXPECT_EQ(exportDeviceFrameFromRawValue(frames[qsizetype(i)]), kAllExportDeviceFrames[i]);
    }
    EXPECT_EQ(textRecognitionEngineFromRawValue("appleVision"), TextRecognitionEngine::appleVision);
    EXPECT_EQ(textRecognitionEngineFromRawValue("ppOCRv6Tiny"), TextRecognitionEngine::ppOCRv6Tiny);
    // Parsing does not trim, ignore case or accept aliases. The strings are names in none of the
    // four enums, so one list can serve the four parsers.
    for (const QString& unknown : {QString(), QString(" png"), QString("PNG"), QString("jpeg")}) {
        EXPECT_FALSE(exportFileFormatFromRawValue(unknown));
        EXPECT_FALSE(exportSavePresetFromRawValue(unknown));
        EXPECT_FALSE(exportDeviceFrameFromRawValue(unknown));
        EXPECT_FALSE(textRecognitionEngineFromRawValue(unknown));
    }
}

// "/save" is the local directory handed in. It is also the expected answer in the sandbox and when
// the wanted folder is unknown, so these cases still get a usable path.
TEST(ExportPreferences, PresetFolders)
{
    // The members are filled by position, with desktop third and downloads fourth, so reordering
    // them in UserFolders would mix up paths. The desktop name is not English, so a path built
    // from home plus "Desktop" would fail.
    const UserFolders folders{"/home/a", "/home/a/Bilder", "/home/a/Schreibtisch", "/home/a/Downloads", {}};
    const UserFolders bare{"/home/a", {}, {}, {}, {}};
    struct Case {
        ExportSavePreset preset;
        bool sandboxed;
        const UserFolders* folders;
        QString expected;
    };
    const Case cases[] = {
        {ExportSavePreset::local, false, &folders, "/save"},
        {ExportSavePreset::desktop, false, &folders, "/home/a/Schreibtisch"},
        {ExportSavePreset::downloads, false, &folders, "/home/a/Downloads"},
        {ExportSavePreset::desktop, true, &folders, "/save"},
        {ExportSavePreset::downloads, true, &folders, "/save"},
        {ExportSavePreset::desktop, false, &bare, "/save"},
        {ExportSavePreset::downloads, false, &bare, "/save"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(exportSavePresetDirectory(c.preset, "/save", c.sandboxed, *c.folders), c.expected);
    }
}

// The user folders as a real session would read them, with the config folder moved.
UserFolders userFoldersWithConfigHome(const QString& configHome)
{
    test::EnvironmentScope restore("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", configHome.toLocal8Bit());
    // Test mode hides the user-dirs file; only this read needs it.
    QStandardPaths::setTestModeEnabled(false);
    // Has to run between the two mode switches and while the variable points to the given folder,
    // because Qt looks both up at the time of the call.
    const UserFolders folders = UserFolders::current();
    QStandardPaths::setTestModeEnabled(true);
    return folders;
}

// Qt reads user-dirs.dirs from the config folder and replaces $HOME with the home path, so the
// expected paths are the home directory plus the names written here.
TEST(ExportPreferences, UserFoldersComeFromTheXdgUserDirectories)
{
    tavrinox::test::TempDir config;
    QFile file(config.file("user-dirs.dirs"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\nXDG_DOWNLOAD_DIR=\"$HOME/Herunterladen\"\n"
               "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    file.close();
    const UserFolders folders = userFoldersWithConfigHome(config.path());
    const QString home = QDir::cleanPath(QDir::homePath());
    EXPECT_EQ(folders.home, home);
    EXPECT_EQ(folders.desktop, home + "/Schreibtisch");
    EXPECT_EQ(folders.downloads, home + "/Herunterladen");
    EXPECT_EQ(folders.pictures, home + "/Bilder");
    EXPECT_TRUE(folders.applicationSupport.has_value());
}

// The config folder is empty, so the names in the real session's user-dirs file cannot leak in and
// Qt uses its built-in English ones.
TEST(ExportPreferences, UserFoldersWithoutAUserDirsFileAreTheUsualHomeFolders)
{
    tavrinox::test::TempDir config;  // no user-dirs.dirs in it
    const UserFolders folders = userFoldersWithConfigHome(config.path());
    const QString home = QDir::cleanPath(QDir::homePath());
    EXPECT_EQ(folders.pictures, home + "/Pictures");
    EXPECT_EQ(folders.desktop, home + "/Desktop");
    EXPECT_EQ(folders.downloads, home + "/Downloads");
}
