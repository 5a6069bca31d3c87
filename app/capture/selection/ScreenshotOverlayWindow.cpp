#include "app/capture/selection/ScreenshotOverlayWindow.h"

#include <QBackingStore>

#include "app/capture/overlay/ScreenOverlayWindowSetup.h"

#include <QCloseEvent>
#include <QHideEvent>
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
    // Disabled updates keep the toolkit from sizing and painting a screen-sized backing store:
    // the window system paints the backdrop, the view presents the rest.
    setUpdatesEnabled(!backdrop_);
    if (view && backdrop_) {
        view->selectionCanvas()->presentThrough(backdrop_);
        if (QWindow* handle = windowHandle()) {
            handle->removeEventFilter(this);
            handle->installEventFilter(this);
        }
    }
    if (view) {
        view->setParent(this);
        view->setGeometry(rect());
        view->show();
    }
}

void ScreenshotOverlayWindow::showBackdrop(ScreenCaptureProvider& provider, const QImage& frozen,
                                           std::optional<QColor> veil)
{
    // The old one goes first: it takes its background off the window as it goes.
    backdrop_.reset();
    backdrop_ = provider.showAsBackdrop(frozen, windowNumber(), veil);
}

void ScreenshotOverlayWindow::hideEvent(QHideEvent* event)
{
    // The backdrop holds the frozen screen, in the window system and here.
    backdrop_.reset();
    QWidget::hideEvent(event);
}

bool ScreenshotOverlayWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Expose && backdrop_ && contentView_ && watched == windowHandle()
        && windowHandle()->isExposed()) {
        // Exposures are rare for a panel above everything: the whole panel is shown again.
        contentView_->selectionCanvas()->exposed(QRegion(contentView_->rect()));
    }
    return QWidget::eventFilter(watched, event);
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
