#pragma once

#include <QImage>

#include <vector>

#include "core/annotation/AnnotationDrawing.h"
#include "core/annotation/AnnotationPaint.h"
#include "core/annotation/Pixelate.h"
#include "core/error/TypedError.h"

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

// The one drawing of annotations, for the editor's canvas and for the file, the clipboard and
// the pin: each annotation's paint (AnnotationPaint) is laid down in list order by one
// antialiased rasterizer (CoverageRasterizer.h) and one source-over blend, every other
// annotation first and then the mosaics, which pixelate the untouched capture. Stateless and
// thread-safe.
struct AnnotationRenderer {
    // An empty list returns the very input; otherwise a new bitmap of the same pixel size.
    // Throws AnnotationRendererError.
    QImage render(const QImage& image, const AnnotationDrawing& drawing) const;

    // Lays `paints` (made for the size of `pixelations.source()`) into `target` in place, which
    // holds the part of the picture whose top-left pixel is `targetOrigin`: nothing outside it
    // is touched. The target must be in the source's format, one that isAnnotationDrawable
    // takes; each channel comes out as it would in the bitmap format. Throws
    // AnnotationRendererError.
    static void draw(QImage& target, QPoint targetOrigin, const std::vector<const AnnotationPaint*>& paints,
                     Pixelations& pixelations);
};

} // namespace tavrinox
