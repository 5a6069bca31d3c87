#include "app/capture/selection/ScreenshotOverlayWindow.h"

#include "app/capture/overlay/ScreenOverlayWindowSetup.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QWindow>

namespace tavrinox {

ScreenshotOverlayWindow::ScreenshotOverlayWindow(QScreen* screen)
    : QWidget(nullptr, screenOverlayWindowFlags()), screen_(screen)
{
    setUpScreenOverlayWindow(*this, screen_, QStringLiteral("Tavrinox Selection"));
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
