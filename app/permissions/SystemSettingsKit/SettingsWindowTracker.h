#pragma once

// Follows the settings program's window while the guidance runs: polls the window list 30
// times a second, reports the largest on-screen window of the settings program's class (wider
// than 320 and taller than 240) in the toolkit's coordinates whenever it changes, and reports
// the end when the program has shown no window for 12 polls in a row after it was first seen.
// GUI thread only. The window manager keeps the list current, so no other notifications are
// needed.

#include "core/geometry/Geometry.h"
#include "core/layout/GuidancePanelGeometry.h"
#include "platform/ScreenCaptureProvider.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace tavrinox {

class SettingsWindowTracker : public QObject {
    Q_OBJECT
public:
    static constexpr double pollInterval = 1.0 / 30;
    static constexpr int missingAppThreshold = 12;

    SettingsWindowTracker(std::shared_ptr<ScreenCaptureProvider> windows, QString windowClass,
                          QObject* parent = nullptr);
    ~SettingsWindowTracker() override;

    std::function<void(const Rect&)> onFrameChange;
    std::function<void()> onTrackingEnded;

    const std::optional<Rect>& currentFrame() const { return currentFrame_; }
    bool isRunning() const { return timer_.isActive(); }
    const QString& windowClass() const { return windowClass_; }

    // X11 has no trust prompt: the flag is accepted for the callers' sake and changes nothing.
    void start(bool promptForAccessibilityTrust = false);
    void stop();
    // One poll; the timer calls it.
    void refresh();

    // Screens in both coordinate spaces; by default the toolkit's screens paired by display.
    std::function<std::vector<ScreenSpacePair>(const ShareableContent&)> screenPairs;

private:
    std::vector<ScreenSpacePair> toolkitScreenPairs(const ShareableContent& content) const;
    void missingApplication();

    std::shared_ptr<ScreenCaptureProvider> windows_;
    QString windowClass_;
    QTimer timer_;
    std::optional<Rect> currentFrame_;
    bool hasActiveTrackingTarget_ = false;
    int missingAppPollCount_ = 0;
};

} // namespace tavrinox
