// A damaged or hostile settings file: the program starts with defaults, says why, and keeps the
// user's file.

#include "app/output/CaptureFileName.h"
#include "app/output/ExportPreferences.h"
#include "app/output/flows/CompletionSound.h"
#include "app/settings/AppSettings.h"
#include "app/settings/ExportPreferencesReading.h"
#include "app/settings/Settings.h"
#include "app/ui/NavigationSelection.h"
#include "app/ui/settings/export/ExportSettingsValues.h"
#include "core/shortcuts/ShortcutStore.h"
#include "platform/linux/JsonFileUserDefaults.h"
#include "program/ProgramAppServices.h"
#include "tests/app/foundation/state/AppStateHarness.h"
#include "tests/support/EnvironmentScope.h"
#include "tests/support/Eventually.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/QtPrinters.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace tavrinox;

namespace {

// A Qt message handler is a plain function pointer and carries no context of its own, so
// captureWarning finds its list through this global. ProgramStart sets it and clears it again. Two
// ProgramStart objects alive together would compete for it: the later one would receive the
// messages of both.
QStringList* capturedWarnings = nullptr;

// Messages of other types are dropped, and nothing is passed on to the previous handler. While
// this one is installed, a warning shows up in the test output when a failing expectation prints
// the collected list.
void captureWarning(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (capturedWarnings && type == QtWarningMsg) {
        capturedWarnings->append(message);
    }
}

// The program's own services over a private settings file, without a display.
struct ProgramStart {
    test::TempDir dir;
    test::EnvironmentScope state{"XDG_STATE_HOME"};
    test::EnvironmentScope display{"DISPLAY"};
    QStringList warnings;
    QtMessageHandler previousHandler = nullptr;

    // The environment is changed before start() builds the services, so they see the private state
    // folder and no display. The configuration folder has to exist as well: the tests create
    // defaults.json there with mkfifo, symlink or QFile, none of which makes missing parent
    // folders.
    ProgramStart()
    {
        qputenv("XDG_STATE_HOME", dir.file("state").toUtf8());
        qunsetenv("DISPLAY");
        QDir().mkpath(dir.file("config/Tavrinox"));
        // The list is in place before the handler goes in, and the destructor takes them down in
        // the opposite order. The members are destroyed after the destructor body, so the handler
        // is gone before the list it appends to.
        capturedWarnings = &warnings;
        previousHandler = qInstallMessageHandler(captureWarning);
    }
    ~ProgramStart()
    {
        qInstallMessageHandler(previousHandler);
        capturedWarnings = nullptr;
    }
    QString settingsPath() const { return dir.file("config/Tavrinox/defaults.json"); }
    // The files kept aside in the configuration folder.
    QStringList keptAside() const
    {
        // QDir::System is needed for the FIFO and for the link to /dev/zero, which Qt counts as
        // system entries. Without it those two cases would find nothing kept aside. The names come
        // back without their folder, so callers put the path in front.
        return QDir(dir.file("config/Tavrinox")).entryList({"defaults.json.corrupt-*"}, QDir::AllEntries | QDir::System);
    }
    // Builds new services over the same path at each call, so a second call after the first state
    // is destroyed acts as a restart that knows no more than the file holds. Tests declare the
    // ProgramStart before the state, so the state goes first and its last warnings still find the
    // list.
    std::unique_ptr<AppState> start()
    {
        AppServices services = makeProgramAppServices(settingsPath());
        return std::make_unique<AppState>(std::move(services), AppStateOptions{{"tavrinox"}, false});
    }
};

// The values a start without usable settings must show. Being a separate function, it cannot stop
// the calling test: a failed ASSERT_TRUE here skips the last two checks and returns to the caller,
// which goes on.
void expectDefaults(const AppState& state)
{
    EXPECT_EQ(state.language(), AppLanguage::system);
    EXPECT_EQ(state.style(), ScreenshotStyle::unmodified);
    EXPECT_FALSE(state.showsDockIcon());
    EXPECT_TRUE(state.isOnboardingPresented());
    EXPECT_EQ(state.onboardingStep(), OnboardingStep::permissions);
    EXPECT_EQ(state.shortcuts(), ShortcutStore::defaultShortcuts());
    ASSERT_TRUE(state.lastColorSample());
    EXPECT_EQ(state.lastColorSample()->color.hexString(), "#000000");
    EXPECT_TRUE(state.recentColorSamples().isEmpty());
}

} // namespace

