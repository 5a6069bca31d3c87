#include "app/capture/MenuScreenFreeze.h"

#include <QMenu>
#include <QTimer>

namespace tavrinox {

MenuScreenFreeze::MenuScreenFreeze(QMenu* menu, Freeze freeze) : QObject(menu), freeze_(std::move(freeze))
{
    connect(menu, &QMenu::aboutToShow, this, [this] {
        ++opening_;
        held_.reset();  // the earlier screen is freed before the new one is taken
        if (freeze_) {
            held_ = freeze_();
        }
    });
    // A chosen command runs right after the menu hid, in the same turn, and takes the freeze
    // before this drop comes.
    connect(menu, &QMenu::aboutToHide, this, [this] {
        QTimer::singleShot(0, this, [this, opening = opening_] {
            if (opening == opening_) {
                held_.reset();
            }
        });
    });
}

std::shared_ptr<const FrozenScreenCapture> MenuScreenFreeze::take() { return std::exchange(held_, nullptr); }

} // namespace tavrinox
