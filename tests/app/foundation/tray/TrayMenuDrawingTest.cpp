// The tray menu as the program draws it (where the tray host shows the program's own menu): a
// disabled item is drawn as the desktop draws its own, its text and symbol in the one dimmed
// colour of the palette, without an etched second copy in another shade.
#include "app/foundation/design/ApplicationAppearance.h"
#include "app/foundation/tray/TrayIconController.h"
#include "tests/support/TextContrast.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

#include <gtest/gtest.h>

namespace tavrinox {
namespace {

TEST(TrayMenuDrawing, DisabledItemsAreDrawnInTheOneDisabledColour)
{
    for (const AppAppearance appearance : {AppAppearance::light, AppAppearance::dark}) {
        SCOPED_TRACE(rawValue(appearance).toStdString());
        ApplicationAppearance::apply(appearance);
        // Before any capture: the items that need one are disabled.
        TrayIconController tray([] { return TrayMenuState{AppLanguage::english, false, false}; },
                                [](TrayMenuCommand, std::shared_ptr<const FrozenScreenCapture>) {});
        tray.install();
        QMenu* menu = tray.menu();
        menu->popup(QPoint(100, 100));
        QCoreApplication::processEvents();
        const QImage with = menu->grab().toImage();
        QImage without;
        test::withoutItemTexts(menu, [&] { without = menu->grab().toImage(); });
        const QColor ink = menu->palette().color(QPalette::Disabled, QPalette::Text);
        int disabled = 0;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator() || action->isEnabled()) {
                continue;
            }
            ++disabled;
            const QRect item = menu->actionGeometry(action);
            EXPECT_EQ(test::pixelsOffInk(with.copy(item), without.copy(item), ink), 0) << action->text().toStdString();
            // Dimmed, still legible.
            EXPECT_GT(test::drawnTextContrast(with.copy(item), without.copy(item)), test::kMinimumTextContrast)
                << action->text().toStdString();
        }
        EXPECT_GE(disabled, 3);
        menu->hide();
    }
    ApplicationAppearance::apply(AppAppearance::system);
}

} // namespace
} // namespace tavrinox
