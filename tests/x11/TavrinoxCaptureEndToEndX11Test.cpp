// The real program captures through its hot keys: the file, the clipboard and the notification a
// user gets, checked with tools that do not share the program's code.
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

#include "app/annotation/panels/AnnotationPanelTexts.h"
#include "app/foundation/settings/SettingsKeys.h"
#include "app/foundation/AppSettingsStore.h"
#include "app/foundation/PersistedColorState.h"
#include "app/foundation/localization/AppStrings.h"
#include "app/foundation/settings/SettingsKeys.h"
#include "tests/support/Eventually.h"
#include "tests/support/GeometryPrinters.h"
#include "tests/support/QtPrinters.h"
#include "tests/x11/AccessibilityTree.h"
#include "tests/x11/TavrinoxProgramSupport.h"
#include "tests/x11/X11CaptureSupport.h"
#include "tests/x11/X11ServerPixels.h"

namespace tavrinox::test {
namespace {

using namespace std::chrono_literals;

// The root window as another X client reads it.
QImage rootWindowPixels() { return readServerRoot(); }

// Notifications the notification server holds: waiting, shown and in its history.
int notificationServerCount()
{
    const auto output = commandOutput(QStringLiteral("dunstctl"), {QStringLiteral("count")});
    if (!output) {
        return -1;
    }
    int total = 0;
    const QRegularExpression number(QStringLiteral(":\\s*(\\d+)"));
    for (auto it = number.globalMatch(*output); it.hasNext();) {
        total += it.next().captured(1).toInt();
    }
    return total;
}

// A window of the test process showing a pattern in which every pixel of a 256x256 square differs.
class PatternWindow : public QWidget {
public:
    explicit PatternWindow(const QRect& geometry = QRect(300, 200, 320, 240))
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setGeometry(geometry);
    }

    // What the window shows at a point of its own.
    static QRgb colorAt(int x, int y) { return qRgb(x & 0xff, y & 0xff, ((x >> 8) * 97 + (y >> 8) * 53 + x * 3) & 0xff); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QImage pattern(size(), QImage::Format_RGB32);
        for (int y = 0; y < pattern.height(); ++y) {
            for (int x = 0; x < pattern.width(); ++x) {
                pattern.setPixel(x, y, colorAt(x, y));
            }
        }
        painter.drawImage(0, 0, pattern);
    }
};

// The pattern as the window paints it, for a frame of `size`.
QImage expectedPattern(QSize size)
{
    QImage expected(size, QImage::Format_RGB32);
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            expected.setPixel(x, y, PatternWindow::colorAt(x, y));
        }
    }
    return expected;
}

// Shows the pattern and waits until the screen shows it where the window manager put the window;
// returns that frame in root coordinates.
std::optional<QRect> showPattern(PatternWindow& pattern)
{
    pattern.show();
    QRect frame;
    const bool shown = waitUntil(
        [&] {
            frame = pattern.geometry();
            const QImage screen = readServerPixels(frame);
            return !screen.isNull() && differingPixels(screen, expectedPattern(frame.size())) == 0;
        },
        10s, "the pattern on screen");
    return shown ? std::optional(frame) : std::nullopt;
}

class TavrinoxCaptureEndToEndTest : public ::testing::Test {
protected:
    // Whether a capture opens the annotation editor ("export.openAnnotation.v1").
    virtual bool opensEditor() const { return false; }

    void SetUp() override
    {
        ASSERT_TRUE(saveFolder.isValid());
        program.writeCaptureSettings(saveFolder.path(),
                                     {{SettingsKeys::openAnnotation, opensEditor()},
                                      // The editor's tests look at the screen, where a notification would lie.
                                      {SettingsKeys::showNotification, !opensEditor()}});
        ASSERT_TRUE(program.startInTray());
    }
    void TearDown() override { program.stop(); }

    // The program's mapped windows (the tray icon among them), as xdotool finds them.
    qsizetype visibleWindows() { return visibleWindowsOf(program.pid()).size(); }

    QStringList savedFiles() const
    {
        return QDir(saveFolder.path()).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    }

    // Waits for the one saved capture and the log line that closes its report.
    QImage awaitSavedCapture()
    {
        const bool saved = waitUntil(
            [this] {
                return savedFiles().size() == 1 &&
                       program.debugLog().contains(QStringLiteral("Captured image finalized"));
            },
            10s, "the capture to be saved");
        EXPECT_TRUE(saved) << program.debugLog().toStdString();
        return saved ? QImage(QDir(saveFolder.path()).filePath(savedFiles().constFirst())) : QImage();
    }

    // Presses a capture hot key and waits for the frozen screen of that capture.
    void pressCaptureHotKey(const QString& keys, const QString& context)
    {
        ASSERT_TRUE(xdotool({QStringLiteral("key"), keys}));
        ASSERT_TRUE(waitUntil(
            [&] {
                return program.debugLog().contains(QStringLiteral("Frozen screen capture succeeded context=") + context);
            },
            5s, "the frozen screen"))
            << program.debugLog().toStdString();
    }

