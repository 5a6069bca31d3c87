// The colour picker end to end on three monitors (primary at root +1920+1080, one above it at
// +1920+0, one to its left at +0+1080): the pick-colour action, the pointer moved by xdotool
// onto a window of known colours, a click or Return, and the hex text read back by xclip.

#include "app/color/ColorPickerOverlayController.h"
#include "app/foundation/state/AppState.h"
#include "platform/linux/QtPasteboard.h"
#include "platform/linux/X11GlobalHotkeyRegistrar.h"
#include "platform/linux/X11ScreenCaptureProvider.h"
#include "tests/support/FakeAppServices.h"
#include "tests/support/TempDir.h"
#include "tests/support/Eventually.h"
#include "tests/x11/SelectionOverlayX11Support.h"
#include "tests/x11/X11CaptureSupport.h"

#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace tavrinox {
namespace {

// Drives the colour picker with real pointer and key events and follows a picked colour to the
// recent samples, the stored colour state and the clipboard. The fixture builds an AppState from
// fake services, with the screen capture, hotkeys and pasteboard replaced by real X11 or Qt ones.
// A pick has to go in order: open the picker, wait for panelsShown, move the pointer, wait for
// loupeAt, then confirm. Input sent before either wait is over could reach a panel that is not
// ready or confirm a colour from another place.
class MultiMonitorColorPickerX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::screens().size(), 3) << "needs the three-monitor session";
        // Skipping leaves SetUp before state is created, which is why TearDown tests it for null.
        if (QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty()) {
            GTEST_SKIP() << "xclip is not installed";
        }
        // Top-left quarter green, top-right its darker form, bottom-left lighter.
        ASSERT_TRUE(test::showAt(onAbove, QRect(2200, 200, 400, 400)));
        ASSERT_TRUE(test::showAt(onLeft, QRect(300, 1300, 400, 400)));
        AppServices services = fakes.take();
        // These three replace their fakes before AppState takes over the services; the rest stay
        // as FakeAppServices made them.
        services.screenCaptureProvider = std::make_shared<X11ScreenCaptureProvider>();
        services.hotkeyRegistrar = std::make_unique<X11GlobalHotkeyRegistrar>();
        services.pasteboard = std::make_unique<QtPasteboard>();
        state = std::make_unique<AppState>(std::move(services));
    }
    void TearDown() override
    {
        if (state) {
            // A test that stops at a fatal assertion may leave its session open, with panels over
            // all monitors in the way of the next test.
            state->colorPickerOverlayController().cancelActiveSession();
        }
    }

    bool panelsShown()
    {
        ColorPickerOverlayController& picker = state->colorPickerOverlayController();
        return test::waitUntil([&] {
            if (picker.windows().size() != 3) {
                return false;
            }
            for (ColorPickerOverlayWindow* w : picker.windows()) {
                // The order matters: a window has no handle until its native window exists, so the
                // handle is tested before it is asked about exposure.
                if (!w->isVisible() || !w->windowHandle() || !w->windowHandle()->isExposed()) {
                    return false;
                }
            }
            return true;
        });
    }

    // The view whose loupe follows the pointer at a root position.
    bool loupeAt(QPoint root)
    {
        return test::waitUntil([&] {
            for (ColorPickerOverlayWindow* w : state->colorPickerOverlayController().windows()) {
                ColorPickerOverlayView* v = w->contentView();
                // The view keeps the pointer in its own coordinates, so it is mapped back to
                // global ones before the comparison. A sample is required as well, since
                // confirming needs a colour under the pointer.
                if (v && v->mouseLocation() && v->mapToGlobal(v->mouseLocation()->toPoint()) == root
                    && v->currentSample()) {
                    return true;
                }
            }
            return false;
        });
    }

    test::TempDir dir;
    // Uses dir's path, so dir has to be declared first. state comes after both and is therefore
    // destroyed before them.
    test::FakeAppServices fakes{dir.path()};
    std::unique_ptr<AppState> state;
    test::PatternWindow onAbove{QColor(30, 200, 30)};
    test::PatternWindow onLeft{QColor(30, 30, 220)};
};

