#pragma once

// The borderless panel that covers one screen above every other window while a selection is
// made. It bypasses the window manager (placed exactly on its monitor, never moved or
// decorated) and paints the frozen screen opaquely, so it needs no compositor. Panels are kept
// and reused across picks: making a full-screen native window is far slower than showing one.

#include "app/capture/selection/ScreenshotOverlayView.h"
#include "platform/OverlayBackdrop.h"
#include "platform/ScreenCaptureProvider.h"

#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <cstdint>
#include <memory>

namespace tavrinox {

class ScreenshotOverlayWindow : public QWidget {
    Q_OBJECT
public:
    explicit ScreenshotOverlayWindow(QScreen* screen);

    QScreen* targetScreen() const { return screen_; }
    // Covers the screen (toolkit coordinates).
    void placeOnScreen();

    ScreenshotOverlayView* contentView() const { return contentView_; }
    // The view of the current presentation; the window does not own earlier ones (dismissal
    // deletes them). With a backdrop shown, the view presents through it and the toolkit paints
    // nothing of the panel.
    void setContentView(ScreenshotOverlayView* view);

    // Lets the window system show `frozen`, veiled with `veil` when given, as the panel's
    // background until the panel is hidden, when the capture layer kept it (else the toolkit
    // paints the panel). Before the content view is set.
    void showBackdrop(ScreenCaptureProvider& provider, const QImage& frozen, std::optional<QColor> veil);
    bool showsBackdrop() const { return bool(backdrop_); }

    // The window-system number that a live capture leaves out.
    std::uint32_t windowNumber();

    // While hidden: gives back the screen-sized backing store; the next paint makes a new one.
    void releasePixels();
    // Whether the backing store still holds more than a token of pixels.
    bool holdsPixels() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Dismissal hides the panel and then closes it; closing would destroy the native window,
    // so the close is refused and the hidden panel waits for the next pick.
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QScreen> screen_;
    QPointer<ScreenshotOverlayView> contentView_;
    std::shared_ptr<OverlayBackdrop> backdrop_;
};

} // namespace tavrinox
