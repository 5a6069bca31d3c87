/*
 * Tests the overlay view without the controller: its callbacks write into a Recorder, and mouse
 * and key events are sent to the widget itself. The view turns a drag into a region in desktop
 * pixels, a hover and a click into a window, and Escape into a cancel; it sets no minimum region
 * size of its own. Window frames come in window-system coordinates and are placed through
 * kGeometry. What is drawn is read from the canvas layers or from a grabbed picture.
 */
#include "app/capture/selection/ScreenshotOverlayView.h"

#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include "tests/support/GeometryPrinters.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/Eventually.h"

namespace tavrinox {
namespace {

// A 400 x 300 panel whose screen sits at window-system (1000, 500).
const OverlayPanelGeometry kGeometry{Rect(1000, 500, 400, 300), Size{400, 300}};

// Keeps what the view reports, in order of arrival. The callbacks capture this, so a Recorder must
// be declared before the panel that uses it and must not move.
struct Recorder {
    QList<QRect> regions;  // desktop pixels
    QList<WindowCandidate> windows;
    QList<std::optional<WindowCandidate>> hovers;
    int cancels = 0;

    ScreenshotOverlayView::Callbacks callbacks()
    {
        ScreenshotOverlayView::Callbacks c;
        c.onRegionSelected = [this](const QRect& r, ScreenshotOverlayView&) { regions.append(r); };
        c.onWindowSelected = [this](const WindowCandidate& w) { windows.append(w); };
        c.onWindowHover = [this](const std::optional<WindowCandidate>& w) { hovers.append(w); };
        c.onCancel = [this] { ++cancels; };
        return c;
    }
};

// Holds one view that fills a widget of the size in kGeometry, so panel points and view points are
// the same. Where the widget lands on the real desktop has nothing to do with kGeometry's (1000,
// 500).
class Panel : public QWidget {
public:
    Panel(ScreenshotOverlayMode mode, Recorder& recorder, QList<WindowCandidate> candidates = {},
          AppLanguage language = AppLanguage::english)
    {
        resize(400, 300);
        view = new ScreenshotOverlayView(mode, 7, AppStrings{language}, std::move(candidates),
                                         ScreenshotOverlayPresentation{}, recorder.callbacks(), kGeometry, this);
        view->setGeometry(rect());
    }
    ScreenshotOverlayView* view;
};

// The moves say that the left button is held, with no button as their cause. An empty list gives a
// press and a release with no move between them.
void drag(QWidget* w, QPoint from, QList<QPoint> through, QPoint to)
{
    QTest::mousePress(w, Qt::LeftButton, {}, from);
    for (QPoint p : through) {
        QMouseEvent move(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(w, &move);
    }
    QTest::mouseRelease(w, Qt::LeftButton, {}, to);
}

TEST(ScreenshotOverlayView, DragsBecomeRectanglesBetweenPressAndRelease)
{
    struct Case {
        const char* name;
        QPoint from, to;
        QRect expected;  // view coordinates, one pixel per point here
    } cases[] = {
        {"down right", {10, 20}, {110, 70}, QRect(10, 20, 100, 50)},
        {"up left", {110, 70}, {10, 20}, QRect(10, 20, 100, 50)},
        {"up right", {10, 70}, {110, 20}, QRect(10, 20, 100, 50)},
        {"past the edges", {350, 250}, {450, 330}, QRect(350, 250, 100, 80)},
        {"no movement", {40, 40}, {40, 40}, QRect(40, 40, 0, 0)},
    };
    for (const Case& c : cases) {
        Recorder recorder;
        Panel panel(ScreenshotOverlayMode::region, recorder);
        panel.show();
        // One move at the midpoint, (60, 45) in the first case, comes between press and release.
        drag(panel.view, c.from, {(c.from + c.to) / 2}, c.to);
        // Even a drag of size 0 x 0 is reported, and one past the edges is not clipped to the 400
        // x 300 panel: (350, 250) to (450, 330) stays 100 x 80.
        ASSERT_EQ(recorder.regions.size(), 1) << c.name;
        // Regions are reported in desktop pixels and the window system decides where the panel
        // lands, so its actual origin is added to the expected rectangle.
        EXPECT_EQ(recorder.regions[0], c.expected.translated(panel.view->mapToGlobal(QPoint(0, 0)))) << c.name;
        EXPECT_EQ(recorder.cancels, 0) << c.name;
    }
}

TEST(ScreenshotOverlayView, DragIsOutlinedWhileItRuns)
{
    Recorder recorder;
    Panel panel(ScreenshotOverlayMode::region, recorder);
    panel.show();
    EXPECT_FALSE(panel.view->currentSelectionRect());
    QTest::mousePress(panel.view, Qt::LeftButton, {}, QPoint(30, 40));
    QMouseEvent move(QEvent::MouseMove, QPointF(80, 90), panel.view->mapToGlobal(QPointF(80, 90)), Qt::NoButton,
                     Qt::LeftButton, {});
    QCoreApplication::sendEvent(panel.view, &move);
    // No release has been sent, so this is the running drag: 80 - 30 and 90 - 40 give 50 x 50.
    ASSERT_TRUE(panel.view->currentSelectionRect());
    EXPECT_TRUE(panel.view->currentSelectionRect()->equalTo(Rect(30, 40, 50, 50)));
    const auto& layers = panel.view->selectionCanvas()->drawingLayers();
    EXPECT_EQ(layers.label().text, QStringLiteral("50 x 50"));
    // A running drag keeps the instruction on show; it goes when the selection is frozen.
    EXPECT_FALSE(layers.instruction().hidden);
}

TEST(ScreenshotOverlayView, FrozenSelectionIgnoresTheMouseAndDropsTheInstruction)
{
    Recorder recorder;
    Panel panel(ScreenshotOverlayMode::region, recorder);
    panel.show();
    panel.view->setFrozenSelection(Rect(20, 20, 100, 60));
    // The layers are read below, so they are brought up to date here instead of waiting for a
    // paint.
    panel.view->redrawCanvas();
    drag(panel.view, {200, 200}, {{250, 250}}, {300, 280});
    EXPECT_TRUE(recorder.regions.isEmpty());
    // The ignored press must not leave a half-begun drag behind either.
    EXPECT_FALSE(panel.view->dragStart());
    const auto& layers = panel.view->selectionCanvas()->drawingLayers();
    EXPECT_TRUE(layers.instruction().hidden);
    EXPECT_FALSE(layers.label().hidden);
    EXPECT_EQ(layers.label().text, QStringLiteral("100 x 60"));
}

TEST(ScreenshotOverlayView, WindowModeHoversTheFrontmostLargeEnoughWindowAndClicksIt)
{
    // Window-system frames; the panel's top-left is window-system (1000, 800).
    const WindowCandidate front(1, Rect(1000, 700, 100, 100), "front", "A", 10);
    // The upper edges of front and back are both at 800, so in view points they are (0, 0, 100,
    // 100) and (0, 0, 300, 200). Tiny ends at 750, 50 below the panel's top, which makes it (200,
    // 50, 30, 30).
    const WindowCandidate back(2, Rect(1000, 600, 300, 200), "back", "B", 11);
    const WindowCandidate tiny(3, Rect(1200, 720, 30, 30), "tiny", "C", 12);
    Recorder recorder;
    // Tiny goes in first, as the frontmost. The list is handed over directly, so the view has to
    // pass over small windows by itself.
    Panel panel(ScreenshotOverlayMode::window, recorder, {tiny, front, back});
    panel.show();

    QTest::mouseClick(panel.view, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_TRUE(recorder.windows.isEmpty());  // no pointer movement yet: nothing hovered

    struct Case {
        QPoint at;
        std::optional<WindowCandidate> expected;
    } cases[] = {
        {{50, 50}, front},    // both: the front one
        {{150, 150}, back},   // only the back one
        {{210, 70}, back},    // over the tiny one: the one behind it
        {{350, 280}, std::nullopt},
    };
    for (const Case& c : cases) {
        QMouseEvent move(QEvent::MouseMove, QPointF(c.at), panel.view->mapToGlobal(QPointF(c.at)), Qt::NoButton,
                         Qt::NoButton, {});
        QCoreApplication::sendEvent(panel.view, &move);
        ASSERT_FALSE(recorder.hovers.isEmpty());
        // Compares the last report and not the number of reports: two cases in a row expect the
        // back window, and the test holds whether or not an unchanged hover is reported again.
        EXPECT_EQ(recorder.hovers.last(), c.expected) << c.at.x() << "," << c.at.y();
    }

    // The last case left nothing hovered, so the hover is set again before the click.
    panel.view->setHoveredWindow(front);
    ASSERT_TRUE(panel.view->currentSelectionRect());
    EXPECT_TRUE(panel.view->currentSelectionRect()->equalTo(Rect(0, 0, 100, 100)));
    EXPECT_EQ(panel.view->selectionCanvas()->drawingLayers().cornerRadius(), 22);
    QTest::mouseClick(panel.view, Qt::LeftButton, {}, QPoint(50, 50));
    ASSERT_EQ(recorder.windows.size(), 1);
    EXPECT_EQ(recorder.windows[0], front);
}

TEST(ScreenshotOverlayView, EscapeCancelsOtherKeysPassUp)
{
    Recorder recorder;
    Panel panel(ScreenshotOverlayMode::region, recorder);
    panel.show();
    // Two keys that must not cancel come first, so a view that cancels on any key is caught before
    // Escape is tried.
    QTest::keyClick(panel.view, Qt::Key_Return);
    QTest::keyClick(panel.view, Qt::Key_Left);
    EXPECT_EQ(recorder.cancels, 0);
    QTest::keyClick(panel.view, Qt::Key_Escape);
    EXPECT_EQ(recorder.cancels, 1);
}

TEST(ScreenshotOverlayView, InstructionFollowsModeAndLanguage)
{
    struct Case {
        AppLanguage language;
        ScreenshotOverlayMode mode;
        const char* text;
    } cases[] = {
        {AppLanguage::english, ScreenshotOverlayMode::region, "Drag to select a region. Press Esc to cancel."},
        {AppLanguage::english, ScreenshotOverlayMode::window, "Click a window to capture it. Press Esc to cancel."},
        {AppLanguage::simplifiedChinese, ScreenshotOverlayMode::region, "拖拽选择截图区域，按 Esc 取消。"},
        {AppLanguage::japanese, ScreenshotOverlayMode::window, "ウィンドウをクリックして撮影します。Esc でキャンセル。"},
        {AppLanguage::spanish, ScreenshotOverlayMode::region, "Arrastra para seleccionar un área. Pulsa Esc para cancelar."},
        {AppLanguage::korean, ScreenshotOverlayMode::window, "창을 클릭하여 캡처하세요. Esc로 취소합니다."},
    };
    for (const Case& c : cases) {
        // The text depends on mode and language alone, so no widget is needed here. The literals
        // are read as UTF-8, so this source must stay in that encoding.
        EXPECT_EQ(ScreenshotOverlayView::instructionText(c.mode, c.language), QString::fromUtf8(c.text));
    }
}

TEST(ScreenshotOverlayView, BackdropShowsTheSnapshotPixelForPixel)
{
    QImage snapshot(400, 300, QImage::Format_RGBA8888_Premultiplied);
    // Colours change from pixel to pixel, so a backdrop that is shifted or scaled would not match.
    for (int y = 0; y < 300; ++y) {
        for (int x = 0; x < 400; ++x) {
            snapshot.setPixelColor(x, y, QColor(x % 256, y % 256, (x * y) % 256));
        }
    }
    Recorder recorder;
    Panel panel(ScreenshotOverlayMode::region, recorder);
    panel.view->setSnapshot(snapshot);
    panel.view->setFrozenSelection(Rect(100, 80, 200, 150));
    panel.show();
    // Both pictures are brought to the same format before they are compared. The size check after
    // it makes sure that one pixel is one point, which the coordinates below rely on.
    const QImage shown = panel.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), QSize(400, 300));
    // Starts 10 points inside the selection, which runs from (100, 80) to (300, 230), to keep its
    // outline out of the comparison.
    const QImage inside = shown.copy(110, 90, 180, 130);
    EXPECT_EQ(inside, snapshot.copy(110, 90, 180, 130).convertToFormat(QImage::Format_RGB32));
    // Outside: the same picture under the veil.
    const QColor under = snapshot.pixelColor(20, 20), veiled = shown.pixelColor(20, 20);
    // The veil is black at 0.46, so 0.54 of the picture remains: green 20 becomes 10.8, with some
    // room for rounding.
    EXPECT_NEAR(veiled.green(), under.green() * 0.54, 1.5);
}

} // namespace
} // namespace tavrinox
