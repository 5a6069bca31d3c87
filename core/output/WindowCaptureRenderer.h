#pragma once

// Window captures: trimming of transparent canvas margins, an optional synthetic two-layer
// shadow, and fitting a reported window frame to the pixels actually captured.

#include <QImage>

#include <exception>

#include "core/error/TypedError.h"
#include "core/geometry/Geometry.h"

namespace tavrinox {

class WindowCaptureRendererError : public TypedError {
public:
    enum class Code { cannotCreateContext, cannotCreateImage };
    explicit WindowCaptureRendererError(Code code) : TypedError(code, describe(code)) {}
    Code code() const { return kind<Code>(); }
    friend bool operator==(const WindowCaptureRendererError& a, const WindowCaptureRendererError& b)
    {
        return a.code() == b.code();
    }

private:
    static QString describe(Code code);
};

class WindowCaptureRenderer {
public:
    static constexpr double shadowPaddingInPoints = 12;

    // Without keepShadow the very image is returned. With it, the trimmed window is drawn on a
    // canvas grown by ceil(12 x scale) pixels per side over an outer and a contact shadow.
    QImage render(const QImage& image, double backingScaleFactor, bool keepShadow) const;

    // The image cut to the rows and columns holding a pixel of alpha above 1; the very image
    // when no pixel qualifies.
    static QImage trimmingTransparentCanvas(const QImage& image);
};

namespace WindowCaptureSelectionRect {

// The window frame (points) resized about its centre to the captured pixel size, when the
// change per side is meaningful and within maximumInset; otherwise the standardised frame.
Rect visibleContentFrame(const Rect& windowFrame, Size imagePixelSize, double backingScaleFactor,
                         bool allowsExpansion, double maximumInset);

} // namespace WindowCaptureSelectionRect

} // namespace tavrinox
