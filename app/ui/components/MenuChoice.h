#pragma once

// An item of a menu that picks one value of a setting. The menu's choice items form one
// exclusive group, so the current value carries the menu's radio mark: one item, never several.

#include <QString>

#include <functional>

class QMenu;

namespace tavrinox {

void addMenuChoice(QMenu& menu, const QString& label, bool current, std::function<void()> choose);

} // namespace tavrinox
