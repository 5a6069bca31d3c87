// A damaged or hostile settings file: the program starts with defaults, says why, and keeps the
// user's file.

#include "core/shortcuts/ShortcutStore.h"
#include "platform/linux/JsonFileUserDefaults.h"
#include "tests/app/foundation/state/AppStateHarness.h"
#include "tests/support/EnvironmentScope.h"
#include "tests/support/QtPrinters.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace tavrinox;

namespace {

QStringList* capturedWarnings = nullptr;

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

    ProgramStart()
    {
        qputenv("XDG_STATE_HOME", dir.file("state").toUtf8());
        qunsetenv("DISPLAY");
        QDir().mkpath(dir.file("config/Tavrinox"));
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
        return QDir(dir.file("config/Tavrinox")).entryList({"defaults.json.corrupt-*"}, QDir::AllEntries | QDir::System);
    }
    std::unique_ptr<AppState> start()
    {
        AppServices services = makeProgramAppServices(settingsPath());
        return std::make_unique<AppState>(std::move(services), AppStateOptions{{"tavrinox"}, false});
    }
};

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

TEST(AppStateSettingsFile, NonRegularOrOversizedFilesAreKeptAsideAndDefaultsUsed)
{
    struct Case {
        const char* name;
        std::function<void(const QString& path)> make;
        std::function<void(const QString& keptAside)> stillThere;
    };
    const Case cases[] = {
        {"a FIFO",
         [](const QString& path) { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); },
         [](const QString& aside) {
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
        ASSERT_EQ(aside.size(), 1);
        c.stillThere(program.dir.file("config/Tavrinox/" + aside.first()));
        EXPECT_TRUE(std::any_of(program.warnings.cbegin(), program.warnings.cend(), [&](const QString& w) {
            return w.contains("Tavrinox start-up: settings:") && w.contains(aside.first());
        })) << program.warnings.join('\n').toStdString();

        // Later changes go to a fresh file; the damaged one is left alone.
        state->setShowsDockIcon(true);
        EXPECT_TRUE(QFileInfo(program.settingsPath()).isFile());
        EXPECT_TRUE(JsonFileUserDefaults(program.settingsPath()).boolForKey("general.showsDockIcon.v1"));
        EXPECT_EQ(program.keptAside(), aside);
    }
}

TEST(AppStateSettingsFile, WrongTypesAndHugeValuesFallBackAndStayStored)
{
    ProgramStart program;
    const QString huge(2'000'000, QLatin1Char('x'));
    {
        JsonFileUserDefaults file(program.settingsPath());
        file.setInteger("general.language.v1", 42);
        file.setString("onboarding.completed.v1", "maybe");
        file.setDouble("onboarding.step.v1", 1e308);
        file.setString("general.showsDockIcon.v1", huge);
        file.setString("screenshotStyle", "{\"cornerRadius\": 1e999");
        file.setBool("color.state.v2", true);
        file.setStringArray("color.state.v1", {"a", "b"});
        file.setDouble("capture.delay.v1", 1e300);
        file.setData(ShortcutStore::defaultStorageKey, QByteArray(100'000, '{'));
        file.setString("saveDirectoryPath", huge);
        file.setInteger("launchAtLogin.silent.v1", -1);
    }
    JsonFileUserDefaults before(program.settingsPath());
    const QStringList keys = before.keys();

    const std::unique_ptr<AppState> state = program.start();

    expectDefaults(*state);
    EXPECT_TRUE(program.keptAside().isEmpty());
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
