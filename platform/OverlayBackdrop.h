#pragma once

// A frozen screen that the window system itself keeps and shows as the background of a
// full-screen window: showing the window then touches none of the frozen pixels in this
// process, and the window system repaints what gets exposed on its own. What is drawn over the
// frozen screen comes in small premultiplied images composited there. Rectangles are the
// window's device pixels. GUI thread only; every drawing call takes effect at `flush`.

#include <QImage>
#include <QRect>

namespace tavrinox {

class OverlayBackdrop {
public:
    virtual ~OverlayBackdrop() = default;

    // The window's background (the veiled frozen screen, or the frozen screen without a veil).
    virtual void showBackground(const QRect& area) = 0;
    // The frozen screen itself.
    virtual void showFrozen(const QRect& area) = 0;
    // The frozen screen with `layer` (premultiplied, the size of `area`) over it.
    virtual void showFrozenUnder(const QRect& area, const QImage& layer) = 0;
    virtual void flush() = 0;
};

} // namespace tavrinox
