/*
 * Exercises the overlay controller against a fake screen capture provider and a fake hotkey
 * registrar, from selectColor to the answer or error of its task. A pick takes a snapshot, opens
 * its windows, and waits for a click, a key in the view or Escape through the registrar. The
 * windows leave the controller's list at once, while the answer waits for their fade, so tests
 * wait for windows before sending input and for done() before reading a result. Tests about timing
 * replace the snapshot step with a function of their own.
 */
#include "app/color/ColorPickerOverlayController.h"

#include "app/capture/ResumeOnce.h"
#include "app/color/ColorPickerOverlayError.h"
#include "core/color/ColorValues.h"
#include "core/shortcuts/KeyCode.h"
#include "platform/fake/FakeGlobalHotkeyRegistrar.h"
#include "platform/fake/FakeScreenCaptureProvider.h"

#include <QApplication>
#include <QColorSpace>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>

#include <map>

#include <gtest/gtest.h>

#include "tests/support/BackgroundTask.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/Eventually.h"

namespace tavrinox {
namespace {

// Turns a gate into the task type that the controller's snapshot function returns. The gate is
// taken by value, so the coroutine frame keeps its own copy while suspended; copies share one
// state, which lets a test resume its own copy and wake this one.
QCoro::Task<ColorPickerOverlayController::SnapshotMap> awaitGate(ResumeOnce<ColorPickerOverlayController::SnapshotMap> gate)
{
    auto map = co_await gate;
    co_return map;
}

class ColorPickerOverlayControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QScreen* screen = QGuiApplication::primaryScreen();
        ASSERT_NE(screen, nullptr);
        const QRect g = screen->geometry();
        provider->capabilitiesValue.imageInRect = true;
        provider->screenList = {WindowSystemScreen{5, Rect(0, 0, g.width(), g.height()), 1}};
        provider->screenDisplayIDs.insert(screen->name(), 5);
        provider->desktop = QImage(g.size(), QImage::Format_RGB32);
        provider->desktop.fill(QColor(10, 20, 30));
        // A red square at (100, 100) - (110, 110).
        for (int y = 100; y < 110; ++y) {
            for (int x = 100; x < 110; ++x) {
                provider->desktop.setPixel(x, y, qRgb(255, 0, 0));
            }
        }
        provider->desktopFrame = Rect(0, 0, g.width(), g.height());
    }

    ColorPickerOverlayView* view(const ColorPickerOverlayController& c) const
    {
        return c.windows().isEmpty() ? nullptr : c.windows().first()->contentView();
    }

    void click(ColorPickerOverlayView* v, QPointF at)
    {
        QMouseEvent press(QEvent::MouseButtonPress, at, v->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(v, &press);
    }
    void pressKey(ColorPickerOverlayView* v, int key, Qt::KeyboardModifiers modifiers = {})
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(v, &event);
    }

