/*
 * Builds the typed capture errors. Each factory passes its code, with a window ID or message where
 * one applies, to the private constructor, which lets describe() compose the text for the base
 * class. isScreenRecordingDenial() goes back to the raw message to tell a refused permission from
 * other capture failures.
 */
#include "app/capture/ScreenCaptureKitCaptureError.h"

namespace tavrinox {

// The base is initialised first, so describe() reads the message before it is moved into message_.
ScreenCaptureKitCaptureError::ScreenCaptureKitCaptureError(Code code, std::uint32_t windowID, QString message)
    : TypedError(code, describe(code, windowID, message)), windowID_(windowID), message_(std::move(message))
{
}

ScreenCaptureKitCaptureError ScreenCaptureKitCaptureError::windowNotFound(std::uint32_t windowID)
{
    return {Code::windowNotFound, windowID, {}};
}

ScreenCaptureKitCaptureError ScreenCaptureKitCaptureError::captureFailed(const QString& message)
{
    return {Code::captureFailed, 0, message};
}

ScreenCaptureKitCaptureError ScreenCaptureKitCaptureError::displayNotFound() { return {Code::displayNotFound, 0, {}}; }

ScreenCaptureKitCaptureError ScreenCaptureKitCaptureError::emptySourceRect() { return {Code::emptySourceRect, 0, {}}; }

ScreenCaptureKitCaptureError ScreenCaptureKitCaptureError::emptyScreenshotOutput()
{
    return {Code::emptyScreenshotOutput, 0, {}};
}

QString ScreenCaptureKitCaptureError::describe(Code code, std::uint32_t windowID, const QString& message)
{
    switch (code) {
    case Code::windowNotFound:
        return QStringLiteral("ScreenCaptureKit could not find window %1.").arg(windowID);
    case Code::captureFailed:
        return QStringLiteral("ScreenCaptureKit failed to capture the selected region: ") + message;
    case Code::displayNotFound:
        return QStringLiteral("ScreenCaptureKit could not find a display for the selected region.");
    case Code::emptySourceRect:
        return QStringLiteral("ScreenCaptureKit received an empty selected region.");
    case Code::emptyScreenshotOutput:
        return QStringLiteral("ScreenCaptureKit returned a screenshot without an SDR image.");
    }
    // Reached only by a value outside the enumerators.
    return {};
}

bool ScreenCaptureKitCaptureError::isScreenRecordingDenial() const
{
    if (code() != Code::captureFailed) {
        return false;
    }
    const QString lower = message_.toLower();
    // The needles must be lower case, since they are matched as substrings of the lowered message:
    // "Permission Denied" matches on "permission".
    for (const char* needle :
         {"permission", "not authorized", "not authorised", "screen recording", "not allowed", "denied"}) {
        if (lower.contains(QLatin1String(needle))) {
            return true;
        }
    }
    return false;
}

} // namespace tavrinox
