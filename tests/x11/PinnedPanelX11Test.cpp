// Pinned panels in a real X session with a window manager: the floating state the window manager
// sees, and our own captures leaving the panels out while the setting says so.
#include "app/capture/CaptureExclusionRegistry.h"
#include "app/capture/FrozenScreenCaptureService.h"
#include "app/capture/ScreenCaptureKitService.h"
#include "app/foundation/design/AccessibilityPreferences.h"
#include "app/output/pinned/PinnedOverlayController.h"
#include "app/output/pinned/PinnedOverlayHostingView.h"
#include "app/output/pinned/PinnedOverlayPanel.h"
#include "app/output/pinned/PinnedOverlayView.h"
#include "platform/linux/X11FloatingWindowHints.h"
#include "platform/linux/X11ScreenCaptureProvider.h"
#include "platform/linux/XcbReply.h"
#include "tests/support/AwaitTask.h"
#include "tests/support/TempDir.h"
#include "tests/x11/X11CaptureSupport.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>


namespace tavrinox {
namespace {

QString xprop(quintptr window, const QString& property)
{
    QProcess p;
    p.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window), property});
    p.waitForFinished(5000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Polls until the condition holds or five seconds pass, handling events meanwhile.
bool waitUntil(const std::function<bool()>& condition)
{
    QDeadlineTimer deadline(5000);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

class PinnedPanelX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
        AccessibilityPreferences::setReduceMotionOverride(true);
    }
    void TearDown() override
    {
        controller.reset();
        AccessibilityPreferences::setReduceMotionOverride(std::nullopt);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    PinnedOverlayController::Dependencies dependencies()
    {
        PinnedOverlayController::Dependencies d;
        d.excludesPanelsFromCaptures = [this] { return excludeSetting; };
        d.chooseImageFile = [](QWidget*, const QString&) { return std::optional<QString>(); };
        d.presentAlert = [](QWidget*, const QString&) {};
        d.captureExclusions = registry;
        d.windowHints = std::make_shared<X11FloatingWindowHints>();
        return d;
    }

    bool excludeSetting = true;
    std::shared_ptr<CaptureExclusionRegistry> registry = std::make_shared<CaptureExclusionRegistry>();
    std::unique_ptr<PinnedOverlayController> controller = std::make_unique<PinnedOverlayController>(dependencies());
};

QImage solid(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

TEST_F(PinnedPanelX11, PanelIsAboveOthersOnEveryDesktopWithItsAspectHint)
{
    controller->showPinnedImage(solid({1600, 900}, Qt::magenta), QStringLiteral("Recent capture"),
                                AppStrings{AppLanguage::english});
    PinnedOverlayPanel* panel = controller->windows().first();
    const quintptr id = panel->winId();
    // Above others, and on every desktop: the window manager answers with _NET_WM_DESKTOP
    // 0xFFFFFFFF (openbox has no STICKY state and drops it from the list; switching desktops here
    // would leave openbox's desktop popup over the screen for the next tests).
    EXPECT_TRUE(waitUntil([&] {
        return xprop(id, QStringLiteral("_NET_WM_STATE")).contains(QStringLiteral("_NET_WM_STATE_ABOVE"));
    })) << xprop(id, QStringLiteral("_NET_WM_STATE")).toStdString();
    EXPECT_TRUE(waitUntil([&] {
        return xprop(id, QStringLiteral("_NET_WM_DESKTOP")).contains(QStringLiteral("4294967295"));
    })) << xprop(id, QStringLiteral("_NET_WM_DESKTOP")).toStdString();
    EXPECT_TRUE(waitUntil([&] {
        return xprop(id, QStringLiteral("WM_NORMAL_HINTS")).contains(QStringLiteral("aspect ratio: 1600/900"));
    })) << xprop(id, QStringLiteral("WM_NORMAL_HINTS")).toStdString();

    // Moving the panel (which makes the toolkit rewrite its size hints) keeps the aspect hint.
    panel->move(panel->pos() + QPoint(40, 30));
    EXPECT_TRUE(waitUntil([&] {
        return xprop(id, QStringLiteral("WM_NORMAL_HINTS")).contains(QStringLiteral("aspect ratio: 1600/900"));
    }));
}

// Columns and rows of distinct colours: a panel that resamples or shifts its image shows other ones.
QImage gradient(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            image.setPixel(x, y, qRgb((x * 5) % 256, (y * 7) % 256, (x + y) % 256));
        }
    }
    return image;
}

TEST_F(PinnedPanelX11, AWideCaptureOpensWhereAndAsLargeAsItWasTaken)
{
    // The window manager keeps the aspect ratio of the image, not of the panel with its band.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect place(screen.topLeft() + QPoint(200, 240), QSize(600, 150));
    const QImage image = gradient(place.size());
    controller->showPinnedImage(image, QStringLiteral("wide"), AppStrings{AppLanguage::english}, place);
    PinnedOverlayPanel* panel = controller->windows().first();

    // Clear of the controls at the panel's top-left corner, which show while the pointer is over it.
    const QRect compared(place.left() + 340, place.top() + 10, place.width() - 350, place.height() - 20);
    const QImage expected = image.copy(compared.translated(-place.topLeft()));
    EXPECT_TRUE(waitUntil([&] { return test::differingPixels(test::readRootPixels().copy(compared), expected) == 0; }))
        << "panel " << panel->geometry().width() << "x" << panel->geometry().height() << " for a 600x150 image";
    EXPECT_EQ(panel->geometry().width(), place.width() + 18);
    EXPECT_EQ(panel->geometry().height(), place.height() + 18);
}

