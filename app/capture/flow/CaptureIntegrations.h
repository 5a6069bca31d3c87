#pragma once

#include "app/foundation/localization/AppStrings.h"
#include "core/geometry/Geometry.h"

#include <QCoro/QCoroTask>
#include <QImage>
#include <QString>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

namespace tavrinox {

class CaptureEditor;

// What the capture flows use of parts built elsewhere (the annotation editor, the pinned panels);
// an absent entry is a part that is not there.
struct CaptureIntegrations {
    // None: every capture goes straight to its output.
    std::shared_ptr<CaptureEditor> editor;
    // Asks whether to go back to the editor after a failed output; none: the alert.
    std::function<QCoro::Task<bool>(const std::exception_ptr&, const AppStrings&)> outputFailureAlert;
    // Shows an image in a pinned panel with a title, over the place it was captured (window-system
    // coordinates) when known; none: pinning is not available.
    std::function<void(const QImage&, const QString& title, const std::optional<Rect>& capturePlace)> showPinnedImage;
    // Keeps pinned panels out of captures (true) or lets them in.
    std::function<void(bool excluded)> setPinnedCaptureExclusion;
    // The completion sound; none: the sound theme's or the bell.
    std::function<void()> playSound;
    // The capture delay's wait; none: a timer.
    std::function<QCoro::Task<>(std::chrono::nanoseconds, std::stop_token)> sleep;
};

} // namespace tavrinox