    // Drags from one root point to another over the selection overlay, once it shows.
    void dragOverTheOverlay(QPoint from, QPoint to, qsizetype windowsBefore)
    {
        ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y())}));
        ASSERT_TRUE(waitUntil([&] { return visibleWindows() > windowsBefore; }, 5s, "the selection overlay to show"));
        ASSERT_TRUE(xdotool({QStringLiteral("mousedown"), QStringLiteral("1")}));
        const QPoint middle = (from + to) / 2;
        ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(middle.x()), QString::number(middle.y())}));
        ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(to.x()), QString::number(to.y())}));
        ASSERT_TRUE(xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}));
    }

    // The screen once the overlay is gone, the pattern has repainted what the overlay covered
    // (until then the overlay's last frame stays where it was) and the pointer is out of the way.
    QImage screenAfterCapture(QWidget& pattern)
    {
        EXPECT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("5"), QStringLiteral("5")}));
        EXPECT_TRUE(waitUntilPainted(pattern)) << "the pattern back on the screen";
        QImage screen;
        EXPECT_TRUE(waitUntil([&] { return !(screen = rootWindowPixels()).isNull(); }, 5s, "the screen's pixels"));
        return screen;
    }

    // Starts a window pick with its hot key and clicks the window under `at` once the overlay shows.
    void pickWindowWithTheHotKey(QPoint at)
    {
        const qsizetype windowsBefore = visibleWindows();
        pressCaptureHotKey(QStringLiteral("ctrl+super+x"), QStringLiteral("window-selection"));
        ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())}));
        ASSERT_TRUE(waitUntil([&] { return visibleWindows() > windowsBefore; }, 5s, "the selection overlay to show"));
        ASSERT_TRUE(xdotool({QStringLiteral("click"), QStringLiteral("1")}));
    }

    // The saved window capture: the pattern window's own pixels inside the rounded corners and
    // the edge line the capture keeps.
    void expectSavedPattern(QSize frameSize)
    {
        const QImage saved = awaitSavedCapture().convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(saved.isNull());
        ASSERT_EQ(saved.size(), frameSize);
        const QRect inside = QRect(QPoint(0, 0), frameSize).adjusted(24, 24, -24, -24);
        EXPECT_EQ(differingPixels(saved.copy(inside), expectedPattern(frameSize).copy(inside)), 0);
    }

    QTemporaryDir saveFolder;
    TavrinoxProcess program;
    AccessibilityTree accessibility;
};

// A capture chosen from a menu: the windows the menu covered are in the file as they were before
// it opened, not the background they show until they repaint, nor the menu.
TEST_F(TavrinoxCaptureEndToEndTest, FullDisplayFromTheTrayMenuKeepsTheWindowsUnderTheMenu)
{
    X11Windows x11;
    ASSERT_TRUE(waitUntil([&] { return x11.embeddedTrayIcon().has_value(); }, 10s, "the tray icon"));
    // Below the tray at the top right, where its menu opens.
    PatternWindow pattern(QRect(1300, 40, 620, 600));
    const auto frame = showPattern(pattern);
    ASSERT_TRUE(frame);
    const BusyLoop busy = repaintingLate(pattern);
    const qsizetype windowsBefore = visibleWindows();
    std::optional<QPoint> icon;
    ASSERT_TRUE(waitUntil([&] { return (icon = x11.trayIconTarget()).has_value(); }, 10s, "the tray icon in place"));

    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(icon->x()), QString::number(icon->y()),
                         QStringLiteral("click"), QStringLiteral("3")}));
    // The menu freezes the screen before it opens: a whole capture, seconds on a busy machine.
    ASSERT_TRUE(waitUntil([&] { return visibleWindows() > windowsBefore; }, 10s, "the tray menu to open"));
    // Open Main Window, Open Settings, Open Save Folder, Region, Window, Full Display.
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"),
                         QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"),
                         QStringLiteral("Return")}));

    const QImage saved = awaitSavedCapture().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(saved.size(), QGuiApplication::primaryScreen()->geometry().size());
    EXPECT_EQ(differingPixels(saved.copy(*frame), expectedPattern(frame->size())), 0);
    EXPECT_TRUE(program.debugLog().contains(QStringLiteral("frozenBeforeMenu=true")));
}

// A capture started from the main window leaves it out: over a window that repaints late (busy
// 300 ms of every 330), the file shows that window as it repainted itself once the main window was
// hidden, not the main window, its pressed button, its menu or the background the server filled
// in meanwhile; the main window shows again afterwards.
class MainWindowCaptureEndToEndTest : public TavrinoxCaptureEndToEndTest {
protected:
    // Opens the main window over a pattern that covers it, starts a full-display capture with
    // `start` (given where the main window's content lies) and checks the file.
    void expectTheMainWindowLeftOut(const std::function<void(const QRect& client)>& start)
    {
        // Under the whole main window, which opens centred on the screen.
        PatternWindow pattern(QRect(460, 40, 1000, 1000));
        const auto frame = showPattern(pattern);
        ASSERT_TRUE(frame);
        const BusyLoop busy = repaintingLate(pattern);
        ASSERT_EQ(program.runSecondStart({QStringLiteral("--open-main-window")}), 0);
        ASSERT_TRUE(waitUntil([] { return !visibleMainWindows().isEmpty(); }, 10s, "the main window"));
        X11Windows x11;
        const xcb_window_t window = visibleMainWindows().constFirst().toUInt();
        const std::optional<QPoint> origin = x11.onRoot(window);
        ASSERT_TRUE(origin.has_value());
        xcb_get_geometry_reply_t* geometry =
            xcb_get_geometry_reply(x11.connection(), xcb_get_geometry(x11.connection(), window), nullptr);
        ASSERT_NE(geometry, nullptr);
        const QRect client(*origin, QSize(geometry->width, geometry->height));
        free(geometry);
        ASSERT_TRUE(frame->contains(client)) << "the pattern under the whole main window";
        ASSERT_TRUE(waitUntil([&] { return differingPixels(rootWindowPixels().copy(client),
                                                           expectedPattern(frame->size()).copy(
                                                               client.translated(-frame->topLeft()))) > 0; },
                              10s, "the main window on screen"));

        start(client);

        const QImage saved = awaitSavedCapture().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(saved.size(), QGuiApplication::primaryScreen()->geometry().size());
        EXPECT_EQ(differingPixels(saved.copy(*frame), expectedPattern(frame->size())), 0);
        const QString log = program.debugLog();
        const QString leftOut = log.mid(log.indexOf(QStringLiteral("Own windows left out"))).section('\n', 0, 0);
        EXPECT_TRUE(leftOut.contains(QStringLiteral("repainted=true"))) << log.toStdString();
        EXPECT_TRUE(waitUntil([] { return !visibleMainWindows().isEmpty(); }, 10s, "the main window back"));
    }
};

