#pragma once

// The animation styles of the design system. Each style is a timing description; with reduce
// motion on every style yields none and the change is applied at once. Springs become easing
// curves of a damped spring that run until the spring has settled to within 0.1 %.

#include <QEasingCurve>
#include <QObject>

#include <optional>

class QVariantAnimation;

namespace tavrinox::TavrinoxMotion {

enum class Style { standard, pageTransition, keyPress, hover, press, spring, appear, dismiss, valueChange };

struct Animation {
    enum class Curve { spring, easeOut, easeIn };
    Curve curve = Curve::easeOut;
    // Spring: response in seconds. Ease curves: duration in seconds.
    double seconds = 0;
    double dampingFraction = 1;
    double blendDuration = 0;
    // A pulse: forever, reversing on each repeat.
    bool repeatsForeverReversing = false;

    // How long one run (one direction of a pulse) lasts.
    int durationMilliseconds() const;
    QEasingCurve easingCurve() const;

    friend bool operator==(const Animation&, const Animation&) = default;
};

std::optional<Animation> animation(Style style, bool reduceMotion);
// With the reduce-motion preference read now.
std::optional<Animation> animation(Style style);

// Duration, easing and looping for an animation; a pulse runs there and back within one loop.
void configure(QVariantAnimation& target, const Animation& animation);

} // namespace tavrinox::TavrinoxMotion

namespace tavrinox {

// A number that moves to each new target with a motion style (the widget analogue of animating a
// view when a value changes). Reduce motion is read at each change; when on, the value jumps.
class MotionValue : public QObject {
    Q_OBJECT
public:
    MotionValue(TavrinoxMotion::Style style, double initial, QObject* parent = nullptr);

    double value() const { return value_; }
    double target() const { return target_; }
    bool isAnimating() const;

    void setTarget(double target);
    // Starts a pulse between the current value and the target (keyPress): 0 → target → 0 ...
    void startPulse(double peak);
    void stop();
    // Stops any animation and shows `value` at once.
    void jumpTo(double value);

signals:
    void valueChanged(double value);

private:
    void setValue(double value);

    TavrinoxMotion::Style style_;
    double value_;
    double target_;
    QVariantAnimation* animation_;
};

} // namespace tavrinox
