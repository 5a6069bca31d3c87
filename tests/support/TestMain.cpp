// One entry point for every test program: a QApplication exists for the whole run, so widget,
// font and clipboard code works under the offscreen platform and under X11 alike.
#include <QApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Widget and image tests need no display; the X11 test program sets xcb for itself
    // (tests/x11/X11TestPlatform.cpp).
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
