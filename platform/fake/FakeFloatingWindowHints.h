/*
 * Keeps the hints it receives in memory, where a caller can inspect them, and reports compositing
 * as set in a field.
 */
#pragma once

#include "platform/FloatingWindowHints.h"

#include <QHash>
#include <QList>

namespace tavrinox {

class FakeFloatingWindowHints : public FloatingWindowHints {
public:
    void prepareFloating(quintptr windowID) override { prepared.append(windowID); }
    void requestFloating(quintptr windowID) override { requested.append(windowID); }
    void setAspectRatio(quintptr windowID, QSize aspect, QSize base) override
    {
        aspects.insert(windowID, aspect);
        bases.insert(windowID, base);
    }
    bool translucencyComposited() const override { return composited; }

    // Both lists keep call order and repeats, whereas the hashes below hold only a window's latest
    // sizes.
    QList<quintptr> prepared;
    QList<quintptr> requested;
    QHash<quintptr, QSize> aspects;
    QHash<quintptr, QSize> bases;
    bool composited = true;
};

} // namespace tavrinox
