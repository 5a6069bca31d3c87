/*
 * Defines the exception for a failed JPEG, WebP or PDF encoding, whose code selects a fixed
 * sentence for the TypedError base while the free-text cause stays beside it.
 */
#pragma once

#include "core/error/TypedError.h"

#include <QString>

namespace tavrinox {

class ImageExportError : public TypedError {
public:
    enum class Code { cannotEncodeJPEG, cannotEncodeWebP, cannotEncodePDF };

    // `detail` says why, for the log; the description stays the fixed text users see.
    explicit ImageExportError(Code code, QString detail = {})
        : TypedError(code, describe(code)), detail_(std::move(detail))
    {
    }

    Code code() const { return kind<Code>(); }
    const QString& detail() const { return detail_; }

private:
    static QString describe(Code code)
    {
        switch (code) {
        case Code::cannotEncodeJPEG:
            return QStringLiteral("Could not encode the screenshot as JPG.");
        case Code::cannotEncodeWebP:
            return QStringLiteral("Could not encode the screenshot as WebP.");
        case Code::cannotEncodePDF:
            return QStringLiteral("Could not encode the screenshot as PDF.");
        }
        // Reached just for a value outside the enumeration, which gets an empty description; a new
        // code needs its own case above.
        return {};
    }

    QString detail_;
};

} // namespace tavrinox
