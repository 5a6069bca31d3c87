#pragma once

// Missing screen-capture access, as the error presenter turns it into a permission request.
// The description is the same in every interface language.

#include "core/error/TypedError.h"

namespace tavrinox {

class AppPermissionError : public TypedError {
public:
    enum class Code { screenCaptureDenied };

    explicit AppPermissionError(Code code = Code::screenCaptureDenied) : TypedError(code, description(code)) {}
    Code code() const noexcept { return kind<Code>(); }
    static QString description(Code code);

    friend bool operator==(const AppPermissionError& a, const AppPermissionError& b) { return a.code() == b.code(); }
};

} // namespace tavrinox
