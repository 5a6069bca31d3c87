#pragma once

// Light or dark, as a widget is drawn. A window forced to one appearance carries it as a
// property (set by MainWindowAppearanceBridge); any other window follows the desktop, whose
// scheme is read from the application palette (a dark window colour means a dark desktop).

#include <QByteArray>

class QPalette;
class QWidget;

namespace tavrinox {

enum class ColorScheme { light, dark };

// Window property holding "light" or "dark"; absent when the window follows the desktop.
inline constexpr char kAppearancePropertyName[] = "tavrinoxAppearance";

ColorScheme systemColorScheme();
ColorScheme colorSchemeOfPalette(const QPalette& palette);
// The forced appearance of the widget's window, else the desktop's. Null means the desktop's.
ColorScheme colorSchemeFor(const QWidget* widget);

} // namespace tavrinox
