#pragma once

#include <atomic>
#include <memory>

#include "platform/ScreenCaptureProvider.h"

#include <QMap>
#include <QMutex>

#include <functional>

namespace tavrinox {

// An in-memory desktop: one image in capture coordinates at one pixel per point, cut and
// scaled for each capture. Records every call and can be told to fail.
class FakeScreenCaptureProvider final : public ScreenCaptureProvider {
public:
    struct Call {
        QString operation;  // "shareableContent", "captureDisplay", "captureScreenshot", ...
        Rect rect;
        QSize outputSize;
        std::uint32_t id = 0;  // display or window number
        QList<std::uint32_t> excludedWindowIDs;
        bool showsCursor = false;
        bool hasOutputSize = false;
    };

    Capabilities capabilitiesValue;
    ShareableContent content;
    QList<WindowSystemScreen> screenList;
    QMap<QString, std::uint32_t> screenDisplayIDs;  // by QScreen name
    QImage desktop;        // covers desktopFrame
    Rect desktopFrame;     // capture coordinates of the desktop image
    std::optional<QString> shareableContentError;
    std::optional<QString> captureError;
    bool answerWithoutImage = false;
    // Whether window captures stand for the window's own content (a compositor's) rather than
    // the screen; either way they are cut from `desktop`.
    bool windowContentValue = false;
    // Runs on the capturing thread before each capture answers, e.g. to hold it until a test lets it go.
    std::function<void()> beforeCapture;

    Capabilities capabilities() const override { return capabilitiesValue; }
    ShareableContent shareableContent() override;
    QImage captureDisplay(const CaptureDisplay& display, const Rect& localRect, QSize outputSize,
                          const QList<CaptureWindow>& excludedWindows, bool showsCursor) override;
    QImage captureScreenshot(const Rect& rect, QSize outputSize, bool showsCursor) override;
    QImage captureImageInRect(const Rect& rect) override;
    QImage captureWindow(const CaptureWindow& window, std::optional<QSize> outputSize) override;
    bool capturesWindowContent() override { return windowContentValue; }
    QList<WindowSystemScreen> screens() override { return screenList; }
    std::optional<std::uint32_t> displayID(const QScreen& screen) override;

    void releaseIdleMemory() override { ++idleMemoryReleases; }

    // Watches handed out for windows about to be hidden: each reports them uncovered on its
    // `pollsUntilUncovered`-th poll (none: never); `watchedWindows` lists the windows of each.
    std::optional<int> pollsUntilUncovered = 1;
    QList<QList<std::uint32_t>> watchedWindows;
    int uncoveringPolls = 0;  // of every watch together
    std::unique_ptr<UncoveringWatch> watchUncovering(const QList<std::uint32_t>& windowIDs) override;

    // Releases asked for, and images handed out whose pixels are still held by someone.
    std::atomic<int> idleMemoryReleases = 0;
    int liveImages() const { return *liveImages_; }

    QList<Call> calls() const;
    // Calls other than the shareable-content lookups.
    QList<Call> captureCalls() const;

private:
    QImage cut(const Rect& rect, QSize outputSize) const;
    QImage finish(const Call& call, const Rect& rect, QSize outputSize);

    std::shared_ptr<std::atomic<int>> liveImages_ = std::make_shared<std::atomic<int>>(0);
    mutable QMutex mutex_;
    QList<Call> calls_;
};

} // namespace tavrinox
