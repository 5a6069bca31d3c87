/*
 * Turns pointer and key events over one frozen screen image into colour samples and paints the
 * image, dimming, crosshair, loupe card and hint. A mouse move only records the newest position
 * and starts a one-shot timer; when that fires, movePointer() samples and repaints both the place
 * left and the place reached. Clicks and confirmations do not wait for the timer, so the reported
 * sample belongs to the newest position. latestPointerLocation_ may therefore run ahead of
 * mouseLocation_, which matches what is drawn. Results leave through signals, and stopSampling()
 * ends the timers and the keyboard grab.
 */
#include "app/color/ColorPickerOverlayView.h"

#include "app/capture/DevicePixels.h"
#include "app/capture/FrozenBackdrop.h"

#include "app/color/ColorPickerKeyboardInput.h"
#include "app/color/ColorPickerLoupeCard.h"
#include "app/color/ColorPickerOverlayError.h"
#include "app/foundation/design/TavrinoxFont.h"
#include "core/color/CGImageColorSampler.h"
#include "core/color/ColorLoupeGeometry.h"
#include "platform/ScreenCaptureProvider.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace tavrinox {

namespace {

// Black at this opacity shows a white pixel at about 199 of 255. Samples are read from snapshot_
// itself, so the dimming does not alter them.
constexpr double kDimmingAlpha = 0.22;
// The card's shadow reaches this far beyond it.
constexpr int kCardShadowReach = 36;
constexpr int kHintMargin = 24;
// Room for the hint's wrapped lines.
constexpr int kHintBandHeight = 96;
// Qt splits a blend of many rows over its global thread pool. For the pointer's vertical strip,
// 4 pixels wide and a screen high, the hand-offs cost more than the pixels: at 4K a move took
// 9.3-11.1 ms that way and 4.1-5.4 ms in bands of this height, each of which stays on this thread.
constexpr int kPaintBandRows = 64;

const LocalizedText kHint{
    "Click, Shift, or Enter to confirm; Alt switches color space; Esc cancels.",
    "点击、Shift 或 Enter 确认；Alt 切换色彩空间；Esc 取消。",
    "クリック、Shift、Enter で確定。Alt で色空間を切り替え、Esc でキャンセル。",
    "Haz clic, pulsa Mayús o Intro para confirmar; Alt cambia el espacio de color; Esc cancela.",
    "클릭, Shift 또는 Enter로 확정하고 Alt로 색 공간을 전환하며 Esc로 취소합니다.",
};

// Gives the flag that belongs to a modifier's own key code, since a press event's modifiers()
// cannot be relied on to include the key just pressed. NoModifier marks an ordinary key.
Qt::KeyboardModifier modifierOfKey(int key)
{
    switch (key) {
    case Qt::Key_Shift: return Qt::ShiftModifier;
    case Qt::Key_Alt: return Qt::AltModifier;
    case Qt::Key_Control: return Qt::ControlModifier;
    case Qt::Key_Meta: return Qt::MetaModifier;
    default: return Qt::NoModifier;
    }
}

// A 60 Hz screen gives 17 ms and a 144 Hz screen 7 ms. The lower bound keeps rates above 2000 Hz
// from rounding to 0, and a missing screen or a rate below 1 gives 16 ms.
int refreshIntervalMilliseconds(const QScreen* screen)
{
    const qreal rate = screen ? screen->refreshRate() : 0;
    return rate >= 1 ? std::max(1, int(std::lround(1000.0 / rate))) : 16;
}

} // namespace

