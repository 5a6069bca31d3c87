#pragma once

#include "core/error/TypedError.h"

#include <QtGlobal>

namespace tavrinox {

// A hot-key registration the window system refused, with its status.
class HotkeyError : public TypedError {
public:
    enum class Code { registrationFailed };

    static HotkeyError registrationFailed(qint32 status) { return HotkeyError(Code::registrationFailed, status); }

    Code code() const { return kind<Code>(); }
    qint32 status() const { return status_; }
    // The description is English in every interface language.

private:
    HotkeyError(Code code, qint32 status);

    qint32 status_;
};

} // namespace tavrinox
