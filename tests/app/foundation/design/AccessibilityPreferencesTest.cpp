#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include "app/foundation/design/AccessibilityPreferences.h"
#include "tests/support/EnvironmentScope.h"
#include "tests/support/OutsideFileTraps.h"
#include "tests/support/PrivateConfigHome.h"

namespace tavrinox {
namespace {

// Restores an environment variable, then re-reads the preferences, when the test ends.
class EnvironmentScope {
public:
    explicit EnvironmentScope(const char* name) : environment_(name) {}

private:
    struct RefreshOnExit {
        ~RefreshOnExit() { AccessibilityPreferences::refresh(); }
    };
    RefreshOnExit refresh_;                 // destroyed last: after the variable is restored
    test::EnvironmentScope environment_;
};

TEST(AccessibilityPreferences, EnvironmentFlagsAndOverrides)
{
    EnvironmentScope motion("TAVRINOX_REDUCE_MOTION");
    EnvironmentScope contrast("TAVRINOX_INCREASE_CONTRAST");
    const std::pair<const char*, bool> cases[] = {{"1", true}, {"true", true}, {"YES", true},
                                                  {"0", false}, {"false", false}, {"no", false}};
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        qputenv("TAVRINOX_REDUCE_MOTION", text);
        qputenv("TAVRINOX_INCREASE_CONTRAST", text);
        AccessibilityPreferences::refresh();
        EXPECT_EQ(AccessibilityPreferences::reduceMotion(), expected);
        EXPECT_EQ(AccessibilityPreferences::increaseContrast(), expected);
    }
    // A value set in code wins and can be given back.
    AccessibilityPreferences::setReduceMotionOverride(true);
    EXPECT_TRUE(AccessibilityPreferences::reduceMotion());
    AccessibilityPreferences::setReduceMotionOverride(std::nullopt);
    EXPECT_FALSE(AccessibilityPreferences::reduceMotion());
}

// No flag in the environment, and the desktop's GTK settings file (inside Qt's private test
// folder in test mode) with its folder made.
class GtkSettings : public ::testing::Test {
protected:
    void SetUp() override
    {
        qunsetenv("TAVRINOX_REDUCE_MOTION");
        qunsetenv("TAVRINOX_INCREASE_CONTRAST");
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                               QStringLiteral("/gtk-3.0");
        ASSERT_TRUE(QDir().mkpath(folder));
        path = folder + QStringLiteral("/settings.ini");
    }

    const test::PrivateConfigHome configHome;
    EnvironmentScope motion{"TAVRINOX_REDUCE_MOTION"};
    EnvironmentScope contrast{"TAVRINOX_INCREASE_CONTRAST"};
    QString path;
};

TEST_F(GtkSettings, DesktopGtkSettingsWhenTheEnvironmentIsSilent)
{
    ASSERT_FALSE(QFile::exists(path));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Settings]\ngtk-enable-animations=false\ngtk-theme-name=HighContrastInverse\n");
    }
    AccessibilityPreferences::refresh();
    EXPECT_TRUE(AccessibilityPreferences::reduceMotion());
    EXPECT_TRUE(AccessibilityPreferences::increaseContrast());
    QFile::remove(path);
    AccessibilityPreferences::refresh();
    EXPECT_FALSE(AccessibilityPreferences::reduceMotion());
    EXPECT_FALSE(AccessibilityPreferences::increaseContrast());
}

// Read on the GUI thread when the first tile is drawn: a FIFO or a device in the settings file's
// place must not stop the program.
TEST_F(GtkSettings, GtkSettingsThatAreNoFileAreReadWithoutBlocking)
{
    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "FIFO" : "link to /dev/zero");
        ASSERT_FALSE(QFileInfo::exists(path));
        ASSERT_TRUE(fifo ? test::makeFifo(path) : test::linkToDevZero(path));
        AccessibilityPreferences::refresh();
        bool reduceMotion = true;
        EXPECT_TRUE(
            test::finishesWithoutBlocking(path, [&] { reduceMotion = AccessibilityPreferences::reduceMotion(); }));
        EXPECT_FALSE(reduceMotion);
        QFile::remove(path);
    }
}

} // namespace
} // namespace tavrinox
