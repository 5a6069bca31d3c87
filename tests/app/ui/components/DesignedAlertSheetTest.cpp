#include "app/ui/components/DesignedAlertSheet.h"

#include <QWidget>

#include <gtest/gtest.h>

#include "tests/support/Eventually.h"

namespace tavrinox {
namespace {

// A window the window manager places after it shows (as at start-up) carries its open sheet with
// it: the sheet stays centred on the window, not on where the window was first thought to be.
TEST(DesignedAlertSheet, StaysCentredOnItsWindowWhenTheWindowMoves)
{
    QWidget window;
    window.setGeometry(40, 40, 500, 400);
    window.show();
    auto* sheet = new DesignedAlertSheet(QStringLiteral("Title"), QStringLiteral("Message"), &window);
    sheet->addButton(QStringLiteral("OK"), DesignedAlertSheet::Role::action);
    sheet->open();
    ASSERT_TRUE(test::waitUntil([&] { return sheet->isVisible(); }));
    const auto centred = [&] {
        return (sheet->geometry().center() - window.geometry().center()).manhattanLength() <= 8;
    };
    EXPECT_TRUE(test::waitUntil(centred)) << sheet->geometry().center().x() << "," << sheet->geometry().center().y();

    window.move(250, 150);
    EXPECT_TRUE(test::waitUntil(centred)) << sheet->geometry().center().x() << "," << sheet->geometry().center().y();
    window.resize(540, 420);
    EXPECT_TRUE(test::waitUntil(centred)) << sheet->geometry().center().x() << "," << sheet->geometry().center().y();
    sheet->reject();
}

} // namespace
} // namespace tavrinox
