#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>

#include "app/annotation/AnnotationCanvasWidget.h"
#include "app/annotation/AnnotationEditorModel.h"
#include "app/annotation/AnnotationEditorPanelFactories.h"

namespace tavrinox {

class AnnotationPanelHost;

// The borderless window of one screen's editor, above everything. It owns the screen's
// editor model, its canvas and, on the screen that takes input, the floating panels. Keys reach
// the editor's commands (through the model's keyboard coordinator) unless the inline text field
// has them; Escape that no command takes asks to cancel. The window takes no window manager's care, so under X11 the input window holds the
// keyboard while it shows.
class AnnotationOverlayWindow : public QWidget {
    Q_OBJECT
public:
    AnnotationOverlayWindow(std::unique_ptr<AnnotationEditorModel> model, const QRect& geometry,
                            bool acceptsInput, const AnnotationEditorPanelFactories& panels = {});
    ~AnnotationOverlayWindow() override;

    AnnotationEditorModel& model() { return *model_; }
    // None once the window has been dismissed (dismissal frees the content).
    AnnotationCanvasWidget* canvas() const { return canvas_; }
    bool acceptsInput() const { return acceptsInput_; }
    // The floating panels; none on a screen that takes no input.
    AnnotationPanelHost* panels() const;
    // Holds the keyboard for this window (X11), retried until the window is on screen.
    void grabEditorKeyboard();
    // Lets the keyboard go; every way the window leaves the screen calls it.
    void releaseEditorKeyboard();
    bool holdsKeyboard() const { return holdsKeyboard_; }

signals:
    void cancelRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    std::unique_ptr<AnnotationEditorModel> model_;
    QPointer<AnnotationCanvasWidget> canvas_;
    bool acceptsInput_ = false;
    QPointer<AnnotationPanelHost> panels_;
    QTimer keyboardGrabRetry_;
    bool holdsKeyboard_ = false;
};

} // namespace tavrinox