TEST_F(MainWindowCaptureEndToEndTest, FullDisplayFromTheDashboardLeavesTheMainWindowOut)
{
    expectTheMainWindowLeftOut([&](const QRect&) {
        std::optional<QRect> tile;
        ASSERT_TRUE(waitUntil([&] { return (tile = accessibility.button(program.pid(), QStringLiteral("Full Display")))
                                               .has_value(); },
                              10s, "the dashboard's Full Display button"));
        ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(tile->center().x()),
                             QString::number(tile->center().y()), QStringLiteral("click"), QStringLiteral("1")}));
    });
}

TEST_F(MainWindowCaptureEndToEndTest, FullDisplayFromTheMainWindowsCaptureMenuLeavesTheWindowAndMenuOut)
{
    expectTheMainWindowLeftOut([&](const QRect& client) {
        // The menu bar's Capture title sits at the window's top left.
        const QPoint captureTitle = client.topLeft() + QPoint(30, 10);
        const qsizetype windowsBefore = visibleWindows();
        ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(captureTitle.x()),
                             QString::number(captureTitle.y()), QStringLiteral("click"), QStringLiteral("1")}));
        ASSERT_TRUE(waitUntil([&] { return visibleWindows() > windowsBefore; }, 5s, "the Capture menu to open"));
        // Region, Window, Full Display.
        ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Down"), QStringLiteral("Down"),
                             QStringLiteral("Down"), QStringLiteral("Return")}));
    });
}

// Runs in the session whose primary monitor (1920x1080+1920+1080) has one monitor above it
// (+1920+0) and one to its left (+0+1080).
class MultiMonitorCaptureEndToEndTest : public TavrinoxCaptureEndToEndTest {};

TEST_F(TavrinoxCaptureEndToEndTest, RegionDragSavesTheScreenPixelsCopiesAPngAndNotifies)
{
    PatternWindow pattern;
    const auto frame = showPattern(pattern);
    ASSERT_TRUE(frame);
    const QRect region(frame->topLeft() + QPoint(40, 30), QSize(200, 100));
    const int notificationsBefore = notificationServerCount();
    const qsizetype windowsBefore = visibleWindows();

    pressCaptureHotKey(QStringLiteral("ctrl+super+s"), QStringLiteral("region"));
    dragOverTheOverlay(region.topLeft(), region.topLeft() + QPoint(region.width(), region.height()), windowsBefore);

    const QImage saved = awaitSavedCapture().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.size(), region.size());
    const QImage screen = screenAfterCapture(pattern);
    EXPECT_EQ(differingPixels(saved, screen.copy(region)), 0) << "inside " << ::testing::PrintToString(region);

    const auto clipboard = commandBytes(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                                                  QStringLiteral("-t"), QStringLiteral("image/png"),
                                                                  QStringLiteral("-o")});
    ASSERT_TRUE(clipboard.has_value());
    EXPECT_TRUE(clipboard->startsWith("\x89PNG\r\n\x1a\n"));
    EXPECT_EQ(differingPixels(QImage::fromData(*clipboard, "PNG"), saved), 0);

    ASSERT_GE(notificationsBefore, 0) << "dunstctl cannot reach the notification server";
    EXPECT_TRUE(waitUntil([&] { return notificationServerCount() > notificationsBefore; }, 5s,
                          "the notification at the notification server"));
}

// The notification of a saved capture carries the program's icon: the Notify call the session
// bus carries to the server holds it as raw "image-data", 64 x 64 RGBA.
TEST_F(TavrinoxCaptureEndToEndTest, TheNotificationCarriesTheProgramsIcon)
{
    NotifyCallMonitor monitor;
    ASSERT_TRUE(monitor.start());
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("10"), QStringLiteral("10")}));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+super+c")}));
    ASSERT_FALSE(awaitSavedCapture().isNull());
    const QRegularExpression icon(QStringLiteral(
        "\"image-data\"\\s+variant\\s+struct \\{\\s+int32 (\\d+)\\s+int32 (\\d+)\\s+int32 (\\d+)\\s+"
        "boolean true\\s+int32 8\\s+int32 4\\s+array of bytes"));
    QRegularExpressionMatch match;
    EXPECT_TRUE(waitUntil([&] { return (match = icon.match(monitor.seen())).hasMatch(); }, 5s,
                          "the Notify call with the icon"))
        << monitor.seen().left(2000).toStdString();
    monitor.stop();
    if (match.hasMatch()) {
        EXPECT_EQ(match.captured(1), "64");
        EXPECT_EQ(match.captured(2), "64");
        EXPECT_EQ(match.captured(3), "256");
    }
}

TEST_F(TavrinoxCaptureEndToEndTest, FullDisplayHotKeySavesThePrimaryMonitor)
{
    const QSize primary = QGuiApplication::primaryScreen()->geometry().size() *
                          QGuiApplication::primaryScreen()->devicePixelRatio();
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("10"), QStringLiteral("10")}));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+super+c")}));
    const QImage saved = awaitSavedCapture();
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.size(), primary);
}

