#include "app/capture/MenuScreenFreeze.h"

#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include "tests/support/Eventually.h"

namespace tavrinox {
namespace {

// Opens and closes a real menu; each opening freezes once.
class MenuScreenFreezeTest : public ::testing::Test {
protected:
    std::shared_ptr<const FrozenScreenCapture> freeze()
    {
        ++freezes;
        auto capture = std::make_shared<FrozenScreenCapture>();
        capture->snapshots.append(FrozenScreenSnapshot{std::uint32_t(freezes), {}, {}, {}});
        return capture;
    }
    void open()
    {
        menu.popup(QPoint(10, 10));
        ASSERT_TRUE(test::waitUntil([&] { return menu.isVisible(); }));
    }

    QMenu menu;
    int freezes = 0;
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

    // Closed without a command: gone once the turn is over.
    open();
    menu.hide();
    QCoreApplication::processEvents();
    EXPECT_EQ(screen->take(), nullptr);

    // A later opening has its own.
    open();
    EXPECT_EQ(screen->take()->snapshots.first().displayID, 3u);
    menu.hide();
}

} // namespace
} // namespace tavrinox
