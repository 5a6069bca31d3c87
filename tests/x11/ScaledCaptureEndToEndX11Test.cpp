// The real program on a scaled desktop (Xft.dpi, QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS): what a
// user selects in points is saved, copied, pinned and sampled as the screen's own device pixels,
// checked against the root window as the test's own X connection reads it. The same tests run on
// every scale and on every monitor of the session; positions are chosen in points and driven in
// root pixels.
#include <QDir>
#include <QPalette>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <thread>

#include "app/foundation/AppSettingsStore.h"
#include "app/foundation/settings/SettingsKeys.h"
#include "app/output/ExportPreferences.h"
#include "platform/linux/X11ScreenCaptureProvider.h"
#include "tests/support/Eventually.h"
#include "tests/support/QtPrinters.h"
#include "tests/x11/ScaledDesktop.h"
#include "tests/x11/TavrinoxProgramSupport.h"
#include "tests/x11/X11CaptureSupport.h"
#include "tests/x11/X11ServerPixels.h"

namespace tavrinox::test {
namespace {

using namespace std::chrono_literals;

// The program's first capture may list the displays on a worker thread before anything has read
// them on the GUI thread: each monitor still has its own scale.
TEST(ScaledScreenCaptureProvider, AFirstListingOnAnotherThreadHasEveryMonitorsScale)
{
    X11ScreenCaptureProvider provider;
    ShareableContent content;
    std::thread([&] { content = provider.shareableContent(); }).join();
    QList<double> listed;
    for (const CaptureDisplay& display : content.displays) {
        listed.append(display.pointPixelScale);
    }
    QList<double> toolkit;
    for (const QScreen* screen : QGuiApplication::screens()) {
        toolkit.append(screen->devicePixelRatio());
    }
    std::sort(listed.begin(), listed.end());
    std::sort(toolkit.begin(), toolkit.end());
    EXPECT_EQ(listed, toolkit);
}

class ScaledCaptureEndToEndTest : public ::testing::Test {
protected:
    virtual bool opensEditor() const { return false; }

    void SetUp() override
    {
        ASSERT_TRUE(saveFolder.isValid());
        program.writeCaptureSettings(saveFolder.path(), {{SettingsKeys::openAnnotation, opensEditor()}});
        ASSERT_TRUE(program.startInTray());
        screens = monitors();
        bool scaled = false;
        for (const Monitor& m : screens) {
            ASSERT_FALSE(m.pixels.isNull()) << "no RandR monitor for " << m.name.toStdString();
            scaled = scaled || m.scale != 1;
        }
        // These tests belong to the scaled sessions; one that came out unscaled tests nothing here.
        ASSERT_TRUE(scaled) << "the session is not scaled";
    }
    void TearDown() override { program.stop(); }

    // Newest first: by name a second capture in the same second ("…_045139-2.png") sorts before
    // the first ("…_045139.png").
    QStringList savedFiles() const
    {
        return QDir(saveFolder.path()).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Time);
    }

    QImage awaitSavedCapture(qsizetype count = 1)
    {
        const bool saved = waitUntil(
            [&] {
                return savedFiles().size() == count &&
                       program.debugLog().count(QStringLiteral("finalized")) + program.debugLog().count(QStringLiteral("Annotated capture saved")) >= count;
            },
            10s, "the capture to be saved");
        EXPECT_TRUE(saved) << program.debugLog().toStdString();
        return saved ? QImage(QDir(saveFolder.path()).filePath(savedFiles().constFirst())).convertToFormat(QImage::Format_RGB32)
                     : QImage();
    }

    qsizetype visibleWindows() { return visibleWindowsOf(program.pid()).size(); }

    void pressCaptureHotKey(const QString& keys, const QString& context)
    {
        const qsizetype before = program.debugLog().count(QStringLiteral("Frozen screen capture succeeded context=") + context);
        ASSERT_TRUE(xdotool({QStringLiteral("key"), keys}));
        ASSERT_TRUE(waitUntil(
            [&] {
                return program.debugLog().count(QStringLiteral("Frozen screen capture succeeded context=") + context) > before;
            },
            5s, "the frozen screen"))
            << program.debugLog().toStdString();
    }

