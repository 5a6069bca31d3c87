#pragma once

// Photographs every display together before the selection overlay appears.

#include "app/capture/FrozenScreenCapture.h"
#include "app/capture/ScreenCaptureKitService.h"

#include <QCoro/QCoroTask>

#include <functional>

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
    // loadIncludeCursorPreference (app/output/ExportPreferences.h) over its user defaults.
    FrozenScreenCaptureService(ScreenCaptureKitService screenCaptureKitService, std::function<bool()> includeCursor);

    // GUI thread. One capture per display, all running at once; the first failure is the
    // failure of the whole freeze.
    QCoro::Task<FrozenScreenCapture> freezeDesktop(QList<std::uint32_t> excludingWindowIDs = {}) const;

    // The requests for the current screens (screens without a display number are left out).
    QList<FrozenScreenCaptureRequest> requests() const;

    const ScreenCaptureKitService& screenCaptureKitService() const { return screenCaptureKitService_; }

private:
    ScreenCaptureKitService screenCaptureKitService_;
    std::function<bool()> includeCursor_;
};

} // namespace tavrinox
