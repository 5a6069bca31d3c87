#pragma once

// The panels the program's editor shows: the tool palette (and its content for the full-display
// sidebar) and the text-recognition card.

#include "app/annotation/AnnotationEditorPanelFactories.h"

namespace tavrinox {

class Pasteboard;

// `pasteboard` receives the recognised text the user copies; it must outlive every editor.
AnnotationEditorPanelFactories standardAnnotationEditorPanels(Pasteboard* pasteboard);

} // namespace tavrinox
