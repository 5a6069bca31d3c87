#pragma once

// The error event of a failed capture: "capture failed" with the context, the sanitised error
// text cut to 500 characters, whether screen capture is granted and the screen layout.

#include <QString>

#include <exception>

namespace tavrinox {

class DebugLogStore;

void logCaptureFailure(DebugLogStore& log, const std::exception_ptr& error, const QString& context,
                       bool screenCaptureGranted);

} // namespace tavrinox
