/*
 * Gives each failure code two texts: a full sentence as a QString, and a short fixed name for
 * handlers that only know std::exception.
 */
#include "core/image/PNGEncoderError.h"

namespace tavrinox {

QString PNGEncoderError::description() const
{
    switch (code_) {
    case Code::nullImage:
        return QStringLiteral("The image has no pixels to write as PNG.");
    case Code::imageTooLarge:
        return QStringLiteral("The image is too large to write as PNG in the available memory.");
    case Code::cannotCompress:
        return QStringLiteral("The PNG image data could not be compressed.");
    }
    return {};
}

// Returns string literals, so nothing is allocated or thrown and the pointer stays valid after the
// exception is gone.
const char* PNGEncoderError::what() const noexcept
{
    switch (code_) {
    case Code::nullImage:
        return "PNGEncoderError.nullImage";
    case Code::imageTooLarge:
        return "PNGEncoderError.imageTooLarge";
    case Code::cannotCompress:
        return "PNGEncoderError.cannotCompress";
    }
    return "PNGEncoderError";
}

} // namespace tavrinox