    // Drags between two root points over the selection overlay once it shows.
    void dragOverTheOverlay(QPoint from, QPoint to, qsizetype windowsBefore)
    {
        ASSERT_TRUE(movePointer(from));
        ASSERT_TRUE(waitUntil([&] { return visibleWindows() > windowsBefore; }, 5s, "the selection overlay to show"));
        ASSERT_TRUE(xdotool({QStringLiteral("mousedown"), QStringLiteral("1")}));
        ASSERT_TRUE(movePointer((from + to) / 2));
        ASSERT_TRUE(movePointer(to));
        ASSERT_TRUE(xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}));
    }

    // Shows a pattern window at `points` and waits until the screen shows it; its root frame.
    std::optional<QRect> showPattern(DevicePatternWindow& window)
    {
        window.show();
        X11Windows x11;
        QRect frame;
        const bool shown = waitUntil(
            [&] {
                xcb_translate_coordinates_reply_t* origin = xcb_translate_coordinates_reply(
                    x11.connection(),
                    xcb_translate_coordinates(x11.connection(), xcb_window_t(window.winId()), x11.root(), 0, 0), nullptr);
                xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(
                    x11.connection(), xcb_get_geometry(x11.connection(), xcb_window_t(window.winId())), nullptr);
                if (origin && geometry) {
                    frame = QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
                }
                free(origin);
                free(geometry);
                if (!frame.isValid()) {
                    return false;
                }
                const QImage probe = rootWindowPixels(QRect(frame.topLeft() + QPoint(41, 31), QSize(1, 1)));
                return !probe.isNull() && probe.pixel(0, 0) == DevicePatternWindow::colorAt(41, 31);
            },
            10s, "the pattern on screen");
        return shown ? std::optional(frame) : std::nullopt;
    }

    // The screen once the pattern has repainted what the overlay covered (until then the
    // overlay's last frame stays where it was), with the pointer out of the way.
    QImage screenAfterCapture(QWidget& pattern)
    {
        EXPECT_TRUE(waitUntilPainted(pattern)) << "the pattern back on the screen";
        return screenAfterCapture();
    }

    // The screen now, with the pointer out of the way. It waits for nothing: where the overlay
    // covered only the desktop's background, the server itself repaints it as the overlay unmaps;
    // a window of the test needs the overload above.
    QImage screenAfterCapture()
    {
        EXPECT_TRUE(movePointer(QPoint(2, 2)));
        QImage screen;
        EXPECT_TRUE(waitUntil([&] { return !(screen = rootWindowPixels()).isNull(); }, 5s, "the screen's pixels"));
        return screen;
    }

    // A pattern of 400x300 points near the top left of a monitor.
    QRect patternPoints(const Monitor& m) const { return QRect(m.points.topLeft() + QPoint(200, 160), QSize(400, 300)); }

    QList<Monitor> screens;
    QTemporaryDir saveFolder;
    TavrinoxProcess program;
};

// The user's case: 200x100 points dragged at scale s give a file of 200s x 100s pixels, the
// screen's own, on every monitor; the selection's size in points is what the overlay reports.
TEST_F(ScaledCaptureEndToEndTest, RegionSavesTheDevicePixelsOfTheSelectedPointsOnEveryMonitor)
{
    for (const Monitor& m : screens) {
        SCOPED_TRACE(m.name.toStdString() + " at scale " + std::to_string(m.scale));
        DevicePatternWindow pattern(patternPoints(m));
        ASSERT_TRUE(showPattern(pattern));
        const QRect points(patternPoints(m).topLeft() + QPoint(40, 30), QSize(200, 100));
        const QRect root = m.toRoot(points);
        const qsizetype windowsBefore = visibleWindows();
        const qsizetype before = savedFiles().size();

        pressCaptureHotKey(QStringLiteral("ctrl+super+s"), QStringLiteral("region"));
        dragOverTheOverlay(root.topLeft(), root.bottomRight() + QPoint(1, 1), windowsBefore);

        const QImage saved = awaitSavedCapture(before + 1);
        ASSERT_EQ(saved.size(), QSize(int(std::lround(200 * m.scale)), int(std::lround(100 * m.scale))));
        EXPECT_EQ(differingPixels(saved, screenAfterCapture(pattern).copy(root)), 0);
        const QString log = program.debugLog();
        const QString selected = log.mid(log.lastIndexOf(QStringLiteral("Region selected"))).section('\n', 0, 0);
        EXPECT_TRUE(selected.contains(QStringLiteral("height=100 width=200"))) << selected.toStdString();
    }
}

