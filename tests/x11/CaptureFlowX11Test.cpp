// A region capture end to end inside a real X session: AppState over the program's services
// freezes the screen, shows the overlay, takes an xdotool drag, saves the file into the save
// folder and serves the PNG on the clipboard.

#include "app/capture/selection/ScreenshotOverlayController.h"
#include "app/foundation/state/AppState.h"
#include "program/ProgramAppServices.h"
#include "tests/support/EnvironmentScope.h"
#include "tests/support/TempDir.h"
#include "tests/support/Eventually.h"
#include "tests/x11/SelectionOverlayX11Support.h"
#include "tests/x11/X11CaptureSupport.h"

#include <QDir>
#include <QGuiApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace tavrinox {
namespace {

TEST(CaptureFlowX11, DraggedRegionLandsInTheSaveFolderAndOnTheClipboard)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    if (QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty()) {
        GTEST_SKIP() << "xclip is not installed";
    }
    test::TempDir temp;
    test::EnvironmentScope config("XDG_CONFIG_HOME"), state("XDG_STATE_HOME"), cache("XDG_CACHE_HOME");
    qputenv("XDG_CONFIG_HOME", temp.file("config").toUtf8());
    qputenv("XDG_STATE_HOME", temp.file("state").toUtf8());
    qputenv("XDG_CACHE_HOME", temp.file("cache").toUtf8());

    test::PatternWindow pattern(QColor(30, 160, 90));
    ASSERT_TRUE(test::showAt(pattern, QRect(300, 200, 400, 300)));

    AppState app(makeProgramAppServices(temp.file("config/settings.json")));
    const QString saveFolder = temp.file("Captures");
    ASSERT_TRUE(QDir().mkpath(saveFolder));
    app.setSaveDirectory(saveFolder);
    app.setPresentationCardEnabled(false);
    app.setLanguage(AppLanguage::english);
    // The direct output road: no editor in between.
    app.services().userDefaults->setBool(QStringLiteral("export.openAnnotation.v1"), false);
    ASSERT_NE(app.overlayController(), nullptr);

    app.startCapture(CaptureAction::region);
    ASSERT_TRUE(test::waitUntil([&] {
        const auto& panels = app.overlayController()->windows();
        return !panels.isEmpty() && panels.first()->windowHandle() && panels.first()->windowHandle()->isExposed();
    }));
    ASSERT_TRUE(test::xdotool("mousemove 350 250 mousedown 1 mousemove 450 300 mousemove 550 350 mouseup 1"));
    ASSERT_TRUE(test::waitUntil([&] { return !app.isCaptureRunning(); }, std::chrono::seconds(15)));

    const QStringList files = QDir(saveFolder).entryList({QStringLiteral("*.png")}, QDir::Files);
    ASSERT_EQ(files.size(), 1) << app.lastStatus().toStdString();
    EXPECT_EQ(app.lastStatus(), "Saved " + files.first());
    const QImage saved(QDir(saveFolder).filePath(files.first()));
    // The overlay is gone and the pattern has repainted what it covered (until then the overlay's
    // last frame stays where it was): the screen, read by another client.
    ASSERT_TRUE(test::waitUntilPainted(pattern)) << "the pattern back on the screen";
    const QImage screen = test::readRootPixels().copy(350, 250, 200, 100);
    ASSERT_EQ(saved.size(), QSize(200, 100));
    EXPECT_EQ(test::differingPixels(saved, screen), 0);

    const QImage copied =
        QImage::fromData(test::readClipboardWithXclip(QStringLiteral("image/png")), "PNG");
    EXPECT_EQ(test::differingPixels(copied, screen), 0);
}

} // namespace
} // namespace tavrinox