// Buffers of the program that can hold a whole frame: shared-memory segments it has attached (the
// capture layer's grab buffers, Qt's window buffers) and unnamed private mappings with at least a
// frame's bytes resident (large grabs land in those), as its memory map lists them; -1 when the map
// cannot be read.
qsizetype frameBuffers(qint64 pid, qint64 frameBytes)
{
    QFile smaps(QStringLiteral("/proc/%1/smaps").arg(pid));
    if (!smaps.open(QIODevice::ReadOnly)) {
        return -1;
    }
    qsizetype count = 0;
    bool unnamed = false;
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 5 && fields[0].contains('-') && !fields[0].endsWith(':')) {
            const QByteArray name = fields.size() > 5 ? fields[5] : QByteArray();
            count += name.startsWith("/SYSV") ? 1 : 0;
            unnamed = name.isEmpty();
        } else if (unnamed && fields.size() >= 2 && fields[0] == "Rss:" && fields[1].toLongLong() * 1024 >= frameBytes) {
            ++count;
        }
    }
    return count;
}

// Each full-display capture gives its frame's memory back once the program is idle. A frame let
// go just after the idle release (by the job that compacts the recent capture) used to stay until
// the next capture.
TEST_F(TavrinoxCaptureEndToEndTest, EachFullDisplayCaptureGivesItsMemoryBackOnceIdle)
{
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer keeps freed blocks in its quarantine (256 MB) to catch later uses, and its
    // shadow and allocator regions are unnamed mappings far larger than a frame: the memory map
    // cannot tell a held frame from either.
    GTEST_SKIP() << "the address sanitizer holds freed memory on purpose";
#endif
    const QSize primary = QGuiApplication::primaryScreen()->geometry().size() *
                          QGuiApplication::primaryScreen()->devicePixelRatio();
    const qint64 frameBytes = qint64(primary.width()) * primary.height() * 4;
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("10"), QStringLiteral("10")}));
    for (int capture = 1; capture <= 6; ++capture) {
        SCOPED_TRACE(capture);
        ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+super+c")}));
        ASSERT_TRUE(waitUntil(
            [&] { return program.debugLog().count(QStringLiteral("Captured image finalized")) == capture; }, 10s,
            "the capture to be saved"));
        EXPECT_TRUE(waitUntil([&] { return frameBuffers(program.pid(), frameBytes) == 0; }, 6s,
                              "the frame's memory to be given back"))
            << frameBuffers(program.pid(), frameBytes) << " buffers of a frame's size held";
    }
}

TEST_F(TavrinoxCaptureEndToEndTest, FullDisplayPressesEachFollowedByAnotherCaptureAreAllSaved)
{
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("10"), QStringLiteral("10")}));
    // Control+Super held: C (full display), then S (region) at once, while the full display is
    // still being taken and saved; three times, half a second apart, as the hot keys' repeat rule
    // (0.25 s) needs to take every press. The last region waits in its overlay.
    QStringList presses;
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            presses << QStringLiteral("sleep") << QStringLiteral("0.5");
        }
        presses << QStringLiteral("keydown") << QStringLiteral("ctrl+super") << QStringLiteral("key") << QStringLiteral("c")
                << QStringLiteral("s") << QStringLiteral("keyup") << QStringLiteral("ctrl+super");
    }
    ASSERT_TRUE(xdotool(presses));
    const auto requested = [this] {
        return program.debugLog().count(QStringLiteral("Capture requested action=fullDisplay"));
    };
    const auto regions = [this] { return program.debugLog().count(QStringLiteral("Capture requested action=region")); };
    EXPECT_TRUE(waitUntil(
        [&] {
            return requested() == 3 && regions() == 3 && savedFiles().size() == 3 &&
                   program.debugLog().count(QStringLiteral("Captured image finalized")) == 3;
        },
        15s, "three full-display captures to be saved"))
        << "full display requested " << requested() << ", written " << savedFiles().size() << "; regions "
        << regions() << "\n"
        << program.debugLog().toStdString();
    EXPECT_FALSE(program.debugLog().contains(QStringLiteral("Error handled")));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
}

TEST_F(TavrinoxCaptureEndToEndTest, WindowPickedByAClickSavesItsContent)
{
    PatternWindow pattern(QRect(500, 300, 320, 240));
    const auto frame = showPattern(pattern);
    ASSERT_TRUE(frame);
    pickWindowWithTheHotKey(frame->center());
    expectSavedPattern(frame->size());
}

// An application busy 300 ms of every 330 ms repaints long after the overlay has gone: the file
// still holds what the user saw when picking.
TEST_F(TavrinoxCaptureEndToEndTest, WindowThatRepaintsLateSavesWhatTheUserPicked)
{
    PatternWindow pattern(QRect(500, 300, 320, 240));
    const auto frame = showPattern(pattern);
    ASSERT_TRUE(frame);
    const BusyLoop busy = repaintingLate(pattern);
    pickWindowWithTheHotKey(frame->center());
    expectSavedPattern(frame->size());
}

TEST_F(MultiMonitorCaptureEndToEndTest, RegionAcrossTheMonitorAboveKeepsThePartOnTheLargerShare)
{
    // The pattern straddles the edge between the monitor above (y < 1080) and the primary.
    PatternWindow pattern(QRect(2100, 950, 320, 240));
    const auto frame = showPattern(pattern);
    ASSERT_TRUE(frame);
    ASSERT_TRUE(frame->top() < 1000 && frame->bottom() > 1120) << ::testing::PrintToString(*frame);
    const qsizetype windowsBefore = visibleWindows();

    // 80 rows above the edge and 20 on the primary: the capture keeps the monitor above's part.
    pressCaptureHotKey(QStringLiteral("ctrl+super+s"), QStringLiteral("region"));
    const QPoint from(frame->left() + 40, 1000);
    dragOverTheOverlay(from, from + QPoint(200, 100), windowsBefore);

    const QImage saved = awaitSavedCapture().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(saved.isNull());
    const QRect kept(from, QSize(200, 80));
    ASSERT_EQ(saved.size(), kept.size());
    EXPECT_EQ(differingPixels(saved, screenAfterCapture(pattern).copy(kept)), 0);
}

