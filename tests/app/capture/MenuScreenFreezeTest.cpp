#include "app/capture/MenuScreenFreeze.h"

#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include "tests/support/Eventually.h"

namespace tavrinox {
namespace {

using namespace std::chrono_literals;

// Opens and closes a real menu; each opening freezes once.
class MenuScreenFreezeTest : public ::testing::Test {
protected:
    std::shared_ptr<const FrozenScreenCapture> freeze()
    {
        ++freezes;
        auto capture = std::make_shared<FrozenScreenCapture>();
        capture->snapshots.append(FrozenScreenSnapshot{std::uint32_t(freezes), {}, {}, {}});
        last = capture;
        return capture;
    }
    void open()
    {
        menu.popup(QPoint(10, 10));
        ASSERT_TRUE(test::waitUntil([&] { return menu.isVisible(); }));
    }
    // A few turns of the event loop, as the messages of a panel's menu arrive one by one.
    static void laterTurns()
    {
        for (int turn = 0; turn < 3; ++turn) {
            QCoreApplication::processEvents();
        }
    }

    QMenu menu;
    int freezes = 0;
    std::weak_ptr<const FrozenScreenCapture> last;
    MenuScreenFreeze* screen = new MenuScreenFreeze(&menu, [this] { return freeze(); });
};

TEST_F(MenuScreenFreezeTest, EachOpeningFreezesOnceForTheCommandChosenFromIt)
{
    menu.addAction(QStringLiteral("Region"));
    EXPECT_EQ(screen->take(), nullptr) << "nothing before the menu opens";
    open();
    EXPECT_EQ(freezes, 1);
    menu.hide();
    // A command chosen from the menu runs in the turn that hides it.
    const auto taken = screen->take();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->snapshots.first().displayID, 1u);
    EXPECT_EQ(screen->take(), nullptr) << "handed over once";

    // A later opening has its own, and frees the one before first.
    open();
    menu.hide();
    open();
    EXPECT_EQ(freezes, 3);
    EXPECT_EQ(screen->take()->snapshots.first().displayID, 3u);
    menu.hide();
}

// A panel's menu reports its close before the chosen item, in a later turn: the freeze waits for
// the command, and goes a bounded time after a close that no command follows.
TEST_F(MenuScreenFreezeTest, ACloseKeepsTheFreezeForACommandThatFollowsAndDropsItLater)
{
    menu.addAction(QStringLiteral("Region"));
    open();
    menu.hide();
    laterTurns();
    const auto taken = screen->take();
    ASSERT_NE(taken, nullptr) << "the command after the close";
    EXPECT_EQ(taken->snapshots.first().displayID, 1u);

    open();
    menu.hide();
    laterTurns();
    EXPECT_FALSE(last.expired()) << "still held just after the close";
    EXPECT_TRUE(test::waitUntil([&] { return last.expired(); }, 5s, "the freeze to be dropped"));
    EXPECT_EQ(screen->take(), nullptr);
}

} // namespace
} // namespace tavrinox
