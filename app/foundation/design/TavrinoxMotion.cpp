/*
 * Turns a motion style into a timing and moves numbers along it. A style first becomes an
 * Animation, or none under reduced motion; configure then writes its duration, easing curve and
 * loop count onto a QVariantAnimation. MotionValue owns one such animation and looks the timing up
 * again whenever it sets off for a new target or a pulse, so a changed preference counts from the
 * next move. Animation frames and immediate jumps both end in setValue, which stores the number
 * and announces it if it differs.
 */
#include "app/foundation/design/TavrinoxMotion.h"

#include <QPointF>
#include <QVariantAnimation>
#include <QWidget>

#include <cmath>

#include "app/foundation/design/AccessibilityPreferences.h"

namespace tavrinox::TavrinoxMotion {
namespace {

// Natural-frequency periods until a spring settles to within 0.1 % (ζ = 1 and ζ = 0.74 both
// need about 9.3 radians).
constexpr double kSettleRadians = 9.3;
constexpr double kTwoPi = 6.283185307179586;

// Position at fraction t of the run for a spring that starts at rest at 0 and is pulled to 1. With
// zeta below 1 it overshoots before settling, by about 3 % at 0.74, so users of a bouncy value
// must cope with numbers slightly past the target.
double springProgress(double t, double zeta)
{
    // The formulas only come close to 1 (about 0.999 at the end), so the last frame is pinned to
    // land exactly on the target.
    if (t >= 1.0) {
        return 1.0;
    }
    const double tau = t * kSettleRadians;
    // Critical damping needs its own formula: wd below would be 0 and zeta / wd a division by
    // zero.
    if (zeta >= 1.0) {
        return 1.0 - (1.0 + tau) * std::exp(-tau);
    }
    const double wd = std::sqrt(1.0 - zeta * zeta);
    return 1.0 - std::exp(-zeta * tau) * (std::cos(wd * tau) + zeta / wd * std::sin(wd * tau));
}

qreal criticallyDampedSpring(qreal t) { return springProgress(t, 1.0); }
qreal bouncySpring(qreal t) { return springProgress(t, 0.74); }

// A pulse goes there in the first half of the loop and back in the second.
qreal criticallyDampedPulse(qreal t) { return t < 0.5 ? springProgress(t * 2, 1.0) : 1.0 - springProgress(t * 2 - 1, 1.0); }

Animation spring(double response, double damping) { return {Animation::Curve::spring, response, damping, 0, false}; }
Animation easeOut(double seconds) { return {Animation::Curve::easeOut, seconds, 1, 0, false}; }
Animation easeIn(double seconds) { return {Animation::Curve::easeIn, seconds, 1, 0, false}; }

} // namespace

int Animation::durationMilliseconds() const
{
    // One natural period is 2π radians, so a response of 0.22 s takes 0.22 * 9.3 / 6.283 = 0.326
    // s, or 326 ms, to settle. Ease curves use their seconds unchanged.
    const double s = curve == Curve::spring ? seconds * kSettleRadians / kTwoPi : seconds;
    return static_cast<int>(std::lround(s * 1000.0));
}

QEasingCurve Animation::easingCurve() const
{
    switch (curve) {
    case Curve::spring: {
        // setCustomType takes a plain function pointer that cannot carry the damping, so each
        // ratio has its own function. Any fraction below 1 runs with 0.74.
        QEasingCurve easing;
        if (repeatsForeverReversing) {
            easing.setCustomType(criticallyDampedPulse);
        } else {
            easing.setCustomType(dampingFraction >= 1.0 ? criticallyDampedSpring : bouncySpring);
        }
        return easing;
    }
    case Curve::easeOut: {
        QEasingCurve easing(QEasingCurve::BezierSpline);
        easing.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
        return easing;
    }
    case Curve::easeIn: {
        QEasingCurve easing(QEasingCurve::BezierSpline);
        easing.addCubicBezierSegment(QPointF(0.42, 0), QPointF(1, 1), QPointF(1, 1));
        return easing;
    }
    }
    return {};
}

std::optional<Animation> animation(Style style, bool reduceMotion)
{
    if (reduceMotion) {
        return std::nullopt;
    }
    switch (style) {
    case Style::standard:
        return spring(0.22, 1);
    case Style::pageTransition:
        return spring(0.18, 1);
    case Style::keyPress: {
        Animation pulse = spring(0.72, 1);
        pulse.repeatsForeverReversing = true;
        return pulse;
    }
    case Style::hover:
        return easeOut(0.12);
    case Style::press:
        return easeOut(0.08);
    case Style::spring:
        return spring(0.34, 0.74);
    case Style::appear:
        return easeOut(0.2);
    case Style::dismiss:
        return easeIn(0.14);
    case Style::valueChange:
        return spring(0.16, 1);
    }
    return std::nullopt;
}

std::optional<Animation> animation(Style style)
{
    return animation(style, AccessibilityPreferences::reduceMotion());
}

void configure(QVariantAnimation& target, const Animation& animation)
{
    const int oneWay = animation.durationMilliseconds();
    // The pulse curve covers both directions, so its loop needs twice the time: keyPress takes
    // 1066 ms each way and 2132 ms per loop. A loop count of -1 repeats until stopped.
    target.setDuration(animation.repeatsForeverReversing ? oneWay * 2 : oneWay);
    target.setEasingCurve(animation.easingCurve());
    target.setLoopCount(animation.repeatsForeverReversing ? -1 : 1);
}

} // namespace tavrinox::TavrinoxMotion

namespace tavrinox {

MotionValue::MotionValue(TavrinoxMotion::Style style, double initial, QObject* parent)
    : QObject(parent), style_(style), value_(initial), target_(initial), animation_(new QVariantAnimation(this))
{
    connect(animation_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { setValue(v.toDouble()); });
}

bool MotionValue::isAnimating() const { return animation_->state() == QAbstractAnimation::Running; }

void MotionValue::setTarget(double target)
{
    // Repeating the target must not restart a run already under way. After stop() halfway nothing
    // runs and the value differs from the target, so the same target then finishes the move.
    if (target == target_ && (isAnimating() || value_ == target)) {
        return;
    }
    target_ = target;
    animation_->stop();
    const auto motion = TavrinoxMotion::animation(style_);
    // Nothing animates where nobody can see it: a hidden widget takes its first state at once.
    const auto* widget = qobject_cast<const QWidget*>(parent());
    if (!motion || (widget && !widget->isVisible())) {
        setValue(target);
        return;
    }
    TavrinoxMotion::configure(*animation_, *motion);
    // Starting from the current value lets a new target take over mid-run without a jump.
    animation_->setStartValue(value_);
    animation_->setEndValue(target);
    animation_->start();
}

void MotionValue::startPulse(double peak)
{
    animation_->stop();
    target_ = peak;
    const auto motion = TavrinoxMotion::animation(style_);
    if (!motion || !motion->repeatsForeverReversing) {
        // Reduced motion keeps the view still.
        return;
    }
    TavrinoxMotion::configure(*animation_, *motion);
    // A pulse starts from 0 whatever the current value is; its curve also ends there, so
    // successive loops join without a step.
    animation_->setStartValue(0.0);
    animation_->setEndValue(peak);
    animation_->start();
}

void MotionValue::stop() { animation_->stop(); }

void MotionValue::jumpTo(double value)
{
    animation_->stop();
    target_ = value;
    setValue(value);
}

void MotionValue::setValue(double value)
{
    if (value == value_) {
        return;
    }
    // Stored before the signal, so a slot that reads value() gets the new number.
    value_ = value;
    emit valueChanged(value_);
}

} // namespace tavrinox
