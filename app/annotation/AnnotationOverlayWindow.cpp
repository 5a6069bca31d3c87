/*
 * Runs one screen's editor window, tying the lifetime of its model, canvas and panels to the
 * window and steering keys between them. Showing the window starts the keyboard grab, which a
 * timer repeats until it succeeds; hiding, closing or destroying it ends the grab. A key that
 * reaches the window goes to the model's keyboard coordinator first, and Escape becomes a cancel
 * request only when that declines it.
 */
#include "app/annotation/AnnotationOverlayWindow.h"

#include "app/annotation/AnnotationPanelChrome.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWindow>

#include "app/annotation/AnnotationPanelHost.h"

namespace tavrinox {

AnnotationOverlayWindow::AnnotationOverlayWindow(std::unique_ptr<AnnotationEditorModel> model, const QRect& geometry,
                                                 bool acceptsInput, const AnnotationEditorPanelFactories& panels)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::BypassWindowManagerHint),
      model_(std::move(model)),
      acceptsInput_(acceptsInput)
{
    // Closing only hides the window; whoever holds it must delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAttribute(Qt::WA_ShowWithoutActivating, !acceptsInput);
    setAttribute(Qt::WA_TransparentForMouseEvents, !acceptsInput);
    setFocusPolicy(acceptsInput ? Qt::StrongFocus : Qt::NoFocus);
    setGeometry(geometry);
    // One property on the window serves every panel in it, since panelFill looks it up through
    // window().
    AnnotationPanelChrome::setTranslucentPanels(this, model_->inputs().translucentPanels);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    canvas_ = new AnnotationCanvasWidget(*model_, this);
    layout->addWidget(canvas_);
    // Focus given to the window lands on the canvas.
    setFocusProxy(canvas_);
    if (acceptsInput) {
        panels_ = new AnnotationPanelHost(*model_, this, panels);
    }
    keyboardGrabRetry_.setInterval(20);
    connect(&keyboardGrabRetry_, &QTimer::timeout, this, &AnnotationOverlayWindow::grabEditorKeyboard);
}

AnnotationOverlayWindow::~AnnotationOverlayWindow()
{
    // Done here because the hideEvent override no longer runs once destruction reaches QWidget.
    releaseEditorKeyboard();
    // The panels read the model too.
    delete panels_.data();
    // The canvas paints the model: take it away before the model goes.
    delete canvas_.data();
}

AnnotationPanelHost* AnnotationOverlayWindow::panels() const { return panels_; }

void AnnotationOverlayWindow::keyPressEvent(QKeyEvent* event)
{
    // While the text field has focus, its unhandled keys skip the editor commands, and Escape does
    // not cancel the editor.
    if (qobject_cast<QLineEdit*>(focusWidget())) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (AnnotationOverlayKeyboardCoordinator* keyboard = model_->keyboardCoordinator();
        keyboard && keyboard->handleKeyEvent(*event)) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        emit cancelRequested();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void AnnotationOverlayWindow::closeEvent(QCloseEvent* event)
{
    // The hide that follows an accepted close releases again, which does nothing by then.
    releaseEditorKeyboard();
    model_->disappear();
    QWidget::closeEvent(event);
}

void AnnotationOverlayWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (acceptsInput_) {
        grabEditorKeyboard();
    }
}

void AnnotationOverlayWindow::hideEvent(QHideEvent* event)
{
    releaseEditorKeyboard();
    QWidget::hideEvent(event);
}

void AnnotationOverlayWindow::grabEditorKeyboard()
{
    QWindow* handle = windowHandle();
    // A hidden window ends the retry here, so the timer cannot run on.
    if (!acceptsInput_ || !isVisible() || !handle) {
        keyboardGrabRetry_.stop();
        return;
    }
    // Retries come through here too, so a focused text field must keep its caret.
    if (canvas_ && !canvas_->textField()->hasFocus()) {
        canvas_->setFocus(Qt::OtherFocusReason);
    }
    // Without a window manager nothing hands an override-redirect window the input focus, and
    // with one the focus may go elsewhere as the selection overlay closes: a grab brings the keys
    // here either way. Offscreen, the focus alone carries them.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        keyboardGrabRetry_.stop();
        return;
    }
    if (handle->setKeyboardGrabEnabled(true)) {
        holdsKeyboard_ = true;
        keyboardGrabRetry_.stop();
    } else if (!keyboardGrabRetry_.isActive()) {
        keyboardGrabRetry_.start();  // not viewable yet
    }
}

void AnnotationOverlayWindow::releaseEditorKeyboard()
{
    // Stops a pending retry even when no grab was won.
    keyboardGrabRetry_.stop();
    if (!holdsKeyboard_) {
        return;
    }
    // Cleared before the handle is looked up, so the flag is right even if the native window is
    // gone.
    holdsKeyboard_ = false;
    if (QWindow* handle = windowHandle()) {
        handle->setKeyboardGrabEnabled(false);
    }
}

} // namespace tavrinox
