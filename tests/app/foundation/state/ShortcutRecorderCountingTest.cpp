// Several shortcut recorders reporting to one AppState: global hot keys come back only when the
// last recorder has ended, however it ended.

#include "app/foundation/shortcuts/ShortcutRecorderView.h"
#include "tests/app/foundation/state/AppStateHarness.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace tavrinox;
using test::AppStateHarness;

namespace {

// Both recorders report to the same AppState through recordingChanged. The window is declared
// after the harness and so is destroyed before it: a recorder that reports its end while being
// destroyed still finds the state alive.
struct TwoRecorders : ::testing::Test {
    AppStateHarness h;
    AppState* state = nullptr;
    QWidget window;
    // Without a parent until SetUp() puts them into the window's layout; from then on the window
    // deletes them.
    ShortcutRecorderView* a = new ShortcutRecorderView();
    ShortcutRecorderView* b = new ShortcutRecorderView();

    void SetUp() override
    {
        state = &h.build();
        state->bootstrap();
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(a);
        layout->addWidget(b);
        for (ShortcutRecorderView* recorder : {a, b}) {
            QObject::connect(recorder, &ShortcutRecorderView::recordingChanged,
                             [this](bool recording) { state->setShortcutRecording(recording); });
        }
        window.show();
        QApplication::setActiveWindow(&window);
        // A widget gets the keyboard focus only in an active window, and start() waits for that
        // focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void start(ShortcutRecorderView* recorder)
    {
        QTest::mouseClick(recorder->button(), Qt::LeftButton);
        // Recording depends on the focus, so the helper waits up to a second for it. A failed
        // ASSERT here leaves this helper, not the calling test.
        ASSERT_TRUE(QTest::qWaitFor([&] { return recorder->keyCapture()->hasFocus(); }, 1000));
    }
    // Asks both sides: what AppState believes and the four keys the fake registrar really holds.
    bool registered() const { return state->areHotkeysRegistered() && h.fakes.hotkeys->acquired().size() == 4; }
};

} // namespace

TEST_F(TwoRecorders, StartingBWhileARecordsKeepsHotKeysOffUntilBEnds)
{
    ASSERT_TRUE(registered());
    start(a);
    EXPECT_FALSE(registered());
    start(b);  // A loses the focus and ends; B still listens
    EXPECT_FALSE(a->isRecording());
    EXPECT_TRUE(b->isRecording());
    EXPECT_EQ(state->activeShortcutRecorderCount(), 1);
    EXPECT_FALSE(registered());

    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, 9, 0, 0);
    // start(b) waited for the focus, so the focus widget is B's key capture. sendEvent() delivers
    // at once, and the count can be read on the next line.
    QApplication::sendEvent(QApplication::focusWidget(), &escape);
    EXPECT_EQ(state->activeShortcutRecorderCount(), 0);
    EXPECT_TRUE(registered());
}

TEST_F(TwoRecorders, ARecorderDestroyedWhileRecordingReportsItsEnd)
{
    start(b);
    EXPECT_FALSE(registered());
    // Deleting a child also takes it out of its parent, so the window does not delete it again.
    delete b;
    EXPECT_EQ(state->activeShortcutRecorderCount(), 0);
    EXPECT_TRUE(registered());
}

TEST_F(TwoRecorders, ActivatingAnotherWindowEndsRecording)
{
    start(a);
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    // The loss of focus may arrive after the other window has become active, hence a wait instead
    // of a direct check.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !a->isRecording(); }, 1000));
    EXPECT_TRUE(registered());
}
