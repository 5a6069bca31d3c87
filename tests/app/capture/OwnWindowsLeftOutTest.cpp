#include "app/capture/OwnWindowsLeftOut.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

#include "tests/support/Eventually.h"

namespace tavrinox {
namespace {

// Only the program's windows a user works in are left out: its normal windows and dialogs, not the
// capture's own overlays, its panels and pinned images, menus or hidden windows.
TEST(OwnWindowsLeftOut, TheWindowsLeftOutAreTheProgramsShownNormalWindowsAndDialogs)
{
    struct Case {
        const char* name;
        Qt::WindowFlags flags;
        bool shown;
        bool leftOut;
    } cases[] = {
        {"main window", Qt::Window, true, true},
        {"dialog", Qt::Dialog, true, true},
        {"hidden window", Qt::Window, false, false},
        {"selection overlay", Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint, true, false},
        {"pinned panel", Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint, true, false},
        {"menu", Qt::Popup, true, false},
    };
    std::vector<std::unique_ptr<QWidget>> windows;
    for (const Case& c : cases) {
        windows.push_back(std::make_unique<QWidget>(nullptr, c.flags));
        if (c.shown) {
            windows.back()->show();
        }
    }
    ASSERT_TRUE(test::waitUntil([&] { return windows.front()->isVisible(); }));
    const QList<QWidget*> leftOut = OwnWindowsLeftOut::shownOwnWindows();
    for (std::size_t i = 0; i < windows.size(); ++i) {
        EXPECT_EQ(leftOut.contains(windows[i].get()), cases[i].leftOut) << cases[i].name;
    }

    // Hidden while the object lives, shown again after; a window gone meanwhile is skipped.
    auto gone = std::make_unique<QWidget>();
    gone->show();
    {
        OwnWindowsLeftOut hidden(nullptr);
        EXPECT_FALSE(windows[0]->isVisible());
        EXPECT_FALSE(windows[1]->isVisible());
        EXPECT_TRUE(windows[4]->isVisible());
        gone.reset();
    }
    EXPECT_TRUE(windows[0]->isVisible());
    EXPECT_TRUE(windows[1]->isVisible());
    EXPECT_FALSE(windows[2]->isVisible());
}

} // namespace
} // namespace tavrinox