ColorPickerOverlayView::ColorPickerOverlayView(QImage snapshot, ColorEncoding encoding, AppStrings strings,
                                               std::shared_ptr<ScreenCaptureProvider> pointerSource,
                                               QWidget* parent)
    : QWidget(parent),
      snapshot_(std::move(snapshot)),
      encoding_(encoding),
      strings_(strings),
      pointerSource_(std::move(pointerSource)),
      // Modifiers still held from the shortcut that started the pick are not new presses.
      previousModifiers_(QGuiApplication::queryKeyboardModifiers())
{
    // Qt no longer clears the background, so paintEvent() has to cover every pixel of its region
    // before it lays anything translucent on top.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, moves would arrive only while a button is held and the loupe would not
    // follow a free pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::CrossCursor);
    refreshTimer_.setSingleShot(true);
    refreshTimer_.setTimerType(Qt::PreciseTimer);
    // A provisional interval from the primary screen; showEvent() replaces it with that of the
    // screen the view is shown on.
    refreshTimer_.setInterval(refreshIntervalMilliseconds(QGuiApplication::primaryScreen()));
    connect(&refreshTimer_, &QTimer::timeout, this, &ColorPickerOverlayView::refreshFired);
    keyboardGrabRetry_.setInterval(20);
    connect(&keyboardGrabRetry_, &QTimer::timeout, this, &ColorPickerOverlayView::takeKeyboard);
}

// Runs on pointer entry and again on each tick of keyboardGrabRetry_, so its steps must bear
// repetition. The retry ends when the grab succeeds, sampling stops or the window has no native
// handle.
void ColorPickerOverlayView::takeKeyboard()
{
    QWindow* handle = window()->windowHandle();
    if (!samplingActive_ || !handle) {
        keyboardGrabRetry_.stop();
        return;
    }
    setFocus(Qt::OtherFocusReason);
    // Without a window system to grab from (offscreen) the focus alone carries the keys.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        keyboardGrabRetry_.stop();
        return;
    }
    // grabKeyboard() routes the application's keys to this view, and the check keeps retries from
    // repeating it. The window grab that follows asks the X server, which refuses while the window
    // is not yet viewable; its result decides whether to try again.
    if (QWidget::keyboardGrabber() != this) {
        grabKeyboard();
    }
    if (handle->setKeyboardGrabEnabled(true)) {
        keyboardGrabRetry_.stop();
    } else if (!keyboardGrabRetry_.isActive()) {
        keyboardGrabRetry_.start();
    }
}

QString ColorPickerOverlayView::hintText(AppLanguage language) { return kHint.in(resolvedLanguage(language)); }

void ColorPickerOverlayView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (const QScreen* s = screen()) {
        refreshTimer_.setInterval(refreshIntervalMilliseconds(s));
    }
    // The screen under the pointer shows its loupe at once; the others wait for the pointer.
    const QPointF pointer = pointerLocation(mapFromGlobal(QCursor::pos()));
    if (rect().contains(pointer.toPoint())) {
        latestPointerLocation_ = pointer;
        movePointer(pointer);
    }
}

void ColorPickerOverlayView::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    if (samplingActive_) {
        takeKeyboard();
    }
}

// The first invalidation must come before the position and labels change, because the old card's
// rectangle is computed from them; without it the old crosshair and card would stay on screen. The
// second covers the new place.
void ColorPickerOverlayView::movePointer(QPointF point)
{
    invalidatePointerDecorations();
    mouseLocation_ = point;
    updateSample(point);
    invalidatePointerDecorations();
}

