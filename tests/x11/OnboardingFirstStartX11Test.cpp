// A first start of the real program with no settings: the main window opens on the setup, at
// the setup's fixed size (620 × 780 below the window's menu bar).

#include <QRegularExpression>
#include <QSize>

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

} // namespace
} // namespace tavrinox::test