TEST_F(PinnedPanelX11, OurCaptureShowsWhatIsBeneathAPanelWhileExcluded)
{
    // A window of our own under the centre of the screen, where the panel will appear.
    test::PatternWindow beneath(QColor(30, 160, 90), false);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_TRUE(test::showAt(beneath, QRect(screen.center() - QPoint(300, 250), QSize(600, 500))));

    const QRect area(screen.center() - QPoint(120, 90), QSize(240, 180));
    // The screen has settled when two reads agree.
    QImage before;
    ASSERT_TRUE(waitUntil([&] {
        const QImage previous = before;
        before = test::readRootPixels().copy(area);
        return !before.isNull() && test::differingPixels(before, previous) == 0;
    }));

    controller->showPinnedImage(solid({400, 300}, QColor(255, 0, 255)), QStringLiteral("pinned"),
                                AppStrings{AppLanguage::english});
    PinnedOverlayPanel* panel = controller->windows().first();
    ASSERT_TRUE(panel->geometry().contains(area)) << "the panel covers the compared area";
    ASSERT_TRUE(waitUntil([&] { return test::differingPixels(test::readRootPixels().copy(area), before) > 0; }))
        << "the panel should be on screen";

    auto provider = std::make_shared<X11ScreenCaptureProvider>();
    const FrozenScreenCaptureService frozen(ScreenCaptureKitService(provider), [] { return false; }, registry);
    const auto freezeArea = [&] {
        const FrozenScreenCapture capture = test::awaitTask(frozen.freezeDesktop());
        return capture.snapshots.isEmpty() ? QImage() : capture.snapshots[0].image.copy(area);
    };

    EXPECT_EQ(test::differingPixels(freezeArea(), before), 0);
    // Back on screen after the capture.
    EXPECT_TRUE(waitUntil([&] { return test::differingPixels(test::readRootPixels().copy(area), before) > 0; }));

    controller->setCaptureExclusion(false);
    const QImage included = freezeArea();
    EXPECT_EQ(test::differingPixels(included, solid(area.size(), QColor(255, 0, 255))), 0);
}

// The client windows bottom to top, as the window manager stacks them.
QList<quintptr> stackingOrder()
{
    QList<quintptr> order;
    QProcess p;
    p.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    p.waitForFinished(5000);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const qsizetype hash = out.indexOf(QLatin1Char('#'));
    if (hash < 0) {
        return order;
    }
    for (const QString& id : out.mid(hash + 1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        order.append(id.trimmed().toULongLong(nullptr, 16));
    }
    return order;
}

TEST_F(PinnedPanelX11, ThePanelsFileChooserOpensAboveThePanelInTheSaveFolder)
{
    test::TempDir folder;
    PinnedOverlayController::Dependencies d = dependencies();
    d.chooseImageFile = {};  // the real dialog
    d.chooserFolder = [&folder] { return folder.path(); };
    controller = std::make_unique<PinnedOverlayController>(std::move(d));
    controller->showPinnedImage(solid({800, 600}, Qt::magenta), QStringLiteral("pinned"), AppStrings{AppLanguage::english});
    PinnedOverlayPanel* panel = controller->windows().first();
    ASSERT_TRUE(waitUntil([&] { return stackingOrder().contains(panel->winId()); }));

    // The dialog runs its own loop: look at it from a timer, then cancel it.
    bool above = false;
    QString directory;
    QTimer probe;
    probe.setInterval(20);
    QDeadlineTimer deadline(5000);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        QFileDialog* dialog = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* d = qobject_cast<QFileDialog*>(window); d && d->isVisible()) {
                dialog = d;
            }
        }
        if (!dialog) {
            return;
        }
        const QList<quintptr> order = stackingOrder();
        const qsizetype dialogAt = order.indexOf(dialog->winId());
        if (dialogAt < 0 && !deadline.hasExpired()) {
            return;  // not managed yet
        }
        above = dialogAt > order.indexOf(panel->winId());
        directory = dialog->directory().absolutePath();
        probe.stop();
        dialog->reject();
    });
    probe.start();
    QSignalSpy finished(controller.get(), &PinnedOverlayController::fileFlowFinished);
    PinnedOverlayView* view = static_cast<PinnedOverlayHostingView*>(panel->content())->rootView();
    view->replaceButton()->click();
    ASSERT_TRUE(!finished.isEmpty() || finished.wait(5000));
    EXPECT_TRUE(above) << "the panel covers its own file chooser";
    EXPECT_EQ(directory, folder.path());
}

// See-through windows count as composited exactly while someone owns the screen's compositing
// manager selection; the test session runs none until the test takes the selection itself.
TEST(FloatingWindowHintsX11, TranslucencyIsCompositedWhileTheScreensCompositorSelectionIsOwned)
{
    const X11FloatingWindowHints hints;
    EXPECT_FALSE(hints.translucencyComposited());

    int screenNumber = 0;
    const XcbConnection manager(xcb_connect(nullptr, &screenNumber));
    ASSERT_FALSE(xcb_connection_has_error(manager.get()));
    xcb_connection_t* c = manager.get();
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber; ++i) {
        xcb_screen_next(&screens);
    }
    const xcb_window_t owner = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, owner, screens.data->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screenNumber);
    const XcbReply<xcb_intern_atom_reply_t> selection(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, std::uint16_t(name.size()), name.constData()), nullptr));
    ASSERT_TRUE(selection);
    xcb_set_selection_owner(c, owner, selection->atom, XCB_CURRENT_TIME);
    const XcbReply<xcb_get_input_focus_reply_t> sync(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    EXPECT_TRUE(hints.translucencyComposited());

    xcb_destroy_window(c, owner);
    const XcbReply<xcb_get_input_focus_reply_t> gone(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    EXPECT_FALSE(hints.translucencyComposited());
}

} // namespace
} // namespace tavrinox
