// A first start of the real program with no settings: the main window opens on the setup, at
// the setup's fixed size.

#include <QRegularExpression>

#include <gtest/gtest.h>

#include "tests/support/Eventually.h"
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
    QString size;
    waitUntil(
        [&] {
            const auto geometry = commandOutput(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), window});
            const auto match = QRegularExpression(QStringLiteral("Geometry: (\\d+x\\d+)")).match(geometry.value_or(QString()));
            size = match.hasMatch() ? match.captured(1) : QString();
            return size == QLatin1String("620x780");
        },
        5s);
    EXPECT_EQ(size, QStringLiteral("620x780"));
    program.stop();
}

} // namespace
} // namespace tavrinox::test
