/*
 * Computes and paints a confetti burst from elapsed time alone. A repeating timer only asks for
 * repaints; each paint recomputes all pieces for the current moment, so a skipped frame does not
 * disturb the motion. Both the frame timer and a one-shot timer can set the finished flag, after
 * which painting does nothing.
 */
#include "app/permissions/onboarding/OnboardingConfetti.h"

#include <QPainter>

#include <cmath>

namespace tavrinox {

QList<ConfettiPiece> confettiPieces(QSizeF size, double t)
{
    QList<ConfettiPiece> pieces;
    // Written as a negated range so that a NaN time also yields no pieces.
    if (!(t >= 0 && t < OnboardingConfetti::kDurationSeconds)) {
        return pieces;
    }
    const double w = size.width();
    const double h = size.height();
    const double fall = 120 * t * t;
    const double spin = 3 * t;
    // Full opacity until 1.5 s, then a linear fade: at 1.75 s it is (2 - 1.75) * 2 = 0.5.
    const double opacity = std::min((2 - t) * 2, 1.0);
    pieces.reserve(40);
    for (int i = 0; i < 40; ++i) {
        const double a = i * 2.39996;
        // Speed in pixels per second, from 80 to at most 229: piece 5 gets 80 + 155 % 150 = 85.
        const double d = 80 + ((31 * i) % 150);
        const double x = 0.5 * w + std::cos(a) * d * t;
        // y grows downwards, so subtracting the absolute sine sends no piece down at first; `fall`
        // then pulls it back.
        const double y = 0.32 * h - std::abs(std::sin(a)) * d * t + fall;
        // The modulus must not exceed the number of entries in confettiColors(), which paintEvent
        // indexes unchecked.
        pieces.append({QPointF(x, y), a + spin, i % 5, opacity});
    }
    return pieces;
}

const QList<QColor>& confettiColors()
{
    static const QList<QColor> colors{QColor(255, 149, 0), QColor(255, 45, 85), QColor(50, 173, 230),
                                      QColor(0, 199, 190), QColor(255, 204, 0)};
    return colors;
}

OnboardingConfetti::OnboardingConfetti(QDateTime started, QWidget* parent) : QWidget(parent), started_(std::move(started))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setAccessibleName(QString());
    frames_.setInterval(16);
    connect(&frames_, &QTimer::timeout, this, [this] {
        if (elapsedSeconds() >= kDurationSeconds) {
            frames_.stop();
            finished_ = true;
        }
        update();
    });
    frames_.start();
    // Ends even when no frame is drawn (hidden window): the burst never outlives its two seconds.
    QTimer::singleShot(int(kDurationSeconds * 1000), this, [this] {
        frames_.stop();
        finished_ = true;
        update();
    });
}

double OnboardingConfetti::elapsedSeconds() const { return started_.msecsTo(QDateTime::currentDateTime()) / 1000.0; }

void OnboardingConfetti::paintEvent(QPaintEvent*)
{
    if (finished_) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QList<QColor>& colors = confettiColors();
    for (const ConfettiPiece& piece : confettiPieces(size(), elapsedSeconds())) {
        // Translation and rotation accumulate, so each piece needs its own saved state.
        painter.save();
        painter.setOpacity(piece.opacity);
        painter.translate(piece.center);
        painter.rotate(qRadiansToDegrees(piece.rotation));
        painter.fillRect(QRectF(-3, -5, 6, 10), colors[piece.colorIndex]);
        painter.restore();
    }
}

} // namespace tavrinox