// A window across the edge of two monitors, repainting late: both parts as the user saw them.
TEST_F(MultiMonitorCaptureEndToEndTest, WindowAcrossTwoMonitorsSavesBothPartsAsPicked)
{
    PatternWindow pattern(QRect(2100, 950, 320, 240));
    const auto frame = showPattern(pattern);
    ASSERT_TRUE(frame);
    ASSERT_TRUE(frame->top() < 1080 && frame->bottom() >= 1080) << ::testing::PrintToString(*frame);
    const BusyLoop busy = repaintingLate(pattern);
    pickWindowWithTheHotKey(frame->center());
    expectSavedPattern(frame->size());
}

TEST_F(MultiMonitorCaptureEndToEndTest, FullDisplayTakesTheMonitorUnderThePointer)
{
    PatternWindow pattern(QRect(2300, 300, 320, 240));
    ASSERT_TRUE(showPattern(pattern));
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("2200"), QStringLiteral("100")}));
    pressCaptureHotKey(QStringLiteral("ctrl+super+c"), QStringLiteral("fullDisplay"));

    const QImage saved = awaitSavedCapture().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(saved.isNull());
    const QRect above(1920, 0, 1920, 1080);
    ASSERT_EQ(saved.size(), above.size());
    EXPECT_EQ(differingPixels(saved, screenAfterCapture(pattern).copy(above)), 0);
}

// Runs in the multi-monitor session, with the editor.
class MultiMonitorEditorEndToEndTest : public TavrinoxCaptureEndToEndTest {
protected:
    bool opensEditor() const override { return true; }
};

// A region dragged across two monitors: the editor shows only the part the file will hold, the
// part on the monitor with most of it, and saves it.
TEST_F(MultiMonitorEditorEndToEndTest, RegionAcrossMonitorsOpensTheEditorOnTheKeptPartOnly)
{
    PatternWindow pattern(QRect(2100, 950, 320, 240));
    const auto frame = showPattern(pattern);
    ASSERT_TRUE(frame);
    const qsizetype windowsBefore = visibleWindows();
    // 80 rows on the monitor above, 20 on the primary.
    pressCaptureHotKey(QStringLiteral("ctrl+super+s"), QStringLiteral("region"));
    const QPoint from(frame->left() + 40, 1000);
    dragOverTheOverlay(from, from + QPoint(200, 100), windowsBefore);
    ASSERT_TRUE(waitUntil([&] { return program.debugLog().contains(QStringLiteral("Annotation overlay presented")); },
                          10s, "the editor"))
        << program.debugLog().toStdString();
    const QString log = program.debugLog();
    const QString presented = log.mid(log.indexOf(QStringLiteral("Annotation overlay presented"))).section('\n', 0, 0);
    EXPECT_TRUE(presented.contains(QStringLiteral("width=200")) && presented.contains(QStringLiteral("height=80")))
        << presented.toStdString();
    const QString selected = log.mid(log.indexOf(QStringLiteral("Region selected"))).section('\n', 0, 0);
    EXPECT_TRUE(selected.contains(QStringLiteral("height=80")) && selected.contains(QStringLiteral("y=1000")))
        << selected.toStdString();
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
}

// The editor opens after a region capture; its action palette sits below the selection, its
// right edge on the selection's, five equal buttons: Save, Pin, OCR, Copy, Cancel.
class TavrinoxEditorEndToEndTest : public TavrinoxCaptureEndToEndTest {
protected:
    bool opensEditor() const override { return true; }

    // Drags `region` with the region hot key and waits for the editor; the screen must show
    // `expected` there first (a closed editor's place is repainted by the windows below it).
    // The point 20 pixels left of the region darkens under the editor's veil.
    void captureRegionIntoTheEditor(const QRect& region, const QImage& expected, int editorsBefore)
    {
        ASSERT_TRUE(waitUntil([&] { return differingPixels(rootWindowPixels().copy(region), expected) == 0; }, 10s,
                              "the region repainted"));
        const QPoint outside = region.topLeft() + QPoint(-20, 70);
        const QRgb unveiled = rootWindowPixels().pixel(outside);
        const qsizetype windowsBefore = visibleWindows();
        ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+super+s")}));
        ASSERT_TRUE(waitUntil(
            [&] {
                return program.debugLog().count(QStringLiteral("Frozen screen capture succeeded context=region")) >
                       editorsBefore;
            },
            10s, "the frozen screen"));
        dragOverTheOverlay(region.topLeft(), region.topLeft() + QPoint(region.width(), region.height()), windowsBefore);
        awaitTheEditor(outside, unveiled, windowsBefore, editorsBefore);
    }

    // The editor presented, its veil on the screen at `outside` (whose colour was `unveiled`),
    // the selection overlay gone and the action palette's buttons in place.
    void awaitTheEditor(QPoint outside, QRgb unveiled, qsizetype windowsBefore, int editorsBefore)
    {
        ASSERT_TRUE(waitUntil(
            [&] { return program.debugLog().count(QStringLiteral("Annotation overlay presented")) > editorsBefore; }, 10s,
            "the editor"))
            << program.debugLog().toStdString();
        ASSERT_TRUE(waitUntil([&] { return qGray(rootWindowPixels().pixel(outside)) < qGray(unveiled) * 9 / 10; }, 10s,
                              "the editor's veil"));
        ASSERT_TRUE(waitUntil([&] { return visibleWindows() == windowsBefore + 1; }, 10s, "the overlay gone"));
        ASSERT_TRUE(waitUntil([&] { return control(actionName(AppStringKey::save)).has_value(); }, 10s,
                              "the action palette"));
    }