// A drag across the edge of two monitors of different scales follows the pointer in device pixels
// on both sides: the overlay draws the part that is kept under the pointer with its size beside
// it, and the file holds that part, the share on the monitor with more of the drag's pixels, at
// that monitor's scale. Both orders of the drag and both splits of the share.
TEST_F(ScaledCaptureEndToEndTest, RegionAcrossMonitorsFollowsThePointerAndKeepsTheLargerShare)
{
    if (screens.size() < 2) {
        GTEST_SKIP() << "one monitor";
    }
    const Monitor& left = screens[0].pixels.x() < screens[1].pixels.x() ? screens[0] : screens[1];
    const Monitor& right = &left == &screens[0] ? screens[1] : screens[0];
    ASSERT_EQ(left.pixels.right() + 1, right.pixels.left()) << "monitors side by side";
    ASSERT_EQ(left.pixels.top(), right.pixels.top()) << "tops aligned";
    const int edge = right.pixels.left();
    // Plain bright windows on both sides of the edge, so the veil shows as a darker shade.
    const QColor plain(200, 210, 190);
    QList<std::shared_ptr<QWidget>> windows;
    for (const Monitor* m : {&left, &right}) {
        const QRect pixels = m == &left ? QRect(edge - 440, 500, 440, 420) : QRect(edge, 500, 440, 420);
        const QPointF from = QPointF(m->points.topLeft()) + QPointF(pixels.topLeft() - m->pixels.topLeft()) / m->scale;
        auto window = std::make_shared<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint);
        window->setAutoFillBackground(true);
        window->setPalette(QPalette(plain));
        window->setGeometry(QRectF(from, QSizeF(pixels.size()) / m->scale).toRect());
        window->show();
        ASSERT_TRUE(waitUntilPainted(*window)) << "the plain window on " << m->name.toStdString();
        windows.append(window);
    }
    const auto shownAt = [](QPoint p) { return rootWindowPixels(QRect(p, QSize(1, 1))).pixelColor(0, 0); };
    const auto near = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 && std::abs(a.blue() - b.blue()) <= 2;
    };
    const QColor veiled(int(plain.red() * 0.54), int(plain.green() * 0.54), int(plain.blue() * 0.54));

    struct Split {
        const char* name;
        int onLeft;  // pixels of the 400-pixel drag left of the edge
    } splits[] = {{"more on the left", 280}, {"more on the right", 100}};
    for (const Split& split : splits) {
        for (const bool rightwards : {true, false}) {
            SCOPED_TRACE(std::string(split.name) + (rightwards ? ", dragged rightwards" : ", dragged leftwards"));
            const QRect dragged(edge - split.onLeft, 600, 400, 200);
            const Monitor& keeper = split.onLeft > 200 ? left : right;
            const QRect kept = dragged & keeper.pixels;
            const QRect dropped = dragged & (&keeper == &left ? right.pixels : left.pixels);
            const QPoint from = rightwards ? dragged.topLeft() : dragged.topLeft() + QPoint(400, 200);
            const QPoint to = rightwards ? dragged.topLeft() + QPoint(400, 200) : dragged.topLeft();
            const QImage before = rootWindowPixels(kept);
            const qsizetype windowsBefore = visibleWindows();
            const qsizetype savedBefore = savedFiles().size();

            // The hot keys drop a second press of one action within 0.25 s; the last capture
            // can be that quick.
            ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y()),
                                 QStringLiteral("sleep"), QStringLiteral("0.3")}));
            pressCaptureHotKey(QStringLiteral("ctrl+super+s"), QStringLiteral("region"));
            ASSERT_TRUE(waitUntil([&] { return visibleWindows() > windowsBefore; }, 5s, "the selection overlay to show"));
            ASSERT_TRUE(xdotool({QStringLiteral("mousedown"), QStringLiteral("1")}));
            ASSERT_TRUE(movePointer((from + to) / 2));
            ASSERT_TRUE(movePointer(to));
            // Mid-drag: the kept part is clear from its top row to its bottom row, where the
            // pointer is; above it and across the edge the screen is veiled.
            const int x = kept.center().x();
            const int inset = int(std::ceil(6 * keeper.scale));
            EXPECT_TRUE(waitUntil(
                [&] {
                    return near(shownAt(QPoint(x, kept.top() + inset)), plain) &&
                           near(shownAt(QPoint(x, kept.bottom() - inset)), plain) &&
                           near(shownAt(QPoint(x, kept.top() - inset)), veiled) &&
                           near(shownAt(dropped.center()), veiled);
                },
                5s, "the kept part drawn under the pointer"));
            // The size plate hangs below the kept part, on the kept part's monitor.
            const QPoint plate = kept.bottomLeft() + QPoint(int(std::lround(6 * keeper.scale)),
                                                            int(std::lround(12 * keeper.scale)));
            EXPECT_TRUE(keeper.pixels.contains(plate));
            // The plate is drawn after the kept part: wait for it rather than read it at once.
            const auto plateShown = [&] {
                const QColor onPlate = shownAt(plate);
                return onPlate.red() < veiled.red() - 20 && onPlate.green() < veiled.green() - 20;
            };
            EXPECT_TRUE(waitUntil(plateShown, 5s, "the size plate drawn"))
                << "the size plate at " << plate.x() << "," << plate.y();
            ASSERT_TRUE(xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}));

            const QImage saved = awaitSavedCapture(savedBefore + 1);
            ASSERT_EQ(saved.size(), kept.size());
            EXPECT_EQ(differingPixels(saved, before.convertToFormat(QImage::Format_RGB32)), 0);
            const QString log = program.debugLog();
            const QString selected = log.mid(log.lastIndexOf(QStringLiteral("Region selected"))).section('\n', 0, 0);
            const QSize points = (QSizeF(kept.size()) / keeper.scale).toSize();
            EXPECT_TRUE(selected.contains(QStringLiteral("height=%1 width=%2").arg(points.height()).arg(points.width())))
                << selected.toStdString();
        }
    }
}

