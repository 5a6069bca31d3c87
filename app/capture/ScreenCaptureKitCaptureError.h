/*
 * Declares the capture error: a code plus the window ID or raw message that belongs to it, created
 * only through the static factories because the constructor is private.
 */
#pragma once

#include "core/error/TypedError.h"

#include <QString>

#include <cstdint>

namespace tavrinox {

class ScreenCaptureKitCaptureError : public TypedError {
public:
    // A new code also needs a case in describe(), or its text is empty.
    enum class Code { windowNotFound, captureFailed, displayNotFound, emptySourceRect, emptyScreenshotOutput };

    static ScreenCaptureKitCaptureError windowNotFound(std::uint32_t windowID);
    static ScreenCaptureKitCaptureError captureFailed(const QString& message);
    static ScreenCaptureKitCaptureError displayNotFound();
    static ScreenCaptureKitCaptureError emptySourceRect();
    static ScreenCaptureKitCaptureError emptyScreenshotOutput();

    Code code() const { return kind<Code>(); }
    // Zero unless the code is windowNotFound.
    std::uint32_t windowID() const { return windowID_; }
    // The text given to captureFailed, without the prefix from describe(); empty for the other
    // codes.
    const QString& message() const { return message_; }

    // Whether the failure reads like a refused screen-recording permission.
    bool isScreenRecordingDenial() const;

private:
    ScreenCaptureKitCaptureError(Code code, std::uint32_t windowID, QString message);
    static QString describe(Code code, std::uint32_t windowID, const QString& message);

    std::uint32_t windowID_ = 0;
    QString message_;
};

} // namespace tavrinox
