#pragma once

// Photographs every display together before the selection overlay appears.

#include "app/capture/CaptureExclusionRegistry.h"
#include "app/capture/FrozenScreenCapture.h"
#include "app/capture/ScreenCaptureKitService.h"
#include "app/foundation/PerformanceSignposts.h"

#include <QCoro/QCoroTask>
#include <QFuture>

#include <functional>
#include <memory>

namespace tavrinox {

struct FrozenScreenCaptureRequest {
    std::uint32_t displayID = 0;
    Rect appKitFrame;
    Rect captureFrame;
    double nativeDisplayScale = 1;
};

class FrozenScreenCaptureService {
public:
    // includeCursor reads the "capture.includeCursor.v1" preference; the application passes
    // `Settings::includeCursor` (app/settings/Settings.h) over its user defaults.
    // `exclusions` (optional, read on the GUI thread at each freeze) lists our own windows that
    // every freeze leaves out, such as pinned panels while they are excluded from captures.
    FrozenScreenCaptureService(ScreenCaptureKitService screenCaptureKitService, std::function<bool()> includeCursor,
                               std::shared_ptr<const CaptureExclusionRegistry> exclusions = nullptr);

    // GUI thread. One capture per display, all running at once; the first failure is the
    // failure of the whole freeze. The registry's windows are left out besides the given ones.
    QCoro::Task<FrozenScreenCapture> freezeDesktop(QList<std::uint32_t> excludingWindowIDs = {}) const;
    // The same, with the GUI thread waiting: for a freeze that must be done before the next
    // request of this process reaches the display (a menu about to open).
    FrozenScreenCapture freezeDesktopNow(QList<std::uint32_t> excludingWindowIDs = {}) const;

    // The requests for the current screens (screens without a display number are left out).
    QList<FrozenScreenCaptureRequest> requests() const;

    const ScreenCaptureKitService& screenCaptureKitService() const { return screenCaptureKitService_; }

private:
    struct Collected;
    // The captures of one freeze, started on the thread pool.
    struct Freeze {
        std::shared_ptr<Collected> collected;
        QList<QFuture<void>> children;
        SignpostIntervalState interval;
    };
    Freeze startFreeze(QList<std::uint32_t> excludingWindowIDs) const;
    static FrozenScreenCapture finishFreeze(const Freeze& freeze);

    ScreenCaptureKitService screenCaptureKitService_;
    std::function<bool()> includeCursor_;
    std::shared_ptr<const CaptureExclusionRegistry> exclusions_;
};

} // namespace tavrinox