    void tapAlt(ColorPickerOverlayView* v)
    {
        // For the Alt key itself QKeyEvent::modifiers() flips the Alt bit, so a press built
        // without modifiers reads as Alt held.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Alt, Qt::NoModifier);
        QCoreApplication::sendEvent(v, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
        QCoreApplication::sendEvent(v, &release);
        // Offscreen, the application's idea of the held modifiers follows key presses only; a
        // plain press leaves it at rest for the next pick.
        QKeyEvent rest(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier);
        QCoreApplication::sendEvent(v, &rest);
    }

    // True only for a task that ended with the cancelled error. The stored exception has to be
    // rethrown to learn its type; no error, another exception type and other overlay errors give
    // false.
    template <typename T>
    static bool cancelled(const test::BackgroundTask<T>& task)
    {
        try {
            if (task.error()) {
                std::rethrow_exception(task.error());
            }
        } catch (const ColorPickerOverlayError& e) {
            return e == ColorPickerOverlayError::cancelled();
        } catch (...) {
        }
        return false;
    }

    // Provider and registrar are declared before the controller, which is built from them. Members
    // are destroyed in reverse order, so both outlive it.
    std::shared_ptr<FakeScreenCaptureProvider> provider = std::make_shared<FakeScreenCaptureProvider>();
    FakeGlobalHotkeyRegistrar registrar;
    ColorPickerOverlayController controller{provider, registrar};
    const AppStrings strings{AppLanguage::english};
};

TEST_F(ColorPickerOverlayControllerTest, ClickAnswersOnceAfterThePanelsClose)
{
    test::BackgroundTask<ColorSample> pick(controller.selectColor(ColorEncoding::sRGB, strings));
    ASSERT_TRUE(test::waitUntil([&] { return !controller.windows().isEmpty(); }));
    ColorPickerOverlayView* v = view(controller);
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(controller.escapeKeyMonitor().isStarted());
    // Never a cursor in the photograph.
    for (const auto& call : provider->captureCalls()) {
        EXPECT_FALSE(call.showsCursor);
    }

    // The view receives more events after this click, so closing the panels must leave it alive
    // until control returns to the event loop.
    click(v, QPointF(105, 105));
    // A second click, Return and Escape after the first answer change nothing.
    click(v, QPointF(5, 5));
    pressKey(v, Qt::Key_Return);
    registrar.press(KeyCode::escape, 0);
    // Checked without waiting: the windows leave the list and the Escape monitor stops during the
    // input itself, before the task is awaited.
    EXPECT_TRUE(controller.windows().isEmpty());
    EXPECT_FALSE(controller.escapeKeyMonitor().isStarted());
    ASSERT_TRUE(test::waitUntil([&] { return pick.done(); }));
    ASSERT_TRUE(pick.value()) << "no sample";
    EXPECT_EQ(pick.value()->color.hexString(), "#FF0000");
    EXPECT_EQ(pick.value()->nearestName, "Red");
    EXPECT_FALSE(controller.activeSessionID());
}

TEST_F(ColorPickerOverlayControllerTest, EscapeCancelsAndEncodingSwitchIsKept)
{
    test::BackgroundTask<ColorSample> pick(controller.selectColor(ColorEncoding::displayP3, strings));
    ASSERT_TRUE(test::waitUntil([&] { return !controller.windows().isEmpty(); }));
    ColorPickerOverlayView* v = view(controller);
    EXPECT_EQ(v->encoding(), ColorEncoding::displayP3);
    // Display P3 is last in the cycle, so one step wraps round to native.
    tapAlt(v);
    EXPECT_EQ(controller.encoding(), ColorEncoding::native);
    EXPECT_EQ(v->encoding(), ColorEncoding::native);

    registrar.press(KeyCode::escape, 0);
    ASSERT_TRUE(test::waitUntil([&] { return pick.done(); }));
    EXPECT_TRUE(cancelled(pick));
    EXPECT_TRUE(controller.windows().isEmpty());
}

TEST_F(ColorPickerOverlayControllerTest, ConfirmedSampleCarriesTheSwitchedEncoding)
{
    test::BackgroundTask<ColorSample> pick(controller.selectColor(ColorEncoding::sRGB, strings));
    ASSERT_TRUE(test::waitUntil([&] { return !controller.windows().isEmpty(); }));
    ColorPickerOverlayView* v = view(controller);
    v->movePointer(QPointF(101, 101));
    tapAlt(v);
    EXPECT_EQ(v->encoding(), ColorEncoding::adobeRGB1998);
    pressKey(v, Qt::Key_Space);
    // A second Space, as from a held key, must not disturb the answer already given.
    pressKey(v, Qt::Key_Space);
    ASSERT_TRUE(test::waitUntil([&] { return pick.done(); }));
    ASSERT_TRUE(pick.value());
    EXPECT_EQ(pick.value()->encoding, ColorEncoding::adobeRGB1998);
}

// The frozen screen carries sRGB: Native, RGB and sRGB read the same values, Adobe RGB and P3
// convert from it, and Alt still steps through every encoding.
TEST_F(ColorPickerOverlayControllerTest, SnapshotIsSRGBAndAltStepsThroughEveryEncoding)
{
    test::BackgroundTask<ColorSample> pick(controller.selectColor(ColorEncoding::native, strings));
    ASSERT_TRUE(test::waitUntil([&] { return !controller.windows().isEmpty(); }));
    ColorPickerOverlayView* v = view(controller);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->snapshot().colorSpace(), QColorSpace(QColorSpace::SRgb));
    v->movePointer(QPointF(5, 5));  // the desktop's (10, 20, 30)
    std::map<ColorEncoding, QString> hexes;
    // The order must be that of the Alt cycle, starting from the encoding passed to selectColor,
    // since each pass checks the encoding before tapping Alt. The fifth tap brings it back to
    // native.
    for (ColorEncoding encoding : {ColorEncoding::native, ColorEncoding::genericRGB, ColorEncoding::sRGB,
                                   ColorEncoding::adobeRGB1998, ColorEncoding::displayP3}) {
        SCOPED_TRACE(colorSpaceLabel(encoding).toStdString());
        EXPECT_EQ(v->encoding(), encoding);
        ASSERT_TRUE(v->currentSample());
        hexes[encoding] = v->currentSample()->color.hexString();
        tapAlt(v);
    }
    EXPECT_EQ(v->encoding(), ColorEncoding::native);
    EXPECT_EQ(hexes.at(ColorEncoding::native), "#0A141E");
    EXPECT_EQ(hexes.at(ColorEncoding::genericRGB), "#0A141E");
    EXPECT_EQ(hexes.at(ColorEncoding::sRGB), "#0A141E");
    EXPECT_NE(hexes.at(ColorEncoding::adobeRGB1998), "#0A141E");
    EXPECT_NE(hexes.at(ColorEncoding::displayP3), "#0A141E");
    EXPECT_NE(hexes.at(ColorEncoding::adobeRGB1998), hexes.at(ColorEncoding::displayP3));
    registrar.press(KeyCode::escape, 0);
    ASSERT_TRUE(test::waitUntil([&] { return pick.done(); }));
}

