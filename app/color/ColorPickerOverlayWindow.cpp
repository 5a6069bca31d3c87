#include "app/color/ColorPickerOverlayWindow.h"

#include "app/color/ColorPickerOverlayView.h"

#include <QKeyEvent>

namespace tavrinox {

ColorPickerOverlayWindow::ColorPickerOverlayWindow(QScreen* screen)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint
                           | Qt::WindowStaysOnTopHint | Qt::NoDropShadowWindowHint),
      screen_(screen)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("Tavrinox Color Picker"));
    if (screen_) {
        setScreen(screen_);
        setGeometry(screen_->geometry());
    }
}

void ColorPickerOverlayWindow::setContentView(ColorPickerOverlayView* view)
{
    contentView_ = view;
    if (view) {
        view->setParent(this);
        view->setGeometry(rect());
        view->show();
    }
}

void ColorPickerOverlayWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        if (contentView_) {
            contentView_->cancelFromPanel();
        }
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace tavrinox
