#pragma once

#include <QFlags>

namespace tavrinox {

// What pointer gestures do in the editor.
enum class AnnotationInteractionMode { adjustSelection, selectAnnotations, deleteAnnotations, annotate };

// The layers and panels one editor view shows.
enum class AnnotationOverlayPresentationOption {
    screenSnapshot = 0x001,
    capturePreview = 0x002,
    dimming = 0x004,
    annotationCanvas = 0x008,
    selectionFrame = 0x010,
    interaction = 0x020,
    toolPalette = 0x040,
    actionBar = 0x080,
    textRecognitionPanel = 0x100,
};
Q_DECLARE_FLAGS(AnnotationOverlayPresentation, AnnotationOverlayPresentationOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(AnnotationOverlayPresentation)

inline AnnotationOverlayPresentation allAnnotationOverlayPresentation()
{
    return AnnotationOverlayPresentation::fromInt(0x1FF);
}

// The pointer the editor asks for; the canvas turns it into a cursor.
enum class AnnotationPointerShape {
    arrow,
    hidden,  // the brush circle stands in for the pointer
    selectionMove,
    resizeLeft,
    resizeRight,
    resizeTop,
    resizeBottom,
    resizeTopLeft,
    resizeTopRight,
    resizeBottomLeft,
    resizeBottomRight,
    eraser,
};

// What changed in the editor model, so views repaint only what they must.
enum class AnnotationEditorChange {
    document = 0x01,   // the committed annotations
    draft = 0x02,      // the annotation being drawn
    selection = 0x04,  // selected annotation, its outline and handles, the mode
    selectionFrame = 0x08,  // the captured selection's rectangle
    textEntry = 0x10,
    controls = 0x20,   // tool and style controls
    brushCursor = 0x40,
    history = 0x80,
    textRecognition = 0x100,  // the recognition panel's state
    colorSampling = 0x200,
};
Q_DECLARE_FLAGS(AnnotationEditorChanges, AnnotationEditorChange)
Q_DECLARE_OPERATORS_FOR_FLAGS(AnnotationEditorChanges)

} // namespace tavrinox