void ColorPickerOverlayView::updateSample(QPointF point)
{
    // Without an image or a laid-out size the results are cleared, so no card is drawn and a
    // confirmation reports emptyImage.
    if (snapshot_.isNull() || width() <= 0 || height() <= 0) {
        currentImagePoint_.reset();
        currentSample_.reset();
        currentLabels_.reset();
        return;
    }
    ++samplingCount_;
    // The colour geometry counts y upwards from the bottom edge.
    Point viewPoint{point.x(), height() - point.y()};
    // This whole-view rectangle stays in use when the snapshot does not match the view pixel for
    // pixel; the pointer is then mapped against the view's full size.
    Rect covered(0, 0, width(), height());
    const double scale = devicePixelRatioF();
    if (isFrameAtScale(snapshot_.size(), QSizeF(size()), scale)) {
        // The snapshot is shown pixel for pixel: the sample is the centre of the device pixel under
        // the pointer, within the points the image itself covers.
        const QPoint pixel = devicePixelAt(point, scale);
        // Example at scale 1.5 with an image 1080 pixels high: covered is 720 points high, and
        // pixel (15, 30) has its centre 10.33 points from the left and 20.33 from the top, so
        // viewPoint becomes (10.33, 699.67). Aiming at the centre keeps rounding from choosing a
        // neighbouring pixel.
        covered = Rect(0, 0, snapshot_.width() / scale, snapshot_.height() / scale);
        viewPoint = Point{(pixel.x() + 0.5) / scale, covered.height() - (pixel.y() + 0.5) / scale};
    }
    const Point imagePoint = ColorLoupeGeometry::imagePoint(viewPoint, covered,
                                                            Size{double(snapshot_.width()), double(snapshot_.height())});
    currentImagePoint_ = imagePoint;
    // If sampling or the label layout throws, both results are dropped together, so a sample is
    // not offered without its card. The image point stays set.
    try {
        currentSample_ = CGImageColorSampler::sample(snapshot_, imagePoint, encoding_);
        currentLabels_ = makeLoupeLabels(*currentSample_, imagePoint);
    } catch (const std::exception&) {
        currentSample_.reset();
        currentLabels_.reset();
    }
}

QRectF ColorPickerOverlayView::loupeCardRect() const
{
    if (!mouseLocation_ || !currentLabels_) {
        return {};
    }
    return loupeCardFrame(*currentLabels_, *mouseLocation_, QSizeF(size()));
}

void ColorPickerOverlayView::invalidatePointerDecorations()
{
    if (!mouseLocation_) {
        return;
    }
    const qreal x = mouseLocation_->x(), y = mouseLocation_->y();
    // The strips are 4 points wide for a 3-point line because the line is drawn at the half point.
    // For y = 10.9 it covers 9 to 12, and the strip from 8.9 to 12.9 is widened to 8 to 13.
    update(QRectF(0, y - 2, width(), 4).toAlignedRect());
    update(QRectF(x - 2, 0, 4, height()).toAlignedRect());
    // The ring's radius of 8 plus half of its 4-point pen reaches 10 points, and its centre lies
    // up to half a point from the pointer, so 11 covers it.
    update(QRectF(x - 11, y - 11, 22, 22).toAlignedRect());
    const QRectF card = loupeCardRect();
    if (!card.isEmpty()) {
        update(card.adjusted(-kCardShadowReach, -kCardShadowReach, kCardShadowReach, kCardShadowReach).toAlignedRect());
    }
}

void ColorPickerOverlayView::switchEncoding(ColorEncoding encoding)
{
    invalidatePointerDecorations();
    encoding_ = encoding;
    // The newest recorded position wins, so a move still waiting for the timer is used here; when
    // the timer fires it finds both positions equal and does nothing. Before any pointer position
    // is known, only the encoding is stored for the first sample.
    const std::optional<QPointF> point = latestPointerLocation_ ? latestPointerLocation_ : mouseLocation_;
    if (!point) {
        return;
    }
    mouseLocation_ = point;
    updateSample(*point);
    invalidatePointerDecorations();
}

void ColorPickerOverlayView::confirmCurrentSample()
{
    // A confirmation right after a move uses the newest position, not the last refresh's.
    if (latestPointerLocation_ && (!mouseLocation_ || *mouseLocation_ != *latestPointerLocation_)) {
        refreshTimer_.stop();
        movePointer(*latestPointerLocation_);
    }
    // A missing sample still yields an answer, so the owner's pick does not stay open after a
    // confirmation.
    if (currentSample_) {
        emit selected(*currentSample_);
    } else {
        emit failed(std::make_exception_ptr(ColorPickerOverlayError::emptyImage()));
    }
}

