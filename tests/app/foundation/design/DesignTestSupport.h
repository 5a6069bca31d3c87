#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>
#include <optional>

#include "app/foundation/design/AccessibilityPreferences.h"

namespace tavrinox::test {

// Sets the accessibility preferences for one test and gives them back afterwards.
class AccessibilityScope {
public:
    AccessibilityScope(bool reduceMotion, bool increaseContrast = false)
    {
        AccessibilityPreferences::setReduceMotionOverride(reduceMotion);
        AccessibilityPreferences::setIncreaseContrastOverride(increaseContrast);
    }
    ~AccessibilityScope()
    {
        AccessibilityPreferences::setReduceMotionOverride(std::nullopt);
        AccessibilityPreferences::setIncreaseContrastOverride(std::nullopt);
    }
};

// Runs the event loop until the condition holds or a second has passed.
inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 1000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

} // namespace tavrinox::test
