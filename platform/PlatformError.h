#pragma once

#include "core/error/TypedError.h"

#include <QString>

namespace tavrinox {

// A failure reported by an operating-system layer, with the readable text the layer gave.
class PlatformError : public TypedError {
public:
    explicit PlatformError(QString description) : TypedError(std::move(description)) {}
    const QString& localizedDescription() const { return description(); }

protected:
    template <typename Code>
    PlatformError(Code kind, QString description) : TypedError(kind, std::move(description))
    {
    }
};

} // namespace tavrinox
