#pragma once

#include <QHash>

#include "platform/TaskbarPresence.h"

namespace tavrinox {

// Remembers the last setting per window.
class FakeTaskbarPresence final : public TaskbarPresence {
public:
    QHash<const QWidget*, bool> skips;

    void setSkipsTaskbar(QWidget& window, bool skip) override { skips.insert(&window, skip); }
    bool skipsTaskbar(const QWidget* window) const { return skips.value(window, false); }
};

} // namespace tavrinox
