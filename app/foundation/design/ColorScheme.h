#pragma once

// Light or dark, as a widget is drawn. A window forced to one appearance carries it as a
// property (set by MainWindowAppearanceBridge); any other window follows the application's
// appearance, read from the application palette (ApplicationAppearance makes it the designed
// palette of the scheme in force; a dark window colour means dark).

#include <QByteArray>

class QPalette;
class QWidget;

namespace tavrinox {

enum class ColorScheme { light, dark };

// Window property holding "light" or "dark"; absent when the window follows the application.
inline constexpr char kAppearancePropertyName[] = "tavrinoxAppearance";

// The application palette's scheme: the appearance in force once ApplicationAppearance applied it.
ColorScheme systemColorScheme();
ColorScheme colorSchemeOfPalette(const QPalette& palette);
// The forced appearance of the widget's window, else the application's. Null means the application's.
ColorScheme colorSchemeFor(const QWidget* widget);

} // namespace tavrinox