TEST_F(ScaledCaptureEndToEndTest, FullDisplaySavesEveryPixelOfTheMonitorUnderThePointer)
{
    for (const Monitor& m : screens) {
        SCOPED_TRACE(m.name.toStdString());
        DevicePatternWindow pattern(patternPoints(m));
        ASSERT_TRUE(showPattern(pattern));
        const qsizetype before = savedFiles().size();
        ASSERT_TRUE(movePointer(m.pixels.center()));
        pressCaptureHotKey(QStringLiteral("ctrl+super+c"), QStringLiteral("fullDisplay"));
        const QImage saved = awaitSavedCapture(before + 1);
        ASSERT_EQ(saved.size(), m.pixels.size());
        EXPECT_EQ(differingPixels(saved, screenAfterCapture(pattern).copy(m.pixels)), 0);
    }
}

TEST_F(ScaledCaptureEndToEndTest, WindowPickSavesTheWindowsOwnPixels)
{
    for (const Monitor& m : screens) {
        SCOPED_TRACE(m.name.toStdString());
        DevicePatternWindow pattern(patternPoints(m));
        const auto frame = showPattern(pattern);
        ASSERT_TRUE(frame);
        const qsizetype windowsBefore = visibleWindows();
        const qsizetype before = savedFiles().size();
        pressCaptureHotKey(QStringLiteral("ctrl+super+x"), QStringLiteral("window-selection"));
        ASSERT_TRUE(movePointer(frame->center()));
        ASSERT_TRUE(waitUntil([&] { return visibleWindows() > windowsBefore; }, 5s, "the selection overlay to show"));
        ASSERT_TRUE(xdotool({QStringLiteral("click"), QStringLiteral("1")}));
        const QImage saved = awaitSavedCapture(before + 1);
        ASSERT_EQ(saved.size(), frame->size());
        // Inside the rounded corners the window capture keeps.
        const int inset = int(std::ceil(24 * m.scale));
        const QRect inside = QRect(QPoint(0, 0), frame->size()).adjusted(inset, inset, -inset, -inset);
        EXPECT_EQ(differingPixels(saved.copy(inside), screenAfterCapture(pattern).copy(*frame).copy(inside)), 0);
    }
}

