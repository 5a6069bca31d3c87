#pragma once

// Checks every text of a window against what is really drawn behind it: each text widget and
// each item of a menu or menu bar is drawn with and without its text, and the glyphs must stand
// out from the pixels they cover. A disabled menu item must be drawn in the one disabled text
// colour, as the desktop draws its own, without a second shade such as an etched shadow.

#include <QStringList>

class QWidget;

namespace tavrinox::gallery {

// One finding per faint text (or per disabled item drawn in more than its ink). `root` must be
// shown and laid out.
QStringList findFaintText(QWidget* root);

} // namespace tavrinox::gallery
