#pragma once

// Checks that the designed surfaces of a window (pages, sidebar, cards, sheets, panels) are filled
// with colours of the design tokens of the active appearance, not with a desktop palette's.

#include <QString>
#include <QStringList>

#include "app/foundation/design/ColorScheme.h"

class QWidget;

namespace tavrinox::gallery {

// One finding per surface whose fill (any colour covering a tenth of its free area) is not a
// token colour of `scheme`. `root` must be shown and laid out.
QStringList findOffDesignColours(QWidget* root, ColorScheme scheme);

} // namespace tavrinox::gallery