TEST_F(ColorPickerOverlayControllerTest, CancelDuringTheSnapshotShowsNoPanel)
{
    // Holds the snapshot step open until the test resumes the gate, so the cancel falls between
    // the start of the pick and its panels.
    const ResumeOnce<ColorPickerOverlayController::SnapshotMap> gate;
    ColorPickerOverlayController gated(provider, registrar, [gate] { return awaitGate(gate); });
    test::BackgroundTask<ColorSample> pick(gated.selectColor(ColorEncoding::sRGB, strings));
    EXPECT_TRUE(gated.activeSessionID());
    gated.cancelActiveSession();
    // Cancelling does not end the task at once: it is suspended on the gate and reports the
    // cancellation after the snapshot arrives, here as an empty map.
    EXPECT_FALSE(pick.done());
    gate.resume({});
    ASSERT_TRUE(test::waitUntil([&] { return pick.done(); }));
    EXPECT_TRUE(cancelled(pick));
    EXPECT_TRUE(gated.windows().isEmpty());
    EXPECT_FALSE(gated.escapeKeyMonitor().isStarted());
}

TEST_F(ColorPickerOverlayControllerTest, NewerPickCancelsTheOpenOne)
{
    test::BackgroundTask<ColorSample> first(controller.selectColor(ColorEncoding::sRGB, strings));
    ASSERT_TRUE(test::waitUntil([&] { return !controller.windows().isEmpty(); }));
    test::BackgroundTask<ColorSample> second(controller.selectColor(ColorEncoding::sRGB, strings));
    ASSERT_TRUE(test::waitUntil([&] { return first.done(); }));
    EXPECT_TRUE(cancelled(first));
    ASSERT_TRUE(test::waitUntil([&] { return !controller.windows().isEmpty(); }));
    click(view(controller), QPointF(3, 3));
    ASSERT_TRUE(test::waitUntil([&] { return second.done(); }));
    ASSERT_TRUE(second.value());
    EXPECT_EQ(second.value()->color.hexString(), "#0A141E");
}

