#pragma once

#include <QImage>

#include <exception>
#include <vector>

#include "core/error/TypedError.h"
#include "core/annotation/ScreenshotAnnotation.h"

namespace tavrinox {

class AnnotationRendererError : public TypedError {
public:
    enum class Code { cannotCreateContext, cannotCreateImage };

    explicit AnnotationRendererError(Code code) : TypedError(code, describe(code)) {}
    Code code() const { return kind<Code>(); }

    friend bool operator==(const AnnotationRendererError& a, const AnnotationRendererError& b)
    {
        return a.code() == b.code();
    }

private:
    static QString describe(Code code);
};

// Draws annotations onto a capture. Mosaics are drawn first, in list order, and pixelate the
// untouched capture; every other annotation follows in list order. Stateless and thread-safe.
struct AnnotationRenderer {
    // An empty list returns the very input; otherwise a new bitmap of the same pixel size.
    // Annotations whose geometry is not finite are skipped. Throws AnnotationRendererError.
    QImage render(const QImage& image, const std::vector<ScreenshotAnnotation>& annotations) const;

    // Draws into `target` in place, which holds the part of the picture whose top-left pixel is
    // `targetOrigin` (device pixels, y down): nothing outside it is touched. Mosaics pixelate
    // `source`, the whole picture. The target must be in the bitmap format (`kBitmapFormat`).
    // Throws AnnotationRendererError.
    void draw(QImage& target, QPoint targetOrigin, const QImage& source,
              const std::vector<ScreenshotAnnotation>& annotations) const;

    // The outline width of text as a signed percentage of the font size: negative means the
    // glyphs are filled and outlined; never closer to 0 than -0.1.
    static double textStrokeWidthPercent(double outlineWidth, double fontSize);

    struct NumberMarkerMetrics {
        double discDiameter;
        double labelFontSize;
    };
    static NumberMarkerMetrics numberMarkerMetrics(double fontSize);

    // Block side of a smear mosaic: the line width limited to 12...64 pixels.
    static double mosaicBlockSize(double lineWidth);
    // Width of a smear mosaic's brush path: at least 10 pixels.
    static double mosaicBrushWidth(double lineWidth);
};

} // namespace tavrinox
