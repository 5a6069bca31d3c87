/*
 * Drives the pinned-window controller through real panels and their buttons, while fixture lambdas
 * play the file chooser, the alert and the exclusion setting, and a fake records the window hints.
 * Tests set the fixture fields first, then click; the add and replace buttons start a file flow
 * that ends with fileFlowFinished, which runFileFlow waits for. Results are read from the
 * controller's map of windows, the exclusion registry, and the recorded hints and alerts. Panel
 * sizes follow one rule throughout: the image sits inside a band of 9 points on each side.
 */
#include "app/capture/CaptureExclusionRegistry.h"
#include "app/foundation/design/AccessibilityPreferences.h"
#include "app/output/pinned/PinnedOverlayController.h"
#include "app/output/pinned/PinnedOverlayHostingView.h"
#include "app/output/pinned/PinnedOverlayPanel.h"
#include "app/output/pinned/PinnedOverlayView.h"
#include "platform/fake/FakeFloatingWindowHints.h"
#include "tests/app/output/pinned/PinnedImageFiles.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>

using namespace tavrinox;

namespace {

// Each test gets a fresh controller, registry and hint recorder. The reduced-motion override is
// static and outlives the fixture, so TearDown has to clear it.
class PinnedOverlayControllerTest : public ::testing::Test {
protected:
    void SetUp() override { AccessibilityPreferences::setReduceMotionOverride(true); }
    void TearDown() override
    {
        // The controller goes first, while the fields its lambdas use are still alive. Widgets it
        // leaves to deleteLater are then destroyed by the explicit DeferredDelete pass below, so
        // that none stays around for the next test.
        controller.reset();
        AccessibilityPreferences::setReduceMotionOverride(std::nullopt);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    PinnedOverlayController::Dependencies dependencies()
    {
        PinnedOverlayController::Dependencies d;
        // The lambdas capture the fixture and read its fields when called, so a test can change
        // the setting or the chosen file after the controller exists.
        d.excludesPanelsFromCaptures = [this] { return excludeSetting; };
        // Each call is recorded before the answer is given, so cancelled choosers are recorded
        // too.
        d.chooseImageFile = [this](QWidget* over, const QString& folder) {
            chooserPlaces.append({over, folder});
            return chosenFile;
        };
        d.chooserFolder = [] { return QStringLiteral("/home/ana/Pictures/Tavrinox"); };
        d.presentAlert = [this](QWidget* over, const QString& message) {
            alerts.append(message);
            alertOwners.append(over);
        };
        d.captureExclusions = registry;
        d.windowHints = hints;
        return d;
    }

    // Null unless exactly one panel is open, so a test that expects one panel cannot silently take
    // another.
    PinnedOverlayPanel* onlyPanel() const
    {
        return controller->windows().size() == 1 ? controller->windows().first() : nullptr;
    }
    // Null if the panel's content is not a hosting view.
    static PinnedOverlayView* viewOf(PinnedOverlayPanel* panel)
    {
        auto* hosting = qobject_cast<PinnedOverlayHostingView*>(panel->content());
        return hosting ? hosting->rootView() : nullptr;
    }
    bool runFileFlow(const std::function<void()>& start)
    {
        // The spy must be connected before start runs, because a flow may finish inside the click
        // itself. Only if it has not does the wait run the event loop, for up to 10 seconds; false
        // means the flow never reported its end.
        QSignalSpy finished(controller.get(), &PinnedOverlayController::fileFlowFinished);
        start();
        return !finished.isEmpty() || finished.wait(10000);
    }

    bool excludeSetting = true;
    // No value stands for a chooser that the user cancelled.
    std::optional<QString> chosenFile;
    QList<std::pair<QWidget*, QString>> chooserPlaces;
    QStringList alerts;
    // Kept in step with alerts: entry n is the window that alert n was shown over.
    QList<QWidget*> alertOwners;
    std::shared_ptr<CaptureExclusionRegistry> registry = std::make_shared<CaptureExclusionRegistry>();
    std::shared_ptr<FakeFloatingWindowHints> hints = std::make_shared<FakeFloatingWindowHints>();
    // Must stay below the fields above it. Its initialiser calls dependencies(), which copies
    // registry and hints, so both have to be built already; and being declared later, it is also
    // destroyed before them.
    std::unique_ptr<PinnedOverlayController> controller = std::make_unique<PinnedOverlayController>(dependencies());
    AppStrings english{AppLanguage::english};
    test::TempDir dir;
};

QImage filled(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

} // namespace

TEST_F(PinnedOverlayControllerTest, ShownPanelIsCentredFittedFloatingAndRegistered)
{
    const QUuid id = controller->showPinnedImage(filled({2880, 1800}, Qt::red), QStringLiteral("Recent capture"),
                                                 english);
    PinnedOverlayPanel* panel = onlyPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(controller->windows().firstKey(), id);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Taking 18 from each side leaves 731 x 457 for the image, and 457 x 2880 / 1800 = 731.2, so
    // the ratio holds for the image and not for the whole panel.
    EXPECT_EQ(panel->size(), QSize(749, 475));
    // QRect::center gives whole pixels, so an odd size may put the two centres one pixel apart.
    EXPECT_LE((panel->geometry().center() - area.center()).manhattanLength(), 1);
    EXPECT_EQ(panel->windowTitle(), QStringLiteral("Recent capture"));
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(panel->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(panel->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(panel->minimumSize(), QSize(120, 80));
    // Exactly one prepare and one request for this window; a repeated call would make the lists
    // longer.
    EXPECT_EQ(hints->prepared, QList<quintptr>{panel->winId()});
    EXPECT_EQ(hints->requested, QList<quintptr>{panel->winId()});
    // The hint carries the image's own size, not the panel's.
    EXPECT_EQ(hints->aspects.value(panel->winId()), QSize(2880, 1800));
    EXPECT_EQ(viewOf(panel)->texts().closeTitle, QStringLiteral("Close pinned window"));
}

TEST_F(PinnedOverlayControllerTest, CaptureExclusionListsEveryPanelWhileOn)
{
    controller->showPinnedImage(filled({200, 100}, Qt::red), QStringLiteral("a"), english);
    controller->showPinnedImage(filled({200, 100}, Qt::blue), QStringLiteral("b"), english);
    QList<std::uint32_t> ids;
    for (PinnedOverlayPanel* panel : controller->windows()) {
        ids.append(std::uint32_t(panel->winId()));
    }
    // The map is ordered by identifier, not by creation, and the order of the registry does not
    // matter here, so both lists are sorted before they are compared.
    std::sort(ids.begin(), ids.end());
    QList<std::uint32_t> listed = registry->excludedWindowIDs();
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, ids);

    // Turning exclusion off empties the list while the panels stay open, and turning it on again
    // lists both without showing them anew.
    controller->setCaptureExclusion(false);
    EXPECT_TRUE(registry->excludedWindowIDs().isEmpty());
    controller->setCaptureExclusion(true);
    EXPECT_EQ(registry->excludedWindowIDs().size(), 2);

    // A new panel reads the setting at its creation.
    excludeSetting = false;
    // The list ends up empty, not just without the new panel: the value read here applies to the
    // two older panels as well.
    controller->showPinnedImage(filled({200, 100}, Qt::green), QStringLiteral("c"), english);
    EXPECT_TRUE(registry->excludedWindowIDs().isEmpty());
}

TEST_F(PinnedOverlayControllerTest, CloseButtonClosesOnceAndTheControllerForgetsThePanel)
{
    controller->showPinnedImage(filled({400, 300}, Qt::red), QStringLiteral("a"), english);
    PinnedOverlayPanel* panel = onlyPanel();
    ASSERT_NE(panel, nullptr);
    // Becomes null by itself when the panel is destroyed, which makes the deferred deletion
    // visible to the test.
    QPointer<PinnedOverlayPanel> watched(panel);
    QToolButton* close = viewOf(panel)->closeButton();
    close->click();
    close->click();  // already closing
    EXPECT_TRUE(controller->windows().isEmpty());
    // The controller has forgotten the panel, but its deletion is still pending, so reading
    // through the raw pointer is valid until the DeferredDelete pass below.
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(registry->excludedWindowIDs().isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
}

TEST_F(PinnedOverlayControllerTest, WindowManagerCloseFadesTooAndForgetsOnce)
{
    controller->showPinnedImage(filled({400, 300}, Qt::red), QStringLiteral("a"), english);
    PinnedOverlayPanel* panel = onlyPanel();
    panel->close();
    panel->close();
    // Unlike the close button, which empties the map within the click, a close from outside leaves
    // the entry in place until the event loop has run. The second close() must not remove it
    // early.
    EXPECT_EQ(controller->windows().size(), 1) << "the close waits for its fade";
    // Bounds the loop, so a close that never completes fails the expectation below instead of
    // hanging the test.
    QDeadlineTimer deadline(5000);
    while (!controller->windows().isEmpty() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_TRUE(controller->windows().isEmpty());
    controller->forgetPanel(QUuid::createUuid());  // unknown identifiers are ignored
}

TEST_F(PinnedOverlayControllerTest, AddPinsTheChosenFileAsASecondPanel)
{
    const QString path = dir.file(QStringLiteral("photo.png"));
    ASSERT_TRUE(filled({1520, 540}, Qt::darkGreen).save(path));
    controller->showPinnedImage(filled({400, 300}, Qt::red), QStringLiteral("first"), english);
    chosenFile = path;
    ASSERT_TRUE(runFileFlow([&] { viewOf(onlyPanel())->addButton()->click(); }));
    ASSERT_EQ(controller->windows().size(), 2);
    bool found = false;
    // Identifiers do not tell which panel is newer, so the added one is found by its title, which
    // is the file name.
    for (PinnedOverlayPanel* panel : controller->windows()) {
        if (panel->windowTitle() == QStringLiteral("photo.png")) {
            found = true;
            // Without the band this is 709 x 252, and 252 x 1520 / 540 = 709.3.
            EXPECT_EQ(panel->size(), QSize(727, 270));
            const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
            EXPECT_LE((panel->geometry().center() - centre).manhattanLength(), 1);
        }
    }
    EXPECT_TRUE(found);
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(PinnedOverlayControllerTest, RefusedFilesShowTheAlertAndChangeNothing)
{
    struct Case {
        const char* name;
        QString file;
        QByteArray bytes;
        QString alert;
    };
    const QByteArray png = test::encoded(test::noiseImage(200, 100));
    const Case cases[] = {
        {"not an image", QStringLiteral("notes.png"), "plain text", QStringLiteral("Cannot decode pinned image file: notes.png")},
        {"truncated", QStringLiteral("cut.png"), png.left(png.size() / 2), QStringLiteral("Cannot decode pinned image file: cut.png")},
        {"declares a huge image", QStringLiteral("bomb.png"), test::pngDeclaring(200000, 200000),
         QStringLiteral("Cannot decode pinned image file: bomb.png")},
    };
    // The identifier, pointer, title and geometry of this panel are the baseline that every
    // refused file must leave as it was.
    const QUuid id = controller->showPinnedImage(filled({400, 300}, Qt::red), QStringLiteral("first"), english);
    PinnedOverlayPanel* panel = onlyPanel();
    const QRect before = panel->geometry();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        alerts.clear();
        chosenFile = dir.file(c.file);
        ASSERT_TRUE(test::writeBytes(*chosenFile, c.bytes));
        ASSERT_TRUE(runFileFlow([&] { viewOf(panel)->addButton()->click(); }));
        ASSERT_TRUE(runFileFlow([&] { viewOf(panel)->replaceButton()->click(); }));
        // One alert from the add flow and one from the replace flow, with the same text.
        EXPECT_EQ(alerts, QStringList({c.alert, c.alert}));
        EXPECT_EQ(controller->windows().size(), 1);
        EXPECT_EQ(controller->windows().value(id), panel);
        EXPECT_EQ(panel->windowTitle(), QStringLiteral("first"));
        EXPECT_EQ(panel->geometry(), before);
    }
    alerts.clear();
    // This file is never written, so the flow fails at opening rather than decoding, and the text
    // differs.
    chosenFile = dir.file(QStringLiteral("gone.png"));
    ASSERT_TRUE(runFileFlow([&] { viewOf(panel)->addButton()->click(); }));
    EXPECT_EQ(alerts, QStringList{QStringLiteral("Cannot open pinned image file: gone.png")});
}

TEST_F(PinnedOverlayControllerTest, ChooserAndAlertAreDialogsOfTheAskingPanelStartingInTheSaveFolder)
{
    controller->showPinnedImage(filled({400, 300}, Qt::red), QStringLiteral("first"), english);
    PinnedOverlayPanel* panel = onlyPanel();
    // A missing file takes each flow through both dialogs, first the chooser and then the alert,
    // so one click per button records both owners.
    chosenFile = dir.file(QStringLiteral("missing.png"));
    ASSERT_TRUE(runFileFlow([&] { viewOf(panel)->addButton()->click(); }));
    ASSERT_TRUE(runFileFlow([&] { viewOf(panel)->replaceButton()->click(); }));
    const std::pair<QWidget*, QString> expected{panel, QStringLiteral("/home/ana/Pictures/Tavrinox")};
    EXPECT_EQ(chooserPlaces, (QList<std::pair<QWidget*, QString>>{expected, expected}));
    EXPECT_EQ(alertOwners, (QList<QWidget*>{panel, panel}));
}

TEST_F(PinnedOverlayControllerTest, CancelledChooserDoesNothing)
{
    controller->showPinnedImage(filled({400, 300}, Qt::red), QStringLiteral("first"), english);
    chosenFile.reset();
    // A cancelled chooser must still report the end of its flow, or this wait times out.
    ASSERT_TRUE(runFileFlow([&] { viewOf(onlyPanel())->addButton()->click(); }));
    ASSERT_TRUE(runFileFlow([&] { viewOf(onlyPanel())->replaceButton()->click(); }));
    EXPECT_EQ(controller->windows().size(), 1);
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(PinnedOverlayControllerTest, ReplaceKeepsIdentifierAndCentre)
{
    const QUuid id = controller->showPinnedImage(filled({760, 540}, Qt::red), QStringLiteral("first"), english);
    PinnedOverlayPanel* panel = onlyPanel();
    // Moves the panel away from the middle of the screen. Otherwise keeping its own centre and
    // being centred again would look the same.
    panel->move(panel->pos() + QPoint(-100, 40));
    const QPoint centre = panel->geometry().center();
    const QString path = dir.file(QStringLiteral("wide.png"));
    ASSERT_TRUE(filled({1520, 540}, Qt::blue).save(path));
    chosenFile = path;
    ASSERT_TRUE(runFileFlow([&] { viewOf(panel)->replaceButton()->click(); }));
    // The same identifier still leads to the same panel object: the image is swapped in place, not
    // shown in a new window.
    ASSERT_EQ(controller->windows().value(id), panel);
    EXPECT_EQ(panel->windowTitle(), QStringLiteral("wide.png"));
    EXPECT_EQ(panel->size(), QSize(727, 270));
    EXPECT_LE((panel->geometry().center() - centre).manhattanLength(), 1);
    EXPECT_EQ(viewOf(panel)->imageSize(), QSize(1520, 540));
    // The hint has to follow the new image, or the window manager would go on resizing to the old
    // ratio.
    EXPECT_EQ(hints->aspects.value(panel->winId()), QSize(1520, 540));
}

TEST_F(PinnedOverlayControllerTest, PanelClosedWhileItsReplacementLoadsDropsTheImage)
{
    controller->showPinnedImage(filled({400, 300}, Qt::red), QStringLiteral("first"), english);
    PinnedOverlayPanel* panel = onlyPanel();
    const QString path = dir.file(QStringLiteral("later.png"));
    // A large image of noise takes a while to decode, which keeps the load under way while the
    // panel is closed.
    ASSERT_TRUE(test::noiseImage(2000, 1500).save(path));
    chosenFile = path;
    // Both clicks run inside start, before the wait turns the event loop. The flow must still
    // report its end although its panel has gone, and the late image must neither reopen a window
    // nor raise an alert.
    ASSERT_TRUE(runFileFlow([&] {
        PinnedOverlayView* view = viewOf(panel);
        view->replaceButton()->click();
        view->closeButton()->click();  // before the decode finishes
        EXPECT_TRUE(controller->windows().isEmpty());
    }));
    EXPECT_TRUE(controller->windows().isEmpty());
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(PinnedOverlayControllerTest, ThinImageGetsAUsablePanelAndAspect)
{
    controller->showPinnedImage(filled({1, 4096}, Qt::red), QStringLiteral("thin"), english);
    PinnedOverlayPanel* panel = onlyPanel();
    // The width cannot follow a ratio of 1 to 4096 and stops at the minimum of 120.
    EXPECT_EQ(panel->size(), QSize(120, 540));
    // This is the area inside the band, 120 - 18 by 540 - 18. The image's own 1 x 4096 as an
    // aspect would force the window into a sliver.
    EXPECT_EQ(panel->contentAspectRatio(), QSize(102, 522));
}

TEST_F(PinnedOverlayControllerTest, HoverShowsControlsAndLeavingClosesTheMenu)
{
    controller->showPinnedImage(filled({100, 50}, Qt::red), QStringLiteral("a"), english);
    PinnedOverlayView* view = viewOf(onlyPanel());
    EXPECT_FALSE(view->controlsVisible());
    // The event goes straight to the view, so hovering is decided by the given position and not by
    // where the real pointer is.
    const auto moveTo = [&](QPointF p) {
        QMouseEvent move(QEvent::MouseMove, p, view->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view, &move);
    };
    // The minimum panel of 120 x 80 leaves 102 x 62 inside the band. At 2 to 1 the image fills the
    // width and is 51 high; the spare 11 is split evenly, so the top is 9 + 5.5 = 14.5.
    EXPECT_EQ(view->imageFrame(), QRectF(9, 14.5, 102, 51));
    moveTo({1, 40});  // inside the 9-point margin around the image
    EXPECT_TRUE(view->controlsVisible());
    EXPECT_FALSE(view->replaceButton()->isVisibleTo(view));
    view->menuButton()->click();
    EXPECT_TRUE(view->isActionMenuExpanded());
    EXPECT_TRUE(view->replaceButton()->isVisibleTo(view));
    EXPECT_TRUE(view->addButton()->isVisibleTo(view));
    // The image ends at 14.5 + 51 = 65.5 and its margin at 74.5, so y = 78 is outside, though the
    // view reaches down to 80.
    moveTo({60, 78});  // in the view but beyond the image's margin
    EXPECT_FALSE(view->isHovered());
    EXPECT_FALSE(view->isActionMenuExpanded());
    EXPECT_FALSE(view->controlsVisible());
}

TEST_F(PinnedOverlayControllerTest, TextsFollowTheInterfaceLanguage)
{
    struct Case {
        AppLanguage language;
        QString close;
        QString menuTip;
    };
    const Case cases[] = {
        {AppLanguage::english, QStringLiteral("Close pinned window"),
         QStringLiteral("Replace pinned file / Add pinned window")},
        {AppLanguage::korean, QStringLiteral("고정 창 닫기"), QStringLiteral("고정 파일 교체 / 고정 창 추가")},
        {AppLanguage::simplifiedChinese, QStringLiteral("关闭 Pin"), QStringLiteral("替换 Pin 文件 / 增加 Pin 窗口")},
    };
    // All three panels stay open together, so each must keep the language it was shown with.
    for (const Case& c : cases) {
        controller->showPinnedImage(filled({100, 50}, Qt::red), QStringLiteral("t"), AppStrings{c.language});
    }
    for (PinnedOverlayPanel* panel : controller->windows()) {
        PinnedOverlayView* view = viewOf(panel);
        // The map order says nothing about which case a panel came from, so the close title picks
        // the case and the other texts are checked against it.
        const auto it = std::find_if(std::begin(cases), std::end(cases),
                                     [&](const Case& c) { return c.close == view->texts().closeTitle; });
        ASSERT_NE(it, std::end(cases));
        EXPECT_EQ(view->menuButton()->toolTip(), it->menuTip);
        // Made without a parent, so the test owns the menu and has to delete it.
        std::unique_ptr<QMenu> menu(view->makeContextMenu(nullptr));
        ASSERT_EQ(menu->actions().size(), 4);
        EXPECT_EQ(menu->actions()[3]->text(), it->close);
        EXPECT_TRUE(menu->actions()[2]->isSeparator());
    }
}

TEST_F(PinnedOverlayControllerTest, DragOutsideTheControlStripMovesThePanelAndKeepsItReachable)
{
    controller->showPinnedImage(filled({400, 300}, Qt::red), QStringLiteral("a"), english);
    PinnedOverlayPanel* panel = onlyPanel();
    PinnedOverlayView* view = viewOf(panel);
    const QRect start = panel->geometry();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QPointF press(200, 150);  // the middle: neither the strip nor the image border
    // Taken once, before the panel moves. Every later position is an offset from this fixed screen
    // point.
    const QPointF global = view->mapToGlobal(press);
    const auto send = [&](QEvent::Type type, QPointF globalPos, Qt::MouseButtons buttons) {
        // The view moves under the pointer during a drag, so the local position is worked out
        // again from the global one for each event.
        QMouseEvent e(type, view->mapFromGlobal(globalPos), globalPos, Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(view, &e);
    };
    send(QEvent::MouseButtonPress, global, Qt::LeftButton);
    send(QEvent::MouseMove, global + QPointF(30, 20), Qt::LeftButton);
    EXPECT_EQ(panel->geometry().topLeft(), start.topLeft() + QPoint(30, 20));
    send(QEvent::MouseMove, global + QPointF(-10000, 0), Qt::LeftButton);
    // However far the pointer goes, the panel stops with its right edge 80 pixels inside the
    // screen area, leaving a part that can still be grabbed.
    EXPECT_EQ(panel->geometry().left(), area.left() - start.width() + 80);
    // Ends the drag, so the press in the strip below starts from a clean state.
    send(QEvent::MouseButtonRelease, global + QPointF(-10000, 0), Qt::NoButton);
    // A press in the control strip is not a drag.
    const QRect rest = panel->geometry();
    send(QEvent::MouseButtonPress, view->mapToGlobal(QPointF(200, 20)), Qt::LeftButton);
    send(QEvent::MouseMove, view->mapToGlobal(QPointF(260, 20)), Qt::LeftButton);
    EXPECT_EQ(panel->geometry(), rest);
}

TEST_F(PinnedOverlayControllerTest, ResizeKeepsTheImageRatioAndMovesStayReachable)
{
    controller->showPinnedImage(filled({2880, 1800}, Qt::red), QStringLiteral("a"), english);
    PinnedOverlayPanel* panel = onlyPanel();
    ASSERT_EQ(panel->size(), QSize(749, 475));
    // The ratio holds for the image, inside the panel's band of 9 points on each side.
    const auto imageRatio = [&] { return double(panel->width() - 18) / (panel->height() - 18); };
    panel->resize(900, 475);  // a window manager that ignores the aspect hint
    EXPECT_EQ(panel->width(), 900);
    // The new width is kept and the height follows: (900 - 18) / 1.6 = 551.25, plus 18 is 569.25.
    // The tolerance covers rounding to whole pixels.
    EXPECT_NEAR(panel->height(), 569.25, 1);
    // Both minimums and the ratio have to hold at once. A height of 80 would give a width of 62 x
    // 1.6 + 18 = 117.2, too narrow, so the width of 120 decides and the height comes to about 82.
    panel->resize(100, 60);  // below the minimum
    EXPECT_GE(panel->width(), 120);
    EXPECT_GE(panel->height(), 80);
    EXPECT_NEAR(imageRatio(), 1.6, 0.02);

    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // A move made in code is held to the same 80-pixel rule as a drag.
    panel->move(area.left() - 5000, area.top() + 10);
    EXPECT_EQ(panel->x(), area.left() - panel->width() + 80);
}