    // The accessible names of the editor's buttons, as the program names them in English.
    static QString actionName(AppStringKey key) { return AppStrings(AppLanguage::english).text(key); }
    static QString pickName()
    {
        return AnnotationPanelTexts::in(AnnotationPanelTexts::pickFromScreen, AppStrings(AppLanguage::english));
    }

    // Where a showing button of the editor lies on the screen, found by its accessible name.
    std::optional<QRect> control(const QString& name) { return accessibility.button(program.pid(), name); }

    // The centre of the button named `name`, once it shows.
    QPoint buttonCentre(const QString& name)
    {
        std::optional<QRect> found;
        EXPECT_TRUE(waitUntil([&] { return (found = control(name)).has_value(); }, 10s, "the button"))
            << name.toStdString();
        return found ? found->center() : QPoint(-1, -1);
    }

    // Clicks the button named `name`; the pointer moves there first, as a user's does.
    void clickButton(const QString& name)
    {
        const QPoint at = buttonCentre(name);
        ASSERT_NE(at, QPoint(-1, -1));
        clickAt(at);
    }

    void drag(QPoint from, QPoint to)
    {
        QStringList words{QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y()),
                          QStringLiteral("mousedown"), QStringLiteral("1")};
        for (int step = 1; step <= 8; ++step) {
            const QPoint at = from + (to - from) * step / 8;
            words << QStringLiteral("mousemove") << QString::number(at.x()) << QString::number(at.y());
        }
        words << QStringLiteral("mouseup") << QStringLiteral("1");
        ASSERT_TRUE(xdotool(words));
    }

    // The arrow in the default black along its shaft, the text changing pixels inside its box and
    // the region as frozen away from both.
    static void expectAnnotated(const QImage& image, const QImage& frozen, QPoint arrowFrom, QPoint arrowTo,
                                const QRect& textBox)
    {
        for (const double t : {0.2, 0.4, 0.6}) {
            const QPoint at = arrowFrom + (arrowTo - arrowFrom) * t;
            const QRgb pixel = image.pixel(at);
            EXPECT_LE(std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)}), 24)
                << "the arrow's shaft at " << at.x() << "," << at.y();
        }
        EXPECT_GT(differingPixels(image.copy(textBox), frozen.copy(textBox)), 40) << "the text";
        for (const QPoint away : {QPoint(300, 200), QPoint(20, 210), QPoint(300, 10), QPoint(200, 180)}) {
            EXPECT_EQ(image.pixel(away), frozen.pixel(away)) << "the frozen region at " << away.x() << "," << away.y();
        }
    }

    // The program's mapped windows by id, as xdotool finds them.
    QStringList visibleWindowIds() { return visibleWindowsOf(program.pid()); }

    // Drags `region` with the region hot key and waits until the editor shows over it: the
    // frozen screen darkened at `outside`, a point of `expectedOutside` colour beyond the region.
    void openEditorOver(const QRect& region, QPoint outside, QRgb expectedOutside, int editorsBefore)
    {
        ASSERT_TRUE(waitUntil([&] { return rootWindowPixels().pixel(outside) == expectedOutside; }, 10s,
                              "the screen repainted"));
        const qsizetype windowsBefore = visibleWindows();
        pressCaptureHotKey(QStringLiteral("ctrl+super+s"), QStringLiteral("region"));
        ASSERT_TRUE(waitUntil(
            [&] {
                return program.debugLog().count(QStringLiteral("Frozen screen capture succeeded context=region")) >
                       editorsBefore;
            },
            5s, "the frozen screen"));
        const QPoint to = region.topLeft() + QPoint(region.width(), region.height());
        dragOverTheOverlay(region.topLeft(), to, windowsBefore);
        awaitTheEditor(outside, expectedOutside, windowsBefore, editorsBefore);
    }

    void clickAt(QPoint at)
    {
        ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                             QStringLiteral("click"), QStringLiteral("1")}));
    }

    // The colour state the program has stored: the current colour's hex text and the recent ones.
    QStringList storedColors() const
    {
        JsonFileUserDefaults defaults(program.configHome() + QStringLiteral("/Tavrinox/defaults.json"));
        const std::optional<PersistedColorState> state = AppSettingsStore(defaults).loadColorState();
        QStringList hexes;
        if (state) {
            hexes.append(state->selectedSample ? state->selectedSample->color.hexString() : QString());
            for (const ColorSample& recent : state->recentSamples) {
                hexes.append(recent.color.hexString());
            }
        }
        return hexes;
    }

    QImage clipboardImage()
    {
        const auto bytes = commandBytes(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                                                  QStringLiteral("-t"), QStringLiteral("image/png"),
                                                                  QStringLiteral("-o")});
        return bytes ? QImage::fromData(*bytes, "PNG").convertToFormat(QImage::Format_RGB32) : QImage();
    }
};

