// The selection overlay on three monitors: the primary at root +1920+1080, one above it at
// +1920+0 and one to its left at +0+1080 (the top-left quarter of the root is no monitor).
#include "tests/x11/SelectionOverlayX11Support.h"

#include <QGuiApplication>
#include <QProcess>

namespace tavrinox {
namespace {

class MultiMonitorSelectionOverlayX11 : public test::SelectionOverlayX11Fixture {
protected:
    void SetUp() override
    {
        SelectionOverlayX11Fixture::SetUp();
        ASSERT_EQ(QGuiApplication::screens().size(), 3) << "needs the three-monitor session";
        ASSERT_TRUE(test::showAt(onAbove, QRect(2000, 800, 400, 400)));  // crosses into the primary
        ASSERT_TRUE(test::showAt(onLeft, QRect(200, 1300, 400, 300)));
    }
    test::PatternWindow onAbove{QColor(30, 200, 30)};
    test::PatternWindow onLeft{QColor(30, 30, 220)};
};

TEST_F(MultiMonitorSelectionOverlayX11, DragsOnTheMonitorsAboveAndLeftSelectWhatTheyShow)
{
    const FrozenScreenCapture frozen = freeze();
    const QImage before = test::readRootPixels();
    ASSERT_EQ(before.size(), QSize(3840, 2160));
    const Rect desktop = desktopUnionFrame(provider->screens());
    struct Case {
        const char* name;
        QPoint from, to;
        QRect root;  // the selection on the root window: only the part on the monitor with most of it
    } cases[] = {
        {"above", {2050, 850}, {2250, 950}, QRect(2050, 850, 200, 100)},
        {"left", {500, 1500}, {250, 1350}, QRect(250, 1350, 250, 150)},
        {"above into the primary", {2100, 1000}, {2300, 1200}, QRect(2100, 1080, 200, 120)},
    };
    for (const Case& c : cases) {
        test::BackgroundTask<RegionSelection> pick(controller.selectRegion(strings, frozen));
        ASSERT_TRUE(panelsShown()) << c.name;
        ASSERT_EQ(controller.windows().size(), 3);
        ASSERT_TRUE(test::xdotool(QStringLiteral("mousemove %1 %2 mousedown 1 mousemove %3 %4 mousemove %5 %6 mouseup 1")
                                      .arg(c.from.x())
                                      .arg(c.from.y())
                                      .arg((c.from.x() + c.to.x()) / 2)
                                      .arg((c.from.y() + c.to.y()) / 2)
                                      .arg(c.to.x())
                                      .arg(c.to.y())))
            << c.name;
        ASSERT_TRUE(test::waitUntil([&] { return pick.done(); })) << c.name;
        ASSERT_TRUE(pick.value()) << c.name;
        EXPECT_TRUE(pick.value()->captureRect.equalTo(toCapture(c.root))) << c.name;
        EXPECT_EQ(pick.value()->excludedWindowIDs.size(), 3) << c.name;
        const QImage cropped = frozen.croppedImage(pick.value()->appKitRect, desktop);
        EXPECT_EQ(test::differingPixels(cropped, before.copy(c.root)), 0) << c.name;
        controller.dismissIfIdle();
    }
}

// A drag across monitors shows only what the capture keeps, on the monitor with most of it, even
// when the drag began on the other one; the rest stays veiled, and the answer is the kept part.
TEST_F(MultiMonitorSelectionOverlayX11, ADragAcrossMonitorsShowsOnlyThePartThatIsKept)
{
    const FrozenScreenCapture frozen = freeze();
    const QImage before = test::readRootPixels();
    // The screen at one point, read fast enough to poll however busy the machine (a whole
    // 3840x2160 root through xwd takes seconds then).
    const auto shownAt = [](QPoint p) { return test::readServerPixels(QRect(p, QSize(1, 1))).pixelColor(0, 0); };
    const auto dimmed = [&](QPoint p) {
        const QColor a = before.pixelColor(p), b = shownAt(p);
        return std::abs(b.red() - a.red() * 0.54) <= 2 && std::abs(b.green() - a.green() * 0.54) <= 2
            && std::abs(b.blue() - a.blue() * 0.54) <= 2;
    };
    struct Case {
        const char* name;
        QPoint from, to;
        QRect kept;       // root coordinates
        // On the pattern window above (2000-2399, 800-1199): in the kept part away from its size
        // label, and in the dragged rectangle on the other monitor.
        QPoint inside;
        QPoint veiled;
    } cases[] = {
        {"180 rows above, 170 on the primary", {2100, 900}, {2300, 1250}, QRect(2100, 900, 200, 180), {2150, 960},
         {2150, 1150}},
        {"80 rows above, 170 on the primary", {2100, 1000}, {2300, 1250}, QRect(2100, 1080, 200, 170), {2150, 1150},
         {2150, 1040}},
    };
    for (const Case& c : cases) {
        test::BackgroundTask<RegionSelection> pick(controller.selectRegion(strings, frozen));
        ASSERT_TRUE(panelsShown()) << c.name;
        ASSERT_TRUE(test::xdotool(QStringLiteral("mousemove %1 %2 mousedown 1 mousemove %3 %4 mousemove %5 %6")
                                      .arg(c.from.x())
                                      .arg(c.from.y())
                                      .arg((c.from.x() + c.to.x()) / 2)
                                      .arg((c.from.y() + c.to.y()) / 2)
                                      .arg(c.to.x())
                                      .arg(c.to.y())))
            << c.name;
        const bool keptOnly = test::waitUntil(
            [&] { return shownAt(c.inside) == before.pixelColor(c.inside) && dimmed(c.veiled); },
            std::chrono::seconds(10));
        if (!keptOnly) {
            test::readServerRoot().save(QStringLiteral("/tmp/tavrinox-overlay-multi-monitor.png"));
        }
        EXPECT_TRUE(keptOnly) << c.name;
        ASSERT_TRUE(test::xdotool(QStringLiteral("mouseup 1"))) << c.name;
        ASSERT_TRUE(test::waitUntil([&] { return pick.done(); })) << c.name;
        ASSERT_TRUE(pick.value()) << c.name;
        EXPECT_TRUE(pick.value()->captureRect.equalTo(toCapture(c.kept))) << c.name;
        controller.dismissIfIdle();
    }
}

TEST_F(MultiMonitorSelectionOverlayX11, EachPanelShowsItsOwnMonitorsFrozenImage)
{
    const FrozenScreenCapture frozen = freeze();
    const QImage before = test::readRootPixels();
    onAbove.hide();
    onLeft.hide();
    ASSERT_TRUE(test::xdotool(QStringLiteral("mousemove 2500 1500")));
    test::BackgroundTask<RegionSelection> pick(controller.selectRegion(strings, frozen));
    ASSERT_TRUE(panelsShown());
    // Veiled everywhere: the same picture at 0.54, so the pattern windows still show, dimmed.
    const auto dimmedMatches = [&](QPoint p) {
        const QColor a = before.pixelColor(p), b = test::readServerPixels(QRect(p, QSize(1, 1))).pixelColor(0, 0);
        return std::abs(b.red() - a.red() * 0.54) <= 2 && std::abs(b.green() - a.green() * 0.54) <= 2
            && std::abs(b.blue() - a.blue() * 0.54) <= 2;
    };
    ASSERT_TRUE(test::waitUntil(
        [&] {
            return dimmedMatches({2010, 810}) && dimmedMatches({2390, 1190}) && dimmedMatches({210, 1310})
                && dimmedMatches({590, 1590});
        },
        std::chrono::seconds(10)));
    controller.cancelActiveSession();
    ASSERT_TRUE(test::waitUntil([&] { return pick.done(); }));
    EXPECT_TRUE(pick.failedWith<ScreenshotOverlayError>());
}

} // namespace
} // namespace tavrinox

