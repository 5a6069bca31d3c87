/*
 * Takes a screen freeze when a menu is about to show and holds it until take() hands it over or
 * the timer started at the menu's hiding drops it.
 */
#include "app/capture/MenuScreenFreeze.h"

#include <QMenu>

namespace tavrinox {

MenuScreenFreeze::MenuScreenFreeze(QMenu* menu, Freeze freeze) : QObject(menu), freeze_(std::move(freeze))
{
    drop_.setSingleShot(true);
    drop_.setInterval(kHeldAfterClose);
    connect(&drop_, &QTimer::timeout, this, [this] { held_.reset(); });
    connect(menu, &QMenu::aboutToShow, this, [this] {
        // A drop pending from the previous close would otherwise fire later and discard the new
        // freeze.
        drop_.stop();
        held_.reset();  // the earlier screen is freed before the new one is taken
        if (freeze_) {
            held_ = freeze_();
        }
    });
    connect(menu, &QMenu::aboutToHide, this, [this] {
        if (held_) {
            drop_.start();
        }
    });
}

std::shared_ptr<const FrozenScreenCapture> MenuScreenFreeze::take()
{
    drop_.stop();
    return std::exchange(held_, nullptr);
}

} // namespace tavrinox