void ColorPickerOverlayView::stopSampling()
{
    // From here on moves do not start the timer, clicks are passed on unhandled and takeKeyboard()
    // gives up.
    samplingActive_ = false;
    refreshTimer_.stop();
    keyboardGrabRetry_.stop();
    // Another panel may have taken the keyboard since, and its grab must not be released from
    // here.
    if (QWidget::keyboardGrabber() == this) {
        releaseKeyboard();
    }
    setCursor(Qt::ArrowCursor);
}

void ColorPickerOverlayView::refreshFired()
{
    // A pointer that has returned to the place already sampled costs no new sampling.
    if (samplingActive_ && latestPointerLocation_ && (!mouseLocation_ || *mouseLocation_ != *latestPointerLocation_)) {
        movePointer(*latestPointerLocation_);
    }
}

QPointF ColorPickerOverlayView::pointerLocation(QPointF reported) const
{
    // Mouse events carry whole points; on a scaled screen a point spans several device pixels,
    // and the sample is the one under the pointer.
    if (pointerSource_) {
        if (const std::optional<QPointF> global = pointerSource_->pointerPosition()) {
            const QPointF local = mapFromGlobal(*global);
            // The finer position counts only when it agrees with the event to within a point. For
            // a reported (100, 50), a source at (100.67, 50.33) is used, while (103, 50) means the
            // pointer has moved on since the event and the reported point stands.
            if (std::abs(local.x() - reported.x()) <= 1 && std::abs(local.y() - reported.y()) <= 1) {
                return local;
            }
        }
    }
    return reported;
}

void ColorPickerOverlayView::mouseMoveEvent(QMouseEvent* event)
{
    latestPointerLocation_ = pointerLocation(event->position());
    // A running timer is left alone; restarting it on each move would put off sampling for as long
    // as moves come faster than the interval.
    if (samplingActive_ && !refreshTimer_.isActive()) {
        refreshTimer_.start();
    }
}

void ColorPickerOverlayView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !samplingActive_) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    latestPointerLocation_ = pointerLocation(event->position());
    refreshTimer_.stop();
    movePointer(*latestPointerLocation_);
    confirmCurrentSample();
}

void ColorPickerOverlayView::handleModifiers(Qt::KeyboardModifiers now)
{
    // Compares the modifiers held before and after the event. A held key that repeats brings two
    // equal states, so there is no change to act on.
    const ColorPickerModifierCommand command = colorPickerModifierCommand(previousModifiers_, now);
    previousModifiers_ = now;
    if (command == ColorPickerModifierCommand::switchEncoding) {
        // encoding_ is not changed here; this view follows when its owner calls switchEncoding().
        emit encodingChangeRequested(nextEncoding(encoding_));
    } else if (command == ColorPickerModifierCommand::confirm) {
        confirmCurrentSample();
    }
}

void ColorPickerOverlayView::keyPressEvent(QKeyEvent* event)
{
    if (const Qt::KeyboardModifier modifier = modifierOfKey(event->key()); modifier != Qt::NoModifier) {
        event->accept();
        handleModifiers(event->modifiers() | modifier);
        return;
    }
    switch (colorPickerKeyCommand(event->key(), event->modifiers())) {
    case ColorPickerKeyCommand::confirm:
        event->accept();
        // Holding the key down confirms once; the repeats are still accepted so that they do not
        // travel on to the panel.
        if (!event->isAutoRepeat()) {
            confirmCurrentSample();
        }
        return;
    case ColorPickerKeyCommand::cancel:
        event->accept();
        emit cancelled();
        return;
    case ColorPickerKeyCommand::unhandled:
        QWidget::keyPressEvent(event);
        return;
    }
}

