#pragma once

// The windows that cover one whole screen above everything (selection, colour picker): borderless,
// outside the window manager's stacking, and painted opaque from a frozen image, so they need no
// compositor.

#include <Qt>

class QScreen;
class QString;
class QWidget;

namespace tavrinox {

Qt::WindowFlags screenOverlayWindowFlags();

// Opaque painting, no quitting on close, the title, and the screen's whole geometry.
void setUpScreenOverlayWindow(QWidget& window, QScreen* screen, const QString& title);

} // namespace tavrinox
