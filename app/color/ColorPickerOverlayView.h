#pragma once

// The content of one colour-picker panel: its screen's frozen image with a light dimming, a
// crosshair through the pointer, the loupe card and a hint line. It maps the pointer to a pixel
// of the frozen image, samples it in the current encoding and reports what the user decides.
// Pointer events are coalesced: at most one sampling per display refresh, none while the
// pointer rests. GUI thread only.

#include "app/color/ColorPickerLoupeCard.h"
#include "app/foundation/localization/AppStrings.h"
#include "core/color/ColorModel.h"
#include "core/geometry/Geometry.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <exception>
#include <memory>
#include <optional>

namespace tavrinox {

class ScreenCaptureProvider;

class ColorPickerOverlayView : public QWidget {
    Q_OBJECT
public:
    // `snapshot` is the screen's frozen image in device pixels; a null image (its capture
    // failed) leaves the view without samples. `pointerSource` tells the pointer finer than the
    // whole points mouse events carry; may be null.
    ColorPickerOverlayView(QImage snapshot, ColorEncoding encoding, AppStrings strings,
                           std::shared_ptr<ScreenCaptureProvider> pointerSource = nullptr, QWidget* parent = nullptr);

    static QString hintText(AppLanguage language);

    // Puts the crosshair and loupe at a point (view coordinates) and samples there, now.
    void movePointer(QPointF point);
    // Re-reads the pixel under the pointer in another encoding.
    void switchEncoding(ColorEncoding encoding);
    // Reports the sample under the newest pointer position, or emptyImage where there is none.
    void confirmCurrentSample();
    // For the panel's closing: no more sampling, the arrow cursor.
    void stopSampling();
    // Takes the keyboard for this panel: override-redirect panels never get the input focus, so
    // the keys reach the picker only through a grab. Retried until the panel is on screen.
    void takeKeyboard();
    // Escape that reached the panel rather than the view.
    void cancelFromPanel() { emit cancelled(); }

    ColorEncoding encoding() const { return encoding_; }
    const std::optional<QPointF>& mouseLocation() const { return mouseLocation_; }
    const std::optional<QPointF>& latestPointerLocation() const { return latestPointerLocation_; }
    const std::optional<Point>& currentImagePoint() const { return currentImagePoint_; }
    const std::optional<ColorSample>& currentSample() const { return currentSample_; }
    const QImage& snapshot() const { return snapshot_; }
    bool isPointerUpdatePending() const { return refreshTimer_.isActive(); }
    // How many times the view has sampled; shows the coalescing.
    int samplingCount() const { return samplingCount_; }
    // Where the loupe card is drawn now; empty without a sample.
    QRectF loupeCardRect() const;

signals:
    void selected(const tavrinox::ColorSample& sample);
    void cancelled();
    // The user asked for the next encoding; the owner switches every panel.
    void encodingChangeRequested(tavrinox::ColorEncoding encoding);
    void failed(std::exception_ptr error);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // The panel under the pointer takes the keys, so Return confirms where the user looks.
    void enterEvent(QEnterEvent* event) override;

private:
    void updateSample(QPointF point);
    void invalidatePointerDecorations();
    void refreshFired();
    void handleModifiers(Qt::KeyboardModifiers now);
    void paintCrosshair(QPainter& painter) const;
    void paintHint(QPainter& painter) const;

    QImage snapshot_;
    ColorEncoding encoding_;
    AppStrings strings_;
    std::shared_ptr<ScreenCaptureProvider> pointerSource_;
    std::optional<QPointF> mouseLocation_;
    std::optional<QPointF> latestPointerLocation_;
    QPointF pointerLocation(QPointF reported) const;
    std::optional<Point> currentImagePoint_;
    std::optional<ColorSample> currentSample_;
    // The card's texts and their sizes, measured once per sample.
    std::optional<LoupeLabels> currentLabels_;
    QTimer refreshTimer_;
    Qt::KeyboardModifiers previousModifiers_;
    QTimer keyboardGrabRetry_;
    bool samplingActive_ = true;
    int samplingCount_ = 0;
};

} // namespace tavrinox
