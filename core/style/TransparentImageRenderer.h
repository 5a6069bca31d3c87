#pragma once

#include <QImage>

#include <exception>

#include "core/error/TypedError.h"
#include "core/style/ScreenshotStyle.h"

namespace tavrinox {

class TransparentImageRendererError : public TypedError {
public:
    enum class Code { cannotCreateContext, cannotCreateImage };

    explicit TransparentImageRendererError(Code code) : TypedError(code, describe(code)) {}
    Code code() const { return kind<Code>(); }

    friend bool operator==(const TransparentImageRendererError& a, const TransparentImageRendererError& b)
    {
        return a.code() == b.code();
    }

private:
    static QString describe(Code code);
};

// Puts an exported capture on its presentation card (rounded corners, drop shadow, background).
// Stateless; safe on any thread. PNG data comes from encodePNG (core/image/PNGEncoder.h).
struct TransparentImageRenderer {
    // Without the presentation card effect the very input is returned. Otherwise a new sRGB
    // bitmap of the image's size plus the shadow's padding on every side. Throws
    // TransparentImageRendererError.
    QImage render(const QImage& image, const ScreenshotStyle& style) const;

    // Padding on each side of the card: room for a visible shadow's blur and offset.
    static int padding(const ShadowStyle& shadow);
};

} // namespace tavrinox
