#pragma once

// Captures a rectangle of the live screen (not of the frozen snapshot) through the capture
// service, choosing the call the capture layer offers, and logs the attempt. Used by the
// annotation editor and by the capture check of the diagnostics page. Holds no mutable state;
// GUI thread.

#include "app/capture/ScreenCaptureKitService.h"
#include "app/foundation/DebugLogStore.h"

#include <QCoro/QCoroTask>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>

#include <cstdint>
#include <exception>
#include <functional>

namespace tavrinox {

class AppSettings;

// Where a logged capture reports: an owner held weakly (AppState) and its two log calls. Once
// the owner is gone nothing is logged.
struct CaptureLogTarget {
    QPointer<QObject> owner;
    std::function<void(DebugLogLevel, const QString&, const LogMetadata&)> log;
    std::function<void(std::exception_ptr error, const QString& context)> logCaptureFailure;
};

class ScreenCaptureWorkflowController {
public:
    // Whether the pointer shows is read from `settings` once per capture; `settings` must outlive
    // the controller.
    ScreenCaptureWorkflowController(ScreenCaptureKitService screenCaptureKitService, const AppSettings& settings);

    // `rect` in capture coordinates (a RegionSelection's captureRect), the windows to leave out
    // (its excludedWindowIDs). Logs "ScreenCaptureKit region start", then "... succeeded" or
    // the capture failure; failures are thrown unchanged.
    QCoro::Task<QImage> captureRegion(Rect rect, QList<std::uint32_t> excludingWindowIDs, QString context,
                                      CaptureLogTarget logTarget) const;
    // The same choice of call with no windows left out and no logging.
    QCoro::Task<QImage> captureRegion(Rect rect) const;

    const ScreenCaptureKitService& screenCaptureKitService() const { return screenCaptureKitService_; }

private:
    QCoro::Task<QImage> capture(Rect rect, QList<std::uint32_t> excludingWindowIDs) const;

    ScreenCaptureKitService screenCaptureKitService_;
    const AppSettings& settings_;
};

} // namespace tavrinox