// The colour picker takes the device pixel under the pointer, also where a point holds several
// (an odd pixel at scale 2) or a fraction of one.
TEST_F(ScaledCaptureEndToEndTest, ColourPickerSamplesTheDevicePixelUnderThePointer)
{
    for (const Monitor& m : screens) {
        SCOPED_TRACE(m.name.toStdString());
        DevicePatternWindow pattern(patternPoints(m));
        const auto frame = showPattern(pattern);
        ASSERT_TRUE(frame);
        for (const QPoint inPattern : {QPoint(101, 77), QPoint(150, 90)}) {
            const QPoint at = frame->topLeft() + inPattern;
            const qsizetype before = program.debugLog().count(QStringLiteral("Color picker sample selected"));
            // The last pick's loupe stays on the screen until the pattern has painted over it again.
            ASSERT_TRUE(waitUntil(
                [&] {
                    const QImage probe = rootWindowPixels(QRect(at, QSize(1, 1)));
                    return !probe.isNull() && probe.pixel(0, 0) == DevicePatternWindow::colorAt(inPattern.x(), inPattern.y());
                },
                5s, "the pattern under the pointer"));
            ASSERT_TRUE(movePointer(at));
            ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+super+b")}));
            ASSERT_TRUE(waitUntil([&] { return visibleWindows() > 1; }, 5s, "the picker"));
            ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(at.x() + 1), QString::number(at.y()),
                                 QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())}));
            ASSERT_TRUE(xdotool({QStringLiteral("click"), QStringLiteral("1")}));
            ASSERT_TRUE(waitUntil(
                [&] { return program.debugLog().count(QStringLiteral("Color picker sample selected")) > before; }, 5s,
                "the picked colour"))
                << program.debugLog().toStdString();
            const QString log = program.debugLog();
            const QString picked = log.mid(log.lastIndexOf(QStringLiteral("Color picker sample selected"))).section('\n', 0, 0);
            const QColor expected(DevicePatternWindow::colorAt(inPattern.x(), inPattern.y()));
            EXPECT_TRUE(picked.contains(QStringLiteral("hex=") + expected.name().toUpper()))
                << picked.toStdString() << " at " << inPattern.x() << "," << inPattern.y();
            ASSERT_TRUE(waitUntil([&] { return visibleWindows() <= 1; }, 5s, "the picker closed"));
        }
    }
}

class ScaledEditorEndToEndTest : public ScaledCaptureEndToEndTest {
protected:
    bool opensEditor() const override { return true; }

    // The centre of an action button (0 Save, 1 Pin, … 4 Cancel) below a selection, in points.
    static QPointF actionButton(const QRect& region, int index)
    {
        const double each = (408 - 2) / 5.0;
        const double left = region.x() + region.width() - 408 + index * (each + 0.5);
        return QPointF(left + each / 2, region.y() + region.height() + 8 + 22);
    }

    QStringList visibleWindowIds() { return visibleWindowsOf(program.pid()); }

