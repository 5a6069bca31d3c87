#pragma once

// The borderless panel over one screen while a colour is picked: above every window, outside
// the window manager's placement, taking the pointer and the keys. Made for one pick.

#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace tavrinox {

class ColorPickerOverlayView;

class ColorPickerOverlayWindow : public QWidget {
    Q_OBJECT
public:
    explicit ColorPickerOverlayWindow(QScreen* screen);

    QScreen* targetScreen() const { return screen_; }
    ColorPickerOverlayView* contentView() const { return contentView_; }
    // The view fills the panel; the panel owns it.
    void setContentView(ColorPickerOverlayView* view);

protected:
    // Escape that reaches the panel instead of the view still cancels.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPointer<QScreen> screen_;
    QPointer<ColorPickerOverlayView> contentView_;
};

} // namespace tavrinox