TEST_F(MultiMonitorColorPickerX11, PickedColoursOfEveryMonitorReachTheClipboard)
{
    const struct {
        const char* name;
        QPoint root;
        const char* confirm;  // xdotool words
        QColor expected;
    } cases[] = {
        {"above, click", {2250, 250}, "click 1", QColor(30, 200, 30)},
        {"left, Return", {420, 1620}, "key Return", QColor(30, 30, 220).lighter(130)},
        {"primary, Space", {1950, 1110}, "key space", QColor()},
    };
    // Taken before the first picker opens, so no panel or loupe is in the reference picture.
    const QImage root = test::readRootPixels();
    for (const auto& c : cases) {
        // Root (2250, 250) is 50, 50 inside the window above, its plain green quarter. Root (420,
        // 1620) is 120, 320 inside the left one, its lighter quarter. The primary has no pattern
        // window, so its invalid colour means: take what the screen shows there.
        const QColor expected = c.expected.isValid() ? c.expected : QColor(root.pixel(c.root));
        const QString hex = RGBColor::make(expected.redF(), expected.greenF(), expected.blueF()).hexString();
        state->performCaptureAction(CaptureAction::colorPicker);
        ASSERT_TRUE(panelsShown()) << c.name;
        ASSERT_TRUE(test::xdotool(QStringLiteral("mousemove %1 %2").arg(c.root.x()).arg(c.root.y()))) << c.name;
        // The confirming click or key carries no position of its own, so the loupe must have
        // arrived first.
        ASSERT_TRUE(loupeAt(c.root)) << c.name;
        // To look at the picker as a user sees it: TAVRINOX_PICKER_SCREENSHOT=folder.
        if (const QString folder = qEnvironmentVariable("TAVRINOX_PICKER_SCREENSHOT"); !folder.isEmpty()) {
            // The pointer difference is the case's index, so the files are numbered 0 to 2.
            QProcess::execute(QStringLiteral("import"),
                              {"-window", "root", folder + QStringLiteral("/picker-%1.png").arg(&c - cases)});
        }
        ASSERT_TRUE(test::xdotool(QString::fromLatin1(c.confirm))) << c.name;
        // The sample arrives some time after the key or click. The list is empty before the first
        // pick, and first() may not be called on an empty list.
        ASSERT_TRUE(test::waitUntil([&] {
            return !state->recentColorSamples().isEmpty()
                   && state->recentColorSamples().first().color.hexString() == hex;
        })) << c.name << " expected " << hex.toStdString();
        // xclip is a separate X client, so this shows that other programs can read the text too.
        EXPECT_EQ(test::readClipboardWithXclip(QStringLiteral("UTF8_STRING")), hex.toLatin1()) << c.name;
        EXPECT_EQ(state->appSettingsStore().loadColorState()->selectedSample->color.hexString(), hex) << c.name;
        EXPECT_TRUE(state->colorPickerOverlayController().windows().isEmpty()) << c.name;
    }
    // One entry for each case: a pick neither replaces the earlier ones nor is recorded twice.
    EXPECT_EQ(state->recentColorSamples().size(), 3);
}

TEST_F(MultiMonitorColorPickerX11, EscapeCancelsAndAltSwitchesEveryMonitor)
{
    state->requestColorPicker();
    ASSERT_TRUE(panelsShown());
    ASSERT_TRUE(test::xdotool(QStringLiteral("mousemove 2250 250")));
    ASSERT_TRUE(loupeAt(QPoint(2250, 250)));
    ASSERT_TRUE(test::xdotool(QStringLiteral("key alt")));
    ColorPickerOverlayController& picker = state->colorPickerOverlayController();
    // Only the controller is waited for. The views are then checked without a wait, so they must
    // have switched by the time it reports the new encoding, including those without the pointer.
    ASSERT_TRUE(test::waitUntil([&] { return picker.encoding() == ColorEncoding::adobeRGB1998; }));
    for (ColorPickerOverlayWindow* w : picker.windows()) {
        EXPECT_EQ(w->contentView()->encoding(), ColorEncoding::adobeRGB1998);
    }
    ASSERT_TRUE(test::xdotool(QStringLiteral("key Escape")));
    // The ready status marks the end of the session, so the windows and samples are checked only
    // after it.
    ASSERT_TRUE(test::waitUntil([&] { return state->lastStatus() == state->strings().text(AppStringKey::ready); }));
    EXPECT_TRUE(picker.windows().isEmpty());
    EXPECT_TRUE(state->recentColorSamples().isEmpty());
}

} // namespace
} // namespace tavrinox
