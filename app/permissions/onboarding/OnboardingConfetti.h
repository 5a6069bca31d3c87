#pragma once

// The short confetti burst of the setup's completion screen: 40 pieces that fly out and up from
// a third of the way down, spin, fall, fade over the last half second and are gone after two
// seconds, when the widget stops redrawing. Clicks pass through it.

#include <QColor>
#include <QDateTime>
#include <QElapsedTimer>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QTimer>
#include <QWidget>

namespace tavrinox {

struct ConfettiPiece {
    QPointF center;
    qreal rotation = 0;  // radians
    int colorIndex = 0;  // into confettiColors()
    qreal opacity = 1;
};

// Where each piece is `t` seconds after the start; none before the start or from 2 s on.
QList<ConfettiPiece> confettiPieces(QSizeF size, double t);
// Orange, pink, cyan, mint, yellow.
const QList<QColor>& confettiColors();

class OnboardingConfetti : public QWidget {
public:
    static constexpr double kDurationSeconds = 2.0;

    OnboardingConfetti(QDateTime started, QWidget* parent = nullptr);

    bool isFinished() const { return finished_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double elapsedSeconds() const;

    QDateTime started_;
    QTimer frames_;
    bool finished_ = false;
};

} // namespace tavrinox