void ColorPickerOverlayView::keyReleaseEvent(QKeyEvent* event)
{
    // The released key's flag is removed by hand, because modifiers() may still contain it and the
    // next press would then look like no change.
    if (const Qt::KeyboardModifier modifier = modifierOfKey(event->key()); modifier != Qt::NoModifier) {
        // Releasing does nothing but lets the next press count again.
        previousModifiers_ = event->modifiers() & ~modifier;
        event->accept();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void ColorPickerOverlayView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setClipRegion(event->region());
    // Rectangle by rectangle (the bounding rectangle of two crossing strips is the whole screen),
    // and band by band.
    for (const QRect& area : event->region()) {
        // An area 2160 rows high is painted as 33 bands of 64 rows and a last one of 48. bottom()
        // is the last row inside the area, hence the + 1.
        for (int top = area.top(); top <= area.bottom(); top += kPaintBandRows) {
            const QRect band(area.left(), top, area.width(), std::min(kPaintBandRows, area.bottom() + 1 - top));
            drawFrozenBackdrop(painter, snapshot_, QSizeF(size()), devicePixelRatioF(), band);
            // The rectangles of a region do not overlap, so each pixel is dimmed once; a second
            // fill over the same pixel would darken it further.
            painter.fillRect(band, QColor::fromRgbF(0, 0, 0, kDimmingAlpha));
            // The whole crosshair is drawn for each band and cut to it. Restoring lifts the cut,
            // as otherwise the next band would be intersected with this one and come out empty.
            painter.save();
            painter.setClipRect(band, Qt::IntersectClip);
            paintCrosshair(painter);
            painter.restore();
        }
    }
    if (mouseLocation_ && currentSample_ && currentImagePoint_ && currentLabels_ && !snapshot_.isNull()) {
        drawLoupeCard(painter, *currentLabels_, *currentSample_, snapshot_,
                      *currentImagePoint_, *mouseLocation_, QSizeF(size()));
    }
    // The hint sits in the top band; most pointer repaints are elsewhere.
    if (event->region().intersects(QRect(0, 0, width(), 2 * kHintMargin + kHintBandHeight))) {
        // Painted last, so the hint stays above the loupe card where the two meet in the top 144
        // points.
        paintHint(painter);
    }
}

void ColorPickerOverlayView::paintCrosshair(QPainter& painter) const
{
    if (!mouseLocation_) {
        return;
    }
    // Through the middle of the pointer's pixel, so the one-point line is crisp.
    const qreal x = std::floor(mouseLocation_->x()) + 0.5, y = std::floor(mouseLocation_->y()) + 0.5;
    QPainterPath lines;
    lines.moveTo(0, y);
    lines.lineTo(width(), y);
    lines.moveTo(x, 0);
    lines.lineTo(x, height());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    // Each shape is stroked wide and dark, then narrow and light, which leaves a dark rim on both
    // sides and keeps it visible on light and dark colours alike.
    painter.setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.58f), 3));
    painter.drawPath(lines);
    painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.92f), 1));
    painter.drawPath(lines);
    const QRectF ring(x - 8, y - 8, 16, 16);
    painter.setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.94f), 4));
    painter.drawEllipse(ring);
    painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.92f), 1.5));
    painter.drawEllipse(ring);
    painter.restore();
}

void ColorPickerOverlayView::paintHint(QPainter& painter) const
{
    const QString text = hintText(strings_.language);
    const QFont font = TavrinoxFont::systemFont(14, QFont::Medium);
    // Keeps the width positive on a view narrower than the two margins, 48 points.
    const int w = std::max(1, width() - 2 * kHintMargin);
    const QFontMetricsF metrics(font);
    // The height of 48 is no limit: the measured rectangle grows when the text wraps onto more
    // lines, and area takes that height.
    const QRectF measured = metrics.boundingRect(QRectF(0, 0, w, 48), Qt::TextWordWrap, text);
    const QRectF area(kHintMargin, kHintMargin, w, std::ceil(measured.height()));
    painter.save();
    painter.setFont(font);
    // A dark under-stroke keeps the white text readable over light screens.
    painter.setPen(QColor::fromRgbF(0, 0, 0, 0.55f));
    painter.drawText(area.translated(0, 1), Qt::TextWordWrap, text);
    painter.setPen(QColor::fromRgbF(1, 1, 1, 0.96f));
    painter.drawText(area, Qt::TextWordWrap, text);
    painter.restore();
}

} // namespace tavrinox
