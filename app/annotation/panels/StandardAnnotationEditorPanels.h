#pragma once

// The panels the program's editor shows: the tool palette (and its content for the full-display
// sidebar) and the text-recognition card.

#include "app/annotation/AnnotationEditorPanelFactories.h"

namespace tavrinox {

AnnotationEditorPanelFactories standardAnnotationEditorPanels();

} // namespace tavrinox
