#pragma once

// A failure reported by onnxruntime, with its own error code and message.

#include <QByteArray>
#include <QString>

#include <exception>

namespace tavrinox {

class OnnxRuntimeError : public std::exception {
public:
    // `code` is onnxruntime's OrtErrorCode.
    OnnxRuntimeError(int code, QString message) : code_(code), message_(std::move(message)), what_(message_.toUtf8()) {}

    int code() const { return code_; }
    QString description() const { return message_; }
    const char* what() const noexcept override { return what_.constData(); }

private:
    int code_;
    QString message_;
    QByteArray what_;
};

} // namespace tavrinox
