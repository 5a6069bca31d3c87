#pragma once

// Window-manager hints for small floating windows of our own (pinned panels): kept above other
// windows and shown on every desktop, and an aspect ratio the window manager keeps while the
// user resizes. Windows are named by their native id (QWidget::winId()). GUI thread only.

#include <QSize>
#include <QtGlobal>

namespace tavrinox {

class FloatingWindowHints {
public:
    virtual ~FloatingWindowHints() = default;

    // Before the window is first shown: the initial state the window manager reads at map time.
    virtual void prepareFloating(quintptr windowID) = 0;
    // After it is shown: asks a running window manager for the same state.
    virtual void requestFloating(quintptr windowID) = 0;
    // Keeps width:height of the window's size less `base` (window-system pixels: a frame around
    // the content) while the user resizes; an empty aspect clears the hint.
    virtual void setAspectRatio(quintptr windowID, QSize aspect, QSize base) = 0;
    // Whether transparent window areas really show what is beneath (a compositing manager runs).
    virtual bool translucencyComposited() const = 0;
};

} // namespace tavrinox
