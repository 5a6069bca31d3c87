#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <exception>

namespace tavrinox {

class ScreenCaptureKitCaptureError : public std::exception {
public:
    enum class Code { windowNotFound, captureFailed, displayNotFound, emptySourceRect, emptyScreenshotOutput };

    static ScreenCaptureKitCaptureError windowNotFound(std::uint32_t windowID);
    static ScreenCaptureKitCaptureError captureFailed(const QString& message);
    static ScreenCaptureKitCaptureError displayNotFound();
    static ScreenCaptureKitCaptureError emptySourceRect();
    static ScreenCaptureKitCaptureError emptyScreenshotOutput();

    Code code() const { return code_; }
    std::uint32_t windowID() const { return windowID_; }
    const QString& message() const { return message_; }
    QString description() const;
    const char* what() const noexcept override { return what_.constData(); }

    // Whether the failure reads like a refused screen-recording permission.
    bool isScreenRecordingDenial() const;

private:
    ScreenCaptureKitCaptureError(Code code, std::uint32_t windowID, QString message);

    Code code_;
    std::uint32_t windowID_ = 0;
    QString message_;
    QByteArray what_;
};

} // namespace tavrinox