TEST_F(ColorPickerOverlayControllerTest, APickStartedWhileTheLastOneFadesDoesNotPhotographIt)
{
    // Stays at -1 if the snapshot function never runs, so a 0 later comes from a real count.
    // Declared before the picker, whose function keeps a reference to it.
    int panelsOnScreenAtSnapshot = -1;
    ColorPickerOverlayController picker(provider, registrar, [&] {
        panelsOnScreenAtSnapshot = 0;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            // topLevelWidgets() also lists hidden windows, which would not appear in a photograph,
            // so only visible overlay windows count.
            if (qobject_cast<ColorPickerOverlayWindow*>(window) && window->isVisible()) {
                ++panelsOnScreenAtSnapshot;
            }
        }
        // Resumed before anything awaits it, so the gate has to keep the value for the later
        // co_await in awaitGate.
        const ResumeOnce<ColorPickerOverlayController::SnapshotMap> ready;
        ready.resume({{5, provider->desktop}});
        return awaitGate(ready);
    });
    test::BackgroundTask<ColorSample> first(picker.selectColor(ColorEncoding::sRGB, strings));
    ASSERT_TRUE(test::waitUntil([&] { return !picker.windows().isEmpty(); }));
    EXPECT_EQ(panelsOnScreenAtSnapshot, 0);
    click(view(picker), QPointF(105, 105));
    ASSERT_FALSE(first.done()) << "the answer should wait for the fade";

    // The first pick has been clicked but its windows are still fading, so the second must not
    // take its snapshot until they are gone. The first keeps its red sample instead of turning
    // into a cancellation.
    test::BackgroundTask<ColorSample> second(picker.selectColor(ColorEncoding::sRGB, strings));
    ASSERT_TRUE(test::waitUntil([&] { return !picker.windows().isEmpty(); }));
    EXPECT_EQ(panelsOnScreenAtSnapshot, 0);
    ASSERT_TRUE(test::waitUntil([&] { return first.done(); }));
    ASSERT_TRUE(first.value());
    EXPECT_EQ(first.value()->color.hexString(), "#FF0000");
    picker.cancelActiveSession();
    ASSERT_TRUE(test::waitUntil([&] { return second.done(); }));
    EXPECT_TRUE(cancelled(second));
}

TEST_F(ColorPickerOverlayControllerTest, ScreenWithoutPhotographEndsWithEmptyImage)
{
    // A failed capture still opens the panel. Confirming there ends the pick with an overlay error
    // that differs from cancelled, so a failure can be told from the user's own choice.
    provider->captureError = QStringLiteral("refused");
    test::BackgroundTask<ColorSample> pick(controller.selectColor(ColorEncoding::sRGB, strings));
    ASSERT_TRUE(test::waitUntil([&] { return !controller.windows().isEmpty(); }));
    pressKey(view(controller), Qt::Key_Return);
    ASSERT_TRUE(test::waitUntil([&] { return pick.done(); }));
    EXPECT_TRUE(pick.failedWith<ColorPickerOverlayError>());
    EXPECT_FALSE(cancelled(pick));
}

TEST_F(ColorPickerOverlayControllerTest, CancelWhenIdleIsHarmless)
{
    // No pick has been started on this controller, so there is no session to end and no task to
    // answer.
    controller.cancelActiveSession();
    EXPECT_TRUE(controller.windows().isEmpty());
    EXPECT_FALSE(controller.activeSessionID());
}

} // namespace
} // namespace tavrinox
