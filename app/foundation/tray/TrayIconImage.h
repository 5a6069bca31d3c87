#pragma once

// The tray icon: the viewfinder symbol as a solid glyph. Panels may be light or dark whatever the
// desktop theme says, so the glyph takes the theme's text colour and carries a thin halo of the
// opposite colour, which keeps it legible on either kind of panel.

#include <QIcon>
#include <QImage>

#include "app/foundation/design/ColorScheme.h"

namespace tavrinox {

// `side` × `side` device pixels; a transparent image when the symbol is unknown.
QImage trayIconImage(int side, ColorScheme desktopScheme);

// The icon at the sizes trays ask for (16 to 64 pixels).
QIcon trayIconFor(ColorScheme desktopScheme);

} // namespace tavrinox
