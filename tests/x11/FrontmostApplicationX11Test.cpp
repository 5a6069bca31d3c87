// The restorer on a real desktop: another application (xlogo) is frontmost, our window takes
// the focus, and the restorer brings xlogo back.
#include "app/capture/FrontmostApplicationRestorer.h"
#include "platform/linux/X11ApplicationWorkspace.h"
#include "tests/support/AwaitTask.h"
#include "tests/support/Eventually.h"
#include "tests/support/QtPrinters.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <unistd.h>

namespace tavrinox {
namespace {

using namespace std::chrono_literals;

// Blocks for up to ten seconds and returns only standard output, trimmed. A program that fails to
// start yields an empty string and the exit code is not looked at, so callers judge by the text.
QString run(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    p.waitForFinished(10000);
    return QString::fromLatin1(p.readAllStandardOutput()).trimmed();
}

bool waitUntil(const std::function<bool()>& condition) { return test::waitUntil(condition, 3s); }

TEST(FrontmostApplicationX11, RestoresTheApplicationActivatedBefore)
{
    // An EWMH window manager sets this property on the root window and xprop then prints "window
    // id # 0x..."; otherwise the text is missing and indexOf gives -1.
    if (run("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).indexOf("window id") < 0) {
        GTEST_SKIP() << "needs a window manager";
    }
    QProcess logo;
    logo.start("xlogo", {"-geometry", "200x200+700+200"});
    ASSERT_TRUE(logo.waitForStarted());
    // --sync waits until the window exists, and --limit 1 keeps the output to one decimal id,
    // usable as an argument and through toUInt().
    const QString windowText = run("xdotool", {"search", "--sync", "--limit", "1", "--class", "xlogo"});
    ASSERT_FALSE(windowText.isEmpty());
    const QString logoPid = QString::number(logo.processId());
    // xlogo names no process on its window; give it one, as most toolkits do.
    run("xprop", {"-id", windowText, "-f", "_NET_WM_PID", "32c", "-set", "_NET_WM_PID", logoPid});
    run("xdotool", {"windowactivate", "--sync", windowText});

    X11ApplicationWorkspace workspace;
    ASSERT_TRUE(waitUntil([&] {
        const auto f = workspace.frontmostApplication();
        return f && f->processIdentifier == logo.processId();
    }));
    EXPECT_EQ(workspace.frontmostApplication()->windowID, windowText.toUInt());

    FrontmostApplicationRestorer restorer(workspace);
    // xlogo has to be frontmost before this call, since the remembered application is checked
    // right after it without a wait.
    restorer.start();
    ASSERT_TRUE(restorer.lastExternalFrontmostApplication());
    const RunningApplication logoApp = *restorer.lastExternalFrontmostApplication();
    EXPECT_EQ(logoApp.processIdentifier, logo.processId());

    // Our own window takes the focus: the restorer still remembers xlogo.
    QSignalSpy activations(&workspace, &ApplicationWorkspace::applicationActivated);
    QWidget own;
    own.setWindowTitle("Capture editor");
    own.setGeometry(300, 300, 300, 200);
    own.show();
    own.activateWindow();
    ASSERT_TRUE(waitUntil([&] {
        const auto f = workspace.frontmostApplication();
        return f && f->processIdentifier == std::int32_t(getpid());
    }));
    // Our process being frontmost does not prove that the signal was delivered; waiting for it
    // puts the next check after the activation.
    EXPECT_TRUE(waitUntil([&] { return !activations.isEmpty(); }));
    EXPECT_EQ(restorer.rememberFrontmostApplication(), logoApp);

    EXPECT_TRUE(test::awaitTask(restorer.restore(logoApp, 40, 25ms)));
    EXPECT_EQ(workspace.frontmostApplication()->processIdentifier, logo.processId());

    logo.kill();
    // kill() only sends the signal; waiting makes sure the process has ended and been reaped
    // before isTerminated() and the second restore() are asked about it.
    logo.waitForFinished();
    EXPECT_TRUE(workspace.isTerminated(logoApp));
    EXPECT_FALSE(test::awaitTask(restorer.restore(logoApp, 3, 10ms)));
}

} // namespace
} // namespace tavrinox
