#pragma once

// The panels other parts of the editor build, as the primary editor window asks for them. Each
// factory makes a new widget for one editor view (the window takes ownership by parenting it);
// an absent factory, or one that returns nullptr, leaves that panel out and the others keep
// their places.

#include <QWidget>

#include <functional>

namespace tavrinox {

class AnnotationEditorModel;

struct AnnotationEditorPanelFactories {
    using Factory = std::function<QWidget*(AnnotationEditorModel& model, QWidget* parent)>;

    // The tool palette's card (tool grid, style controls, editing strip, chrome); placed beside
    // the selection at 226 points by the style panel's height.
    Factory toolPalette;
    // The same tool content without the card, for the full-display sidebar's scroll area
    // (216 points wide).
    Factory toolPaletteSections;
    // The text-recognition card, 380 x 288 points; shown while the model's recognition panel is
    // visible, in place of the tool palette.
    Factory textRecognitionPanel;
};

} // namespace tavrinox
