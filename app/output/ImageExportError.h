#pragma once

#include <QString>

#include <exception>

namespace tavrinox {

class ImageExportError : public std::exception {
public:
    enum class Code { cannotEncodeJPEG, cannotEncodeWebP, cannotEncodePDF };

    // `detail` says why, for the log; the description stays the fixed text users see.
    explicit ImageExportError(Code code, QString detail = {}) : code_(code), detail_(std::move(detail)) {}

    Code code() const { return code_; }
    const QString& detail() const { return detail_; }
    QString description() const
    {
        switch (code_) {
        case Code::cannotEncodeJPEG:
            return QStringLiteral("Could not encode the screenshot as JPG.");
        case Code::cannotEncodeWebP:
            return QStringLiteral("Could not encode the screenshot as WebP.");
        case Code::cannotEncodePDF:
            return QStringLiteral("Could not encode the screenshot as PDF.");
        }
        return {};
    }
    const char* what() const noexcept override { return "ImageExportError"; }

private:
    Code code_;
    QString detail_;
};

} // namespace tavrinox
