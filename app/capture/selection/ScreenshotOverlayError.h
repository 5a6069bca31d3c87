#pragma once

#include <QString>

#include <exception>

namespace tavrinox {

// The one way a selection ends without an answer: Escape, a too small region, a newer pick
// or a new capture. The error handler treats it as a user cancellation.
class ScreenshotOverlayError : public std::exception {
public:
    enum class Code { cancelled };

    explicit ScreenshotOverlayError(Code code = Code::cancelled) : code_(code) {}
    static ScreenshotOverlayError cancelled() { return ScreenshotOverlayError(Code::cancelled); }

    Code code() const { return code_; }
    QString description() const { return QStringLiteral("Screenshot selection cancelled."); }
    const char* what() const noexcept override { return "Screenshot selection cancelled."; }

private:
    Code code_;
};

} // namespace tavrinox
