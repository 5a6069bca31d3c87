#pragma once

// EWMH and ICCCM hints for floating windows, sent over the toolkit's own X connection so they
// are ordered with the toolkit's requests for the same window (it rewrites WM_NORMAL_HINTS on
// every geometry change, so the aspect ratio is written again after each one). Does nothing when
// the toolkit does not run on X11.

#include "platform/FloatingWindowHints.h"

#include <QHash>

namespace tavrinox {

class X11FloatingWindowHints final : public FloatingWindowHints {
public:
    void prepareFloating(quintptr windowID) override;
    void requestFloating(quintptr windowID) override;
    void setAspectRatio(quintptr windowID, QSize aspect, QSize base) override;
    bool translucencyComposited() const override;
};

} // namespace tavrinox
