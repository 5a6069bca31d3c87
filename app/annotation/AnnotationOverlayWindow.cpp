#include "app/annotation/AnnotationOverlayWindow.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tavrinox {

AnnotationOverlayWindow::AnnotationOverlayWindow(std::unique_ptr<AnnotationEditorModel> model, const QRect& geometry,
                                                 bool acceptsInput)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::BypassWindowManagerHint),
      model_(std::move(model)),
      acceptsInput_(acceptsInput)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAttribute(Qt::WA_ShowWithoutActivating, !acceptsInput);
    setAttribute(Qt::WA_TransparentForMouseEvents, !acceptsInput);
    setFocusPolicy(acceptsInput ? Qt::StrongFocus : Qt::NoFocus);
    setGeometry(geometry);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    canvas_ = new AnnotationCanvasWidget(*model_, this);
    layout->addWidget(canvas_);
    setFocusProxy(canvas_);
}

AnnotationOverlayWindow::~AnnotationOverlayWindow()
{
    // The canvas paints the model: take it away before the model goes.
    delete canvas_.data();
}

void AnnotationOverlayWindow::keyPressEvent(QKeyEvent* event)
{
    if (qobject_cast<QLineEdit*>(focusWidget())) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (keyCommandHandler && keyCommandHandler(*event)) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape && cancelHandler) {
        cancelHandler();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void AnnotationOverlayWindow::closeEvent(QCloseEvent* event)
{
    model_->disappear();
    QWidget::closeEvent(event);
}

} // namespace tavrinox
