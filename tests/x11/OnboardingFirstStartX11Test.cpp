// A first start of the real program with no settings: the main window opens on the setup, at
// the setup's fixed size (620 × 780 below the window's menu bar), at the first step a user of
// this X11 session must see, counted among the steps the user goes through.

#include <QRegularExpression>
#include <QSize>

#include <gtest/gtest.h>

#include "app/foundation/design/TavrinoxColor.h"
#include "platform/linux/JsonFileUserDefaults.h"
#include "tests/support/Eventually.h"
#include "tests/x11/ScreenText.h"
#include "tests/x11/TavrinoxProgramSupport.h"

namespace tavrinox::test {
namespace {

using namespace std::chrono_literals;

TEST(OnboardingFirstStartX11, EmptySettingsOpenTheSetupWindow)
{
    TavrinoxProcess program;  // nothing written: a first start
    program.start();
    ASSERT_TRUE(program.isRunning()) << program.output().toStdString();
    ASSERT_TRUE(waitUntil([] { return !visibleMainWindows().isEmpty(); }, 10s, "the main window to show"))
        << program.output().toStdString();
    const QString window = visibleMainWindows().constFirst();
    QSize size;
    const auto isSetupSize = [&] {
        const auto geometry = commandOutput(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), window});
        const auto match =
            QRegularExpression(QStringLiteral("Geometry: (\\d+)x(\\d+)")).match(geometry.value_or(QString()));
        size = match.hasMatch() ? QSize(match.captured(1).toInt(), match.captured(2).toInt()) : QSize();
        // The menu bar sits above the content; the main window without the setup is 700 high.
        return size.width() == 620 && size.height() >= 780 && size.height() < 820;
    };
    EXPECT_TRUE(waitUntil(isSetupSize, 5s)) << size.width() << "x" << size.height();
    program.stop();
}

// The session gives access to the screen, so the screen-capture step passes by itself: the
// setup begins at the shortcut step as "Step 1 of 3", Back never leads to the passed step, and
// another start with --reset-onboarding brings the running program back to that first step.
// Read off the screen and clicked like a user would.
TEST(OnboardingFirstStartX11, FreshStartBeginsAtTheFirstStepAUserMustSee)
{
    TavrinoxProcess program;
    program.start();
    ASSERT_TRUE(waitUntil([] { return !visibleMainWindows().isEmpty(); }, 10s, "the main window to show"))
        << program.output().toStdString();
    const QString window = visibleMainWindows().constFirst();
    QList<ScreenWord> words;
    const auto shows = [&](const QString& phrase) {
        words = screenWords(windowArea(window));
        return phraseCentre(words, phrase).has_value();
    };
    const auto click = [&](const QString& phrase) {
        const std::optional<QPoint> at = phraseCentre(words, phrase);
        return at && clickAt(*at);
    };
    const QColor accent = TavrinoxColor::accentFill().resolve(ColorScheme::light, false);
    // A new step's card fades in after its header changed: the button is clicked once it is
    // painted in its own colour.
    const auto clickPrimary = [&] {
        std::optional<QPoint> at;
        waitUntil([&] { return (at = filledAreaCentre(windowArea(window), accent)).has_value(); }, 5s,
                  "the primary button");
        return at && clickAt(*at);
    };

    ASSERT_TRUE(waitUntil([&] { return shows(QStringLiteral("Step 1 of 3")); }, 20s, "the first step"))
        << joined(words).toStdString();
    EXPECT_FALSE(phraseCentre(words, QStringLiteral("of 4"))) << joined(words).toStdString();
    EXPECT_FALSE(phraseCentre(words, QStringLiteral("Back"))) << joined(words).toStdString();
    EXPECT_FALSE(phraseCentre(words, QStringLiteral("Open Settings"))) << joined(words).toStdString();
    const JsonFileUserDefaults defaults(program.configHome() + QStringLiteral("/Tavrinox/defaults.json"));
    EXPECT_EQ(defaults.stringForKey(QStringLiteral("onboarding.step.v1")), QStringLiteral("shortcuts"));

    ASSERT_TRUE(clickPrimary());  // "Continue"
    ASSERT_TRUE(waitUntil([&] { return shows(QStringLiteral("Step 2 of 3")); }, 20s, "the second step"))
        << joined(words).toStdString();
    ASSERT_TRUE(click(QStringLiteral("Back"))) << joined(words).toStdString();
    ASSERT_TRUE(waitUntil([&] { return shows(QStringLiteral("Step 1 of 3")); }, 20s, "the first step again"))
        << joined(words).toStdString();
    EXPECT_FALSE(phraseCentre(words, QStringLiteral("Back"))) << joined(words).toStdString();

    ASSERT_TRUE(clickPrimary());
    ASSERT_TRUE(waitUntil([&] { return shows(QStringLiteral("Step 2 of 3")); }, 20s, "the second step"))
        << joined(words).toStdString();
    EXPECT_EQ(program.runSecondStart({QStringLiteral("--reset-onboarding")}), 0);
    EXPECT_TRUE(waitUntil([&] { return shows(QStringLiteral("Step 1 of 3")); }, 20s, "the restarted setup"))
        << joined(words).toStdString();
    program.stop();
}

} // namespace
} // namespace tavrinox::test