// A setting another process writes (another instance, a script replacing the file) reaches the
// running program through the setting's one door: its change signal fires, its reader gives the
// new value, and its side effect follows.
TEST(AppStateSettingsFile, ASettingWrittenByAnotherProcessTakesEffect)
{
    ProgramStart program;
    const std::unique_ptr<AppState> state = program.start();
    QList<bool> policies;
    // The list records how often the handler is called as well as with what. The test ends by
    // expecting exactly one call with true, so a call made on installation or a repeated one would
    // fail it.
    state->setActivationPolicyHandler([&](bool regular) {
        policies.append(regular);
        return true;
    });
    int heard = 0;
    QObject::connect(&state->settings(), &AppSettings::showsDockIconChanged, [&] { ++heard; });
    // Changing one setting from inside the program first puts a file on disk for the other process
    // to start from. It also leaves a value that has to survive when that file is replaced, which
    // the last expectation checks.
    state->settings().setCompletionSound(true);
    ASSERT_FALSE(state->showsDockIcon());

    // The lambda runs at once and closes the file on return, before the writer replaces it. The
    // new file is then the program's own values plus one changed key, so a single setting differs.
    UserDefaults::Values values = JsonFileUserDefaults::decode([&] {
        QFile file(program.settingsPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }());
    values.insert(QStringLiteral("general.showsDockIcon.v1"), true);
    QProcess writer;
    // The word "writer" fills $0 and the path becomes $1, so the shell never parses the path as
    // script text. The content goes to a neighbouring file that mv renames over the settings file:
    // a reader meets either the whole old file or the whole new one, and the path then leads to a
    // different inode.
    writer.start(QStringLiteral("/bin/sh"),
                 {QStringLiteral("-c"), QStringLiteral("cat > \"$1.new\" && mv \"$1.new\" \"$1\""),
                  QStringLiteral("writer"), program.settingsPath()});
    ASSERT_TRUE(writer.waitForStarted());
    writer.write(JsonFileUserDefaults::encode(values));
    // cat reads until end of input. Without closing the channel it would keep waiting, and
    // waitForFinished would run into its timeout.
    writer.closeWriteChannel();
    ASSERT_TRUE(writer.waitForFinished());
    ASSERT_EQ(writer.exitCode(), 0);

    // The wait ends with the first signal. The exact count is checked separately, so a doubled
    // signal that has arrived by then is noticed too.
    ASSERT_TRUE(test::waitUntil([&] { return heard > 0; }, std::chrono::seconds(5), "the setting's change signal"));
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(state->showsDockIcon());
    EXPECT_EQ(policies, QList<bool>{true});
    EXPECT_TRUE(state->settings().completionSound());
}

TEST(AppStateSettingsFile, NonRegularOrOversizedFilesAreKeptAsideAndDefaultsUsed)
{
    // make puts something at the settings path before the program starts, and stillThere checks
    // that the same thing, not a copy or an empty file, now lies under the new name. An ASSERT
    // inside either lambda leaves just that lambda, not the test.
    struct Case {
        const char* name;
        std::function<void(const QString& path)> make;
        std::function<void(const QString& keptAside)> stillThere;
    };
    const Case cases[] = {
        {"a FIFO",
         [](const QString& path) { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); },
         [](const QString& aside) {
             // lstat describes the entry itself and opens nothing. Opening a FIFO for reading
             // would block until some process opened it for writing.
             struct stat info {};
             ASSERT_EQ(::lstat(QFile::encodeName(aside).constData(), &info), 0);
             EXPECT_TRUE(S_ISFIFO(info.st_mode));
         }},
        {"a symbolic link to /dev/zero",
         [](const QString& path) { ASSERT_TRUE(QFile::link("/dev/zero", path)); },
         [](const QString& aside) { EXPECT_EQ(QFileInfo(aside).symLinkTarget(), "/dev/zero"); }},
        {"a file larger than any settings file",
         [](const QString& path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             // One byte over the limit, so the case sits right at the edge: a file of exactly
             // kMaximumFileBytes is not what is being tested here.
             ASSERT_TRUE(file.resize(JsonFileUserDefaults::kMaximumFileBytes + 1));
         },
         [](const QString& aside) { EXPECT_EQ(QFileInfo(aside).size(), JsonFileUserDefaults::kMaximumFileBytes + 1); }},
        {"not JSON",
         [](const QString& path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write("{\"format\": ");
         },
         [](const QString& aside) {
             QFile file(aside);
             ASSERT_TRUE(file.open(QIODevice::ReadOnly));
             EXPECT_EQ(file.readAll(), "{\"format\": ");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramStart program;
        c.make(program.settingsPath());

        QElapsedTimer started;
        started.start();
        const std::unique_ptr<AppState> state = program.start();
        EXPECT_LT(started.elapsed(), 10000);  // never waits for a writer or reads forever

        expectDefaults(*state);
        const QStringList aside = program.keptAside();
        // Fatal, because the lines below call aside.first(), which needs a non-empty list. Exactly
        // one entry also means the damaged file was not kept twice.
        ASSERT_EQ(aside.size(), 1);
        c.stillThere(program.dir.file("config/Tavrinox/" + aside.first()));
        // The prefix and the kept file's name must be in the same warning. Two messages with one
        // part each would not do, since the user needs the reason and the new place together.
        EXPECT_TRUE(std::any_of(program.warnings.cbegin(), program.warnings.cend(), [&](const QString& w) {
            return w.contains("Tavrinox start-up: settings:") && w.contains(aside.first());
        })) << program.warnings.join('\n').toStdString();

        // The main window's status line says so too, not only the start-up log, and the window
        // tells it once.
        EXPECT_EQ(state->lastStatus(), "The settings file was damaged, so the default settings apply. It was kept as "
                                           + program.dir.file("config/Tavrinox/" + aside.first()) + ".");
        EXPECT_EQ(state->takeWindowNotice(),
                  (WindowNotice{WindowNotice::Kind::settingsKeptAside, program.dir.file("config/Tavrinox/" + aside.first())}));
        EXPECT_EQ(state->takeWindowNotice(), std::nullopt);

        // Later changes go to a fresh file; the damaged one is left alone.
        state->setShowsDockIcon(true);
        // isFile() follows links, so it would be false if the path still led to /dev/zero, and it
        // is false for a FIFO. A true result means that an ordinary file has taken the place.
        EXPECT_TRUE(QFileInfo(program.settingsPath()).isFile());
        // A second store opened on the path reads what is on disk, so this proves that the change
        // was written and not just held in the running state's memory.
        EXPECT_TRUE(JsonFileUserDefaults(program.settingsPath()).boolForKey("general.showsDockIcon.v1"));
        EXPECT_EQ(program.keptAside(), aside);
    }
}

TEST(AppStateSettingsFile, WrongTypesAndHugeValuesFallBackAndStayStored)
{
    ProgramStart program;
    // Stored under two keys below, this adds about 4 MB. The file as a whole must stay within
    // kMaximumFileBytes, or it would be set aside and no single value would be judged.
    const QString huge(2'000'000, QLatin1Char('x'));
    {
        JsonFileUserDefaults file(program.settingsPath());
        file.setInteger("general.language.v1", 42);
        file.setString("onboarding.completed.v1", "maybe");
        file.setDouble("onboarding.step.v1", 1e308);
        file.setString("general.showsDockIcon.v1", huge);
        // The settings file itself stays valid JSON; it is the text inside this one string that
        // breaks off. That must cost the user this setting and not the whole file.
        file.setString("screenshotStyle", "{\"cornerRadius\": 1e999");
        // Neither color key holds a usable value, so no samples can come from either.
        // expectDefaults still wants one black last sample and an empty recent list.
        file.setBool("color.state.v2", true);
        file.setStringArray("color.state.v1", {"a", "b"});
        file.setDouble("capture.delay.v1", 1e300);
        // 100,000 opened objects and no closing brace, which a parser that recurses without a
        // limit could not get through. The state must come up with defaultShortcuts() all the
        // same.
        file.setData(ShortcutStore::defaultStorageKey, QByteArray(100'000, '{'));
        file.setString("saveDirectoryPath", huge);
        file.setInteger("launchAtLogin.silent.v1", -1);
    }
    JsonFileUserDefaults before(program.settingsPath());
    // The key list is taken before the program starts. A key that the program removed is therefore
    // still compared below and fails, while a key it added is ignored.
    const QStringList keys = before.keys();

    const std::unique_ptr<AppState> state = program.start();

    expectDefaults(*state);
    EXPECT_TRUE(program.keptAside().isEmpty());
    // Seven of the eleven stored keys must be named in a warning. The other four, color.state.v1,
    // capture.delay.v1, the shortcuts and saveDirectoryPath, are not looked for here but are
    // compared with the rest below.
    for (const char* key : {"general.language.v1", "onboarding.completed.v1", "onboarding.step.v1",
                            "general.showsDockIcon.v1", "screenshotStyle", "color.state.v2", "launchAtLogin.silent.v1"}) {
        EXPECT_TRUE(std::any_of(program.warnings.cbegin(), program.warnings.cend(), [&](const QString& w) {
            return w.contains("the stored setting") && w.contains(QLatin1String(key));
        })) << key;
    }
    // Every stored value is still there as it was.
    JsonFileUserDefaults after(program.settingsPath());
    for (const QString& key : keys) {
        EXPECT_EQ(after.object(key), before.object(key)) << key.toStdString();
    }
}

// A file that cannot be opened is not damage: it may be fine and only out of reach for now (a
// permission, a link to a disk not mounted). It stays where it is, nothing is written over it,
// and the user is told.
TEST(AppStateSettingsFile, AFileThatCannotBeReadIsLeftInPlaceAndNotWrittenOver)
{
    // Permission bits do not stop root from reading, so the case with chmod 0 means something only
    // for an ordinary user. When the helper returns true, nothing is left to do in this process.
    if (test::rerunAsOrdinaryUser()) {
        return;
    }
    struct Case {
        const char* name;
        std::function<void(const QString& path)> make;
    };
    // The link's target is relative and names the link itself, so following it ends in an error
    // instead of a file. The two cases thus fail on opening for different reasons, one in the path
    // and one in the permissions.
    const Case cases[] = {
        {"a link that leads to itself",
         [](const QString& path) { ASSERT_EQ(::symlink("defaults.json", QFile::encodeName(path).constData()), 0); }},
        {"a file without read permission",
         [](const QString& path) {
             {
                 JsonFileUserDefaults file(path);
                 // True is the opposite of the default. If the program managed to read the file
                 // after all, expectDefaults would fail on showsDockIcon().
                 file.setBool("general.showsDockIcon.v1", true);
             }
             // Done after the store has gone out of scope, since it needs access to write. The
             // folder itself stays writable, so renaming or replacing the file would still
             // succeed; that it stays put is the program's choice.
             ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramStart program;
        c.make(program.settingsPath());
        // lstat again, because stat would follow the looping link and fail. Taken before the
        // start, so it covers loading as well as the later change.
        struct stat before {};
        ASSERT_EQ(::lstat(QFile::encodeName(program.settingsPath()).constData(), &before), 0);

        const std::unique_ptr<AppState> state = program.start();
        expectDefaults(*state);
        EXPECT_TRUE(program.keptAside().isEmpty());
        EXPECT_EQ(state->lastStatus(), "The settings file " + program.settingsPath()
                                           + " could not be read, so the default settings apply and changes are not "
                                             "saved. The file was left as it is.");
        EXPECT_TRUE(std::any_of(program.warnings.cbegin(), program.warnings.cend(), [&](const QString& w) {
            return w.contains("Tavrinox start-up: settings:") && w.contains(program.settingsPath());
        })) << program.warnings.join('\n').toStdString();
        EXPECT_EQ(state->takeWindowNotice(),
                  (WindowNotice{WindowNotice::Kind::settingsUnreadable, program.settingsPath()}));

        // Not writing over the file is the point, not a failure to tell again.
        state->setShowsDockIcon(true);
        EXPECT_EQ(state->takeWindowNotice(), std::nullopt);
        struct stat after {};
        ASSERT_EQ(::lstat(QFile::encodeName(program.settingsPath()).constData(), &after), 0);
        // Replacing the file by a rename would give the path a new inode, and writing in place
        // would change the modification time, so the checks together cover both ways. The
        // nanoseconds matter because the whole case may run within one second.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
        EXPECT_TRUE(program.keptAside().isEmpty());
    }
}

// Whatever the program writes, its next start reads: a large store is written compactly, and a
// store too large for the reader even so is not written at all.
TEST(AppStateSettingsFile, EveryFileWrittenIsReadAtTheNextStart)
{
    ProgramStart program;
    {
        // 150,000 keys, written compactly by hand: about 10 MB, three times that when indented.
        UserDefaults::Values values;
        for (int i = 0; i < 150'000; ++i) {
            values.insert(QStringLiteral("hand.written.%1").arg(i),
                          QStringLiteral("a hand-written value, number %1").arg(i));
        }
        QFile file(program.settingsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const QByteArray compact = JsonFileUserDefaults::encode(values, QJsonDocument::Compact);
        // These two assertions pin the size between the limits: compact it fits, indented it does
        // not. A program that indented this store on its next save would produce a file that its
        // own next start sets aside.
        ASSERT_LT(compact.size(), JsonFileUserDefaults::kMaximumFileBytes);
        ASSERT_GT(JsonFileUserDefaults::encode(values).size(), JsonFileUserDefaults::kMaximumFileBytes);
        file.write(compact);
    }
    {
        const std::unique_ptr<AppState> state = program.start();
        EXPECT_FALSE(state->services().userDefaults->loadProblem().has_value());
        // One small change, but saving it rewrites the whole store with its 150,000 other values.
        // The next block finds out in which form that happened.
        state->setShowsDockIcon(true);
    }
    {
        const std::unique_ptr<AppState> state = program.start();
        EXPECT_TRUE(program.keptAside().isEmpty());
        EXPECT_TRUE(state->showsDockIcon());
        // The highest index written by the loop, as a sample that the large content came through
        // the rewrite along with the new setting.
        EXPECT_TRUE(state->services().userDefaults->contains("hand.written.149999"));

        // Too large even without indentation: the change lives in memory, the file stays readable,
        // and the window says so once, however many changes follow.
        EXPECT_EQ(state->takeWindowNotice(), std::nullopt);
        // Half the limit would fit by itself. Together with the entries already stored it goes
        // over even in compact form, so this is the change that can no longer be saved.
        state->services().userDefaults->setString(
            "hand.written.huge", QString(JsonFileUserDefaults::kMaximumFileBytes / 2, QLatin1Char('x')));
        EXPECT_EQ(state->takeWindowNotice(), (WindowNotice{WindowNotice::Kind::settingsTooLarge, program.settingsPath(),
                                                           {}, JsonFileUserDefaults::kMaximumFileBytes}));
        // This change cannot be saved either, as the huge value is still in memory. It must not
        // raise a second notice.
        state->services().userDefaults->setBool("hand.written.more", true);
        EXPECT_EQ(state->takeWindowNotice(), std::nullopt);
    }
    // The file is the one from the last save that fitted: the dock icon setting is in it, the huge
    // value is not, and it loads without a problem.
    const std::unique_ptr<AppState> state = program.start();
    EXPECT_TRUE(program.keptAside().isEmpty());
    EXPECT_FALSE(state->services().userDefaults->loadProblem().has_value());
    EXPECT_TRUE(state->showsDockIcon());
    EXPECT_FALSE(state->services().userDefaults->contains("hand.written.huge"));
}

// One rule for every setting: a value of another type than the program writes is named in the
// start-up log, and every reader of it uses the default, the capture flows as much as the pages.
TEST(AppStateSettingsFile, WronglyTypedSettingsAreLoggedAndReadAsTheirDefaultEverywhere)
{
    ProgramStart program;
    {
        // Many of these values would make sense if a reader converted them, and the result would
        // differ from the default. "0.5" would become 0.5 where 0.9 is expected, 1 would become
        // true where false is expected, and "false" would become false where true is expected. A
        // reader that converts is caught that way.
        JsonFileUserDefaults file(program.settingsPath());
        file.setString("export.openAnnotation.v1", "false");
        file.setString("capture.quickRegionCapture.v1", "true");
        file.setString("export.format.v1", "tiff");
        file.setString("export.jpgQuality.v1", "0.5");
        file.setInteger("general.completionSound.v1", 1);
        file.setString("debug.mode.enabled.v1", "yes");
        file.setInteger("export.filenameTemplate.v1", 7);
        file.setBool("capture.delay.v1", true);
        file.setInteger("selectedNavigationSection", 7);
        file.setString("launchAtLogin.silent.v1", "false");
    }
    const std::unique_ptr<AppState> state = program.start();
    for (const char* key : {"export.openAnnotation.v1", "capture.quickRegionCapture.v1", "export.format.v1",
                            "export.jpgQuality.v1", "general.completionSound.v1", "debug.mode.enabled.v1",
                            "export.filenameTemplate.v1", "capture.delay.v1", "selectedNavigationSection",
                            "launchAtLogin.silent.v1"}) {
        EXPECT_TRUE(std::any_of(program.warnings.cbegin(), program.warnings.cend(), [&](const QString& w) {
            return w.contains("the stored setting") && w.contains(QLatin1String(key));
        })) << key;
    }
    UserDefaults& defaults = *state->services().userDefaults;
    // The same store is now read along several paths: the export loader, readSetting, AppSettings
    // and the export page. A rule applied in just one of them would show as a disagreement.
    const ExportPreferences preferences = loadExportPreferences(defaults, false);
    EXPECT_TRUE(preferences.openAnnotation);
    EXPECT_EQ(preferences.format, ExportFileFormat::png);
    EXPECT_EQ(preferences.jpgQuality, 0.9);
    EXPECT_EQ(preferences.filenameTemplate, kDefaultCaptureFileNameTemplate);
    EXPECT_FALSE(readSetting(defaults, Settings::quickRegionCapture));
    EXPECT_FALSE(state->settings().completionSound());
    EXPECT_FALSE(state->isDebugModeEnabled());
    // The page has its own loading function, so the annotation flag and the quality are checked a
    // second time and must match what loadExportPreferences gave: true and 0.9.
    const ExportPageSettings page = ExportPageSettings::load(state->settings());
    EXPECT_TRUE(page.openAnnotation);
    EXPECT_EQ(page.storedCompressionQuality, 0.9);
    EXPECT_EQ(state->settings().captureDelay(), std::nullopt);  // not a delay of "1" second
    EXPECT_EQ(NavigationSelection(state->settings()).selectedSectionID(), QStringLiteral("dashboard"));
    EXPECT_TRUE(state->settings().launchAtLoginSilently());
}
