#include "app/capture/selection/ScreenshotOverlayWindow.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QWindow>

namespace tavrinox {

ScreenshotOverlayWindow::ScreenshotOverlayWindow(QScreen* screen)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint
                           | Qt::WindowStaysOnTopHint | Qt::NoDropShadowWindowHint),
      screen_(screen)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("Tavrinox Selection"));
    placeOnScreen();
}

void ScreenshotOverlayWindow::placeOnScreen()
{
    if (!screen_) {
        return;
    }
    setScreen(screen_);
    setGeometry(screen_->geometry());
}

void ScreenshotOverlayWindow::setContentView(ScreenshotOverlayView* view)
{
    contentView_ = view;
    if (view) {
        view->setParent(this);
        view->setGeometry(rect());
        view->show();
    }
}

std::uint32_t ScreenshotOverlayWindow::windowNumber() { return std::uint32_t(winId()); }

void ScreenshotOverlayWindow::closeEvent(QCloseEvent* event)
{
    hide();
    event->ignore();
}

void ScreenshotOverlayWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        if (contentView_ && contentView_->callbacks().onCancel) {
            contentView_->callbacks().onCancel();
        }
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace tavrinox
