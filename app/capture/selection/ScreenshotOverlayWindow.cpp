#include "app/capture/selection/ScreenshotOverlayWindow.h"

#include <QBackingStore>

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

void ScreenshotOverlayWindow::releasePixels()
{
    QBackingStore* store = backingStore();
    if (isVisible() || !store || !holdsPixels()) {
        return;
    }
    // The repaint manager sizes the store to the window again before it next paints.
    store->resize(QSize(1, 1));
}

bool ScreenshotOverlayWindow::holdsPixels() const
{
    const QBackingStore* store = backingStore();
    return store && store->size().width() * store->size().height() > 1;
}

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
