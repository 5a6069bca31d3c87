/*
 * Sets up the borderless window for one screen, fits the picker view into it and turns an Escape
 * the view did not handle into the view's cancelled signal.
 */
#include "app/color/ColorPickerOverlayWindow.h"

#include "app/capture/overlay/ScreenOverlayWindowSetup.h"
#include "app/color/ColorPickerOverlayView.h"

#include <QKeyEvent>

namespace tavrinox {

ColorPickerOverlayWindow::ColorPickerOverlayWindow(QScreen* screen)
    : QWidget(nullptr, screenOverlayWindowFlags()), screen_(screen)
{
    setUpScreenOverlayWindow(*this, screen_, QStringLiteral("Tavrinox Color Picker"));
}

void ColorPickerOverlayWindow::setContentView(ColorPickerOverlayView* view)
{
    contentView_ = view;
    if (view) {
        // setParent() hides a widget, so show() has to come after it.
        view->setParent(this);
        view->setGeometry(rect());
        view->show();
    }
}

void ColorPickerOverlayWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        // The view may already be deleted; the key is then swallowed.
        if (contentView_) {
            contentView_->cancelFromPanel();
        }
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace tavrinox