    // Drags `points` on `m` into the editor and clicks an action button.
    void captureIntoTheEditorAndClick(const Monitor& m, const QRect& points, int button)
    {
        const qsizetype before = program.debugLog().count(QStringLiteral("Annotation overlay presented"));
        const qsizetype windowsBefore = visibleWindows();
        const QPoint at = m.toRoot(actionButton(points, button));
        const QRect buttonArea(at - QPoint(10, 3), QSize(20, 6));
        const QImage beforeEditor = rootWindowPixels(buttonArea);
        pressCaptureHotKey(QStringLiteral("ctrl+super+s"), QStringLiteral("region"));
        const QRect root = m.toRoot(points);
        dragOverTheOverlay(root.topLeft(), root.bottomRight() + QPoint(1, 1), windowsBefore);
        ASSERT_TRUE(waitUntil(
            [&] { return program.debugLog().count(QStringLiteral("Annotation overlay presented")) > before; }, 15s,
            "the editor"))
            << program.debugLog().toStdString();
        // The action palette has painted its button where the screen showed something else.
        ASSERT_TRUE(waitUntil(
            [&] {
                return differingPixels(rootWindowPixels(buttonArea), beforeEditor) >
                       beforeEditor.width() * beforeEditor.height() / 2;
            },
            15s, "the action palette on screen"));
        ASSERT_TRUE(movePointer(at));
        ASSERT_TRUE(xdotool({QStringLiteral("click"), QStringLiteral("1")}));
    }
};

// The editor saves the selection as the screen's device pixels, and pins it.
TEST_F(ScaledEditorEndToEndTest, EditorSavesTheDevicePixelsAndPins)
{
    const Monitor& m = screens.last();
    DevicePatternWindow pattern(patternPoints(m));
    const auto frame = showPattern(pattern);
    ASSERT_TRUE(frame);
    const QRect points(patternPoints(m).topLeft() + QPoint(40, 30), QSize(200, 100));
    const QRect root = m.toRoot(points);
    const QImage expected = rootWindowPixels().copy(root);

    captureIntoTheEditorAndClick(m, points, 0);
    ASSERT_TRUE(waitUntil(
        [this] { return savedFiles().size() == 1 && program.debugLog().contains(QStringLiteral("Annotated capture saved")); },
        10s, "the annotated capture saved"))
        << program.debugLog().toStdString();
    const QImage saved =
        QImage(QDir(saveFolder.path()).filePath(savedFiles().constFirst())).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(saved.size(), root.size());
    EXPECT_EQ(differingPixels(saved, expected), 0);

    const QStringList windowsBefore = visibleWindowIds();
    captureIntoTheEditorAndClick(m, points, 1);
    ASSERT_TRUE(waitUntil([&] { return program.debugLog().contains(QStringLiteral("Annotated capture pinned")); }, 10s,
                          "the pin"))
        << program.debugLog().toStdString();
    QString panel;
    ASSERT_TRUE(waitUntil(
        [&] {
            const QStringList now = visibleWindowIds();
            QStringList added;
            for (const QString& id : now) {
                if (!windowsBefore.contains(id)) {
                    added.append(id);
                }
            }
            panel = added.size() == 1 ? added.constFirst() : QString();
            return !panel.isEmpty() && now.size() == windowsBefore.size() + 1;
        },
        5s, "the pinned panel alone"));
    EXPECT_FALSE(panel.isEmpty());

    // With the pattern gone, the panel alone shows the capture, where and as large as it was taken,
    // pixel for pixel: unfiltered, and at a fractional scale within one pixel of its place (the
    // window and its band are placed in points). Compared clear of the panel's edges and top-left
    // corner, where its controls and resize grips show while the pointer is near.
    pattern.hide();
    const QRect inner = m.toRoot(QRect(points.left() + 10, points.top() + 62, points.width() - 20, 28));
    const QImage expectedInner = expected.copy(inner.translated(-root.topLeft()));
    const int slack = m.scale == std::floor(m.scale) ? 0 : 1;
    const auto shownUnfiltered = [&] {
        for (int dy = -slack; dy <= slack; ++dy) {
            for (int dx = -slack; dx <= slack; ++dx) {
                if (differingPixels(rootWindowPixels(inner.translated(dx, dy)), expectedInner) == 0) {
                    return true;
                }
            }
        }
        return false;
    };
    EXPECT_TRUE(waitUntil(shownUnfiltered, 5s, "the pinned capture's own pixels"));
}

} // namespace
} // namespace tavrinox::test
