#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

#include "app/annotation/AnnotationCanvasWidget.h"
#include "app/annotation/AnnotationEditorModel.h"

namespace tavrinox {

// The borderless window of one screen's editor, above everything. It owns the screen's
// editor model and its canvas. Keys reach the editor's commands unless the inline text field
// has them; Escape without a command handler cancels.
class AnnotationOverlayWindow : public QWidget {
    Q_OBJECT
public:
    AnnotationOverlayWindow(std::unique_ptr<AnnotationEditorModel> model, const QRect& geometry,
                            bool acceptsInput);
    ~AnnotationOverlayWindow() override;

    AnnotationEditorModel& model() { return *model_; }
    // None once the window has been dismissed (dismissal frees the content).
    AnnotationCanvasWidget* canvas() const { return canvas_; }
    bool acceptsInput() const { return acceptsInput_; }

    std::function<void()> cancelHandler;
    std::function<bool(const QKeyEvent&)> keyCommandHandler;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<AnnotationEditorModel> model_;
    QPointer<AnnotationCanvasWidget> canvas_;
    bool acceptsInput_ = false;
};

} // namespace tavrinox