TEST_F(TavrinoxEditorEndToEndTest, RegionOpensTheEditorWhoseSaveCopyAndReturnKeyOutputTheRegion)
{
    PatternWindow pattern;
    pattern.show();
    QPoint origin;
    ASSERT_TRUE(waitUntil(
        [&] {
            origin = pattern.geometry().topLeft() + QPoint(40, 30);
            const QImage screen = rootWindowPixels();
            return !screen.isNull() && screen.pixel(origin) == qRgb(40, 30, 120);
        },
        5s, "the pattern on screen"));
    const QRect region(origin, QSize(240, 150));
    const QImage expected = rootWindowPixels().copy(region);

    // Save from the action palette: the file holds the region as it was frozen, without the
    // editor's veil or panels.
    captureRegionIntoTheEditor(region, expected, 0);
    clickButton(actionName(AppStringKey::save));
    ASSERT_TRUE(waitUntil(
        [this] { return savedFiles().size() == 1 && program.debugLog().contains(QStringLiteral("Annotated capture saved")); },
        10s, "the annotated capture saved"))
        << program.debugLog().toStdString();
    const QImage saved =
        QImage(QDir(saveFolder.path()).filePath(savedFiles().constFirst())).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(saved.size(), region.size());
    EXPECT_EQ(differingPixels(saved, expected), 0);

    // Copy from the palette fills the clipboard with the region.
    captureRegionIntoTheEditor(region, expected, 1);
    clickButton(actionName(AppStringKey::copy));
    ASSERT_TRUE(waitUntil([&] { return program.debugLog().contains(QStringLiteral("Annotated capture copied")); }, 10s,
                          "the copy"))
        << program.debugLog().toStdString();
    EXPECT_EQ(differingPixels(clipboardImage(), expected), 0);

    // The keys reach the editor: Return copies, with the focus wherever the pointer left it.
    captureRegionIntoTheEditor(region, expected, 2);
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
    ASSERT_TRUE(waitUntil(
        [&] { return program.debugLog().count(QStringLiteral("Annotated capture copied")) == 2; }, 10s,
        "the copy by the Return key"))
        << program.debugLog().toStdString();
    EXPECT_EQ(savedFiles().size(), 1);
}

// Draws with the tool palette: an arrow and a text, then Save and Copy output them where they
// were drawn, over the region left as it was elsewhere.
TEST_F(TavrinoxEditorEndToEndTest, ArrowAndTextFromTheToolPaletteAreSavedAndCopiedWhereTheyWereDrawn)
{
    PatternWindow pattern(QRect(300, 200, 420, 320));
    const auto frame = showPattern(pattern);
    ASSERT_TRUE(frame);
    const QRect region(frame->topLeft() + QPoint(40, 30), QSize(320, 220));
    const QImage expected = rootWindowPixels().copy(region);
    const QPoint arrowFrom(40, 160), arrowTo(260, 60);  // in the region
    const QRect textBox(40, 20, 120, 50);               // where the text goes, generously

    const auto drawArrowAndText = [&] {
        clickButton(actionName(AppStringKey::arrowTool));
        drag(region.topLeft() + arrowFrom, region.topLeft() + arrowTo);
        clickButton(actionName(AppStringKey::textTool));
        const QRect onScreen = textBox.translated(region.topLeft());
        const QImage empty = rootWindowPixels().copy(onScreen);
        clickAt(onScreen.topLeft() + QPoint(6, 14));
        QImage field;
        ASSERT_TRUE(waitUntil([&] { return (field = rootWindowPixels().copy(onScreen)) != empty; }, 10s,
                              "the text field"));
        ASSERT_TRUE(xdotool({QStringLiteral("type"), QStringLiteral("Tavrinox")}));
        ASSERT_TRUE(waitUntil([&] { return differingPixels(rootWindowPixels().copy(onScreen), field) > 40; }, 10s,
                              "the typed text"));
    };

    captureRegionIntoTheEditor(region, expected, 0);
    drawArrowAndText();
    if (!qEnvironmentVariableIsEmpty("TAVRINOX_TEST_SCREENSHOT")) {
        QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                                                    qEnvironmentVariable("TAVRINOX_TEST_SCREENSHOT")});
    }
    clickButton(actionName(AppStringKey::save));
    ASSERT_TRUE(waitUntil(
        [this] { return savedFiles().size() == 1 && program.debugLog().contains(QStringLiteral("Annotated capture saved")); },
        10s, "the annotated capture saved"))
        << program.debugLog().toStdString();
    const QImage saved =
        QImage(QDir(saveFolder.path()).filePath(savedFiles().constFirst())).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(saved.size(), region.size());
    expectAnnotated(saved, expected, arrowFrom, arrowTo, textBox);

    captureRegionIntoTheEditor(region, expected, 1);
    drawArrowAndText();
    clickButton(actionName(AppStringKey::copy));
    ASSERT_TRUE(waitUntil([&] { return program.debugLog().contains(QStringLiteral("Annotated capture copied")); }, 10s,
                          "the copy"))
        << program.debugLog().toStdString();
    const QImage copied = clipboardImage();
    ASSERT_EQ(copied.size(), region.size());
    expectAnnotated(copied, expected, arrowFrom, arrowTo, textBox);
}

// A solid window of one colour.
class ColorWindow : public QWidget {
public:
    ColorWindow(const QRect& geometry, QColor color)
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), color_(color)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setGeometry(geometry);
    }

    // Shows the window and waits until the screen shows its colour; where it then is.
    std::optional<QRect> showOnScreen()
    {
        show();
        QRect shown;
        const bool painted = waitUntil(
            [&] {
                shown = geometry();
                return rootWindowPixels().pixel(shown.center()) == color_.rgb();
            },
            5s, "the coloured window on screen");
        return painted ? std::optional(shown) : std::nullopt;
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), color_); }

private:
    QColor color_;
};