namespace tavrinox {
namespace {

// Unplugging a monitor in the middle of a pick cancels it; the monitor is put back afterwards.
TEST_F(MultiMonitorSelectionOverlayX11, AMonitorUnpluggedDuringThePickCancelsIt)
{
    const FrozenScreenCapture frozen = freeze();
    test::BackgroundTask<RegionSelection> pick(controller.selectRegion(strings, frozen));
    ASSERT_TRUE(panelsShown());
    ASSERT_EQ(QProcess::execute(QStringLiteral("xrandr"), {QStringLiteral("--delmonitor"), QStringLiteral("MON2")}), 0);
    const bool cancelled = test::waitUntil([&] { return pick.done(); });
    ASSERT_EQ(QProcess::execute(QStringLiteral("xrandr"),
                                {QStringLiteral("--setmonitor"), QStringLiteral("MON2"),
                                 QStringLiteral("1920/508x1080/285+0+1080"), QStringLiteral("none")}),
              0);
    ASSERT_TRUE(test::waitUntil([] { return QGuiApplication::screens().size() == 3; }));
    ASSERT_TRUE(cancelled);
    EXPECT_TRUE(pick.failedWith<ScreenshotOverlayError>());
    EXPECT_TRUE(controller.windows().isEmpty());
    EXPECT_FALSE(controller.escapeKeyMonitor().isStarted());

    // The next pick covers all three monitors again.
    test::BackgroundTask<RegionSelection> next(controller.selectRegion(strings, freeze()));
    ASSERT_TRUE(panelsShown());
    EXPECT_EQ(controller.windows().size(), 3);
}

} // namespace
} // namespace tavrinox
