#pragma once

// For the few stock widgets that draw one palette role in a colour role of the design (a frame's
// line, a label's text, a window's fill): the role is set now and again whenever the widget's
// palette changes, which a switch of appearance always does, so it never keeps the colour of the
// appearance it was made in.

#include <QPalette>

#include "app/foundation/design/TavrinoxColor.h"

class QWidget;

namespace tavrinox {

// The binding lives as long as `widget`; binding the same role again changes its colour role.
void bindPaletteRole(QWidget* widget, QPalette::ColorRole role, DynamicColor color);

} // namespace tavrinox
