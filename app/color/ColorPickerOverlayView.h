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
#include <functional>
#include <optional>

namespace tavrinox {

class ColorPickerOverlayView : public QWidget {
    Q_OBJECT
public:
    struct Callbacks {
        std::function<void(const ColorSample&)> onSelected;
        std::function<void()> onCancel;
        std::function<void(ColorEncoding)> onEncodingChanged;
        std::function<void(std::exception_ptr)> onFailure;
        // The pointer in global coordinates, finer than the whole points mouse events carry; none
        // when unknown.
        std::function<std::optional<QPointF>()> precisePointer;
    };

    // `snapshot` is the screen's frozen image in device pixels; a null image (its capture
    // failed) leaves the view without samples.
    ColorPickerOverlayView(QImage snapshot, ColorEncoding encoding, AppStrings strings, Callbacks callbacks,
                           QWidget* parent = nullptr);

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
    void cancelFromPanel()
    {
        if (callbacks_.onCancel) {
            callbacks_.onCancel();
        }
    }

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
    Callbacks callbacks_;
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
