/*
 * Gives a screen-covering window its flags and common settings; neither function shows the window.
 */
#include "app/capture/overlay/ScreenOverlayWindowSetup.h"

#include <QScreen>
#include <QWidget>

namespace tavrinox {

Qt::WindowFlags screenOverlayWindowFlags()
{
    return Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint | Qt::WindowStaysOnTopHint
           | Qt::NoDropShadowWindowHint;
}

void setUpScreenOverlayWindow(QWidget& window, QScreen* screen, const QString& title)
{
    // With these two attributes Qt does not fill the background first, so the window's own
    // painting must cover every pixel.
    window.setAttribute(Qt::WA_OpaquePaintEvent);
    window.setAttribute(Qt::WA_NoSystemBackground);
    window.setAttribute(Qt::WA_QuitOnClose, false);
    window.setWindowTitle(title);
    // Without a screen the window keeps the geometry it has.
    if (screen) {
        window.setScreen(screen);
        window.setGeometry(screen->geometry());
    }
}

} // namespace tavrinox