// "Pick" hides the editor for the screen colour picker and brings it back with the colour the
// user clicked (it becomes the current colour, is stored and draws the next annotation), or
// with nothing after Escape.
TEST_F(TavrinoxEditorEndToEndTest, PickTakesAColourFromTheScreenIntoTheEditorAndEscapeBringsItBackWithout)
{
    const QColor green(30, 160, 90);
    ColorWindow swatch(QRect(1300, 700, 240, 160), green);
    const std::optional<QRect> onScreen = swatch.showOnScreen();
    ASSERT_TRUE(onScreen);
    const QRect shown = *onScreen;
    const QRect region(700, 250, 360, 240);
    openEditorOver(region, shown.center(), green.rgb(), 0);
    const QStringList editorWindows = visibleWindowIds();

    // The rectangle's style panel holds the Pick button.
    clickButton(actionName(AppStringKey::rectangleTool));
    const QPoint pick = buttonCentre(pickName());
    ASSERT_NE(pick, QPoint(-1, -1));

    // The picker shows once a window of ours is mapped that the editor did not have.
    const auto pickerShown = [&] {
        const QStringList now = visibleWindowIds();
        return std::any_of(now.begin(), now.end(), [&](const QString& id) { return !editorWindows.contains(id); });
    };

    // Pick: the editor gives way to the picker, a click on the colour brings it back with it.
    clickAt(pick);
    ASSERT_TRUE(waitUntil(pickerShown, 5s, "the picker"));
    clickAt(shown.center());
    ASSERT_TRUE(waitUntil([&] { return visibleWindowIds() == editorWindows; }, 5s, "the editor back"));
    const QString hex = QStringLiteral("#1EA05A");
    EXPECT_TRUE(waitUntil([&] { return storedColors() == QStringList{hex, hex}; }, 5s, "the colour stored"))
        << storedColors().join(QLatin1Char(' ')).toStdString();

    // Escape ends the pick alone: the editor comes back, nothing changes.
    clickAt(pick);
    ASSERT_TRUE(waitUntil(pickerShown, 5s, "the picker again"));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
    ASSERT_TRUE(waitUntil([&] { return visibleWindowIds() == editorWindows; }, 5s, "the editor back after Escape"));
    EXPECT_EQ(storedColors(), (QStringList{hex, hex}));

    // The picked colour draws: a rectangle saved from the editor is outlined in it.
    const QPoint from = region.topLeft() + QPoint(40, 40);
    const QPoint to = region.topLeft() + QPoint(200, 160);
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y()),
                         QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("mousemove"),
                         QString::number(to.x() - 40), QString::number(to.y() - 40), QStringLiteral("mousemove"),
                         QString::number(to.x()), QString::number(to.y()), QStringLiteral("mouseup"),
                         QStringLiteral("1")}));
    clickButton(actionName(AppStringKey::save));
    ASSERT_TRUE(waitUntil(
        [this] { return savedFiles().size() == 1 && program.debugLog().contains(QStringLiteral("Annotated capture saved")); },
        10s, "the annotated capture saved"))
        << program.debugLog().toStdString();
    const QImage saved =
        QImage(QDir(saveFolder.path()).filePath(savedFiles().constFirst())).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(saved.size(), region.size());
    bool outlined = false;
    for (int x = 36; x <= 44; ++x) {
        outlined = outlined || saved.pixel(x, 100) == green.rgb();
    }
    EXPECT_TRUE(outlined) << "the rectangle's left edge";
}

// Return while a text is typed ends the text and nothing more; the next Return copies the capture
// with the text.
TEST_F(TavrinoxEditorEndToEndTest, ReturnEndsTheTextAndOnlyTheNextReturnCopies)
{
    const QColor white(255, 255, 255);
    ColorWindow paper(QRect(500, 200, 700, 500), white);
    const std::optional<QRect> onScreen = paper.showOnScreen();
    ASSERT_TRUE(onScreen);
    const QRect shown = *onScreen;
    const QRect region(shown.topLeft() + QPoint(120, 80), QSize(360, 240));
    openEditorOver(region, shown.topLeft() + QPoint(40, 40), white.rgb(), 0);

    const QRect textBox(region.topLeft() + QPoint(30, 30), QSize(260, 70));
    const auto inkAndFrame = [&] {
        const QImage box = rootWindowPixels().copy(textBox);
        int ink = 0, frame = 0;
        for (int y = 0; y < box.height(); ++y) {
            for (int x = 0; x < box.width(); ++x) {
                const QRgb p = box.pixel(x, y);
                ink += qGray(p) < 80;
                frame += qBlue(p) > qRed(p) + 60;  // the text field's accent outline
            }
        }
        return std::pair{ink, frame};
    };
    clickButton(actionName(AppStringKey::textTool));
    const QPoint at = textBox.topLeft() + QPoint(10, 20);
    clickAt(at);
    ASSERT_TRUE(waitUntil([&] { return inkAndFrame().second > 0; }, 5s, "the text field"));
    ASSERT_TRUE(xdotool({QStringLiteral("type"), QStringLiteral("Tavrinox")}));
    ASSERT_TRUE(waitUntil([&] { return inkAndFrame().first > 40; }, 5s, "the typed text"));

    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
    const QString copied = QStringLiteral("Annotated capture copied");
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto [ink, frame] = inkAndFrame();
            return program.debugLog().contains(copied) || (frame == 0 && ink > 40);
        },
        5s, "the text committed"));
    EXPECT_FALSE(program.debugLog().contains(copied)) << "the Return that ended the text also copied";

    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
    ASSERT_TRUE(waitUntil([&] { return program.debugLog().count(copied) == 1; }, 10s, "the copy by Return"))
        << program.debugLog().toStdString();
    const QImage clipboard = clipboardImage();
    ASSERT_EQ(clipboard.size(), region.size());
    int ink = 0;
    for (int y = 20; y < 110; ++y) {
        for (int x = 20; x < 300; ++x) {
            ink += qGray(clipboard.pixel(x, y)) < 80;
        }
    }
    EXPECT_GT(ink, 40) << "the text on the clipboard";
}

} // namespace
} // namespace tavrinox::test
