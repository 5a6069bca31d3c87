#include "core/annotation/AnnotationRenderer.h"

#include <QColorSpace>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "core/annotation/AnnotationNumberAppearance.h"
#include "core/annotation/CoverageRasterizer.h"
#include "core/annotation/Pixelate.h"
#include "core/image/Bitmap.h"

namespace tavrinox {

namespace {

using Code = AnnotationRendererError::Code;

constexpr double kArrowWingAngle = 0.4487989505128276;  // pi / 7
// Glyph outlines are built at this pixel size and scaled, since QFont pixel sizes are integers.
constexpr int kReferenceFontPixels = 128;

inline quint32 mul255(quint32 a, quint32 b)
{
    const quint32 t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

double unit(double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; }

QColor colorWithAlpha(const RGBAColor& c, double alpha)
{
    return QColor::fromRgbF(float(unit(c.red)), float(unit(c.green)), float(unit(c.blue)), float(unit(alpha)));
}

bool finite(const Point& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

bool finiteGeometry(const AnnotationGeometry& g)
{
    if (const Rect* r = g.asRect()) {
        return isFinite(*r);
    }
    if (const auto* l = g.asLine()) {
        return finite(l->start) && finite(l->end);
    }
    if (const auto* ps = g.asPoints()) {
        return std::all_of(ps->begin(), ps->end(), finite);
    }
    if (const Point* p = g.asPoint()) {
        return finite(*p);
    }
    return false;
}

QRectF toQRect(const Rect& r) { return QRectF(r.origin.x, r.origin.y, r.size.width, r.size.height); }
QPointF toQPoint(const Point& p) { return QPointF(p.x, p.y); }

QPainterPath polyline(const std::vector<Point>& points)
{
    QPainterPath path;
    path.moveTo(toQPoint(points.front()));
    for (std::size_t i = 1; i < points.size(); ++i) {
        path.lineTo(toQPoint(points[i]));
    }
    return path;
}

// The outline of a path stroked with round caps and joins. A path that never moves still gets
// its round caps, a dot, as a tap with the brush should; Qt's stroker returns nothing for it.
QPainterPath roundStroke(const QPainterPath& path, double width)
{
    if (path.elementCount() > 0 && path.length() == 0) {
        QPainterPath dot;
        dot.addEllipse(QPointF(path.elementAt(0)), width / 2, width / 2);
        return dot;
    }
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(path);
}

QFont referenceFont(QFont::Weight weight)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    if (font.family().isEmpty()) {
        font = QFont(QStringLiteral("Helvetica"));
    }
    font.setPixelSize(kReferenceFontPixels);
    font.setWeight(weight);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    return font;
}

// One line of text at a size, measured and outlined in pixels with y growing downwards from
// the baseline. Outlines are scaled before drawing so curves are flattened at the final size.
struct TextLine {
    QPainterPath glyphs;
    double width = 0;
    double ascent = 0;
    double descent = 0;

    TextLine(const QFont& font, const QString& text, double size)
    {
        const double scale = size / kReferenceFontPixels;
        const QFontMetricsF metrics(font);
        width = metrics.horizontalAdvance(text) * scale;
        ascent = metrics.ascent() * scale;
        descent = metrics.descent() * scale;
        QPainterPath reference;
        reference.addText(0, 0, font, text);
        glyphs = QTransform::fromScale(scale, scale).map(reference);
    }
};

class Canvas {
public:
    // The target holds the part of the picture whose top-left pixel is `origin`.
    Canvas(QImage& image, QPoint origin, const QImage& source)
        : image_(image),
          source_(source),
          origin_(origin),
          bits_(image.bits()),
          bytesPerLine_(image.bytesPerLine()),
          // annotation geometry has its origin at the bottom left of the whole picture
          flip_(1, 0, 0, -1, -origin.x(), source.height() - origin.y())
    {
    }

    void draw(const ScreenshotAnnotation& a, bool mosaicPass)
    {
        if ((a.tool == AnnotationTool::mosaic) != mosaicPass || !finiteGeometry(a.geometry)) {
            return;
        }
        drawTool(a);
    }

private:
    struct Colors {
        QColor stroke, fill;
        bool strokeVisible, fillVisible;
    };

    static Colors colorsOf(const AnnotationStyle& s)
    {
        const double strokeAlpha = s.stroke.alpha * s.opacity;
        const double fillAlpha = s.fill.alpha * s.opacity;
        return {colorWithAlpha(s.stroke, strokeAlpha), colorWithAlpha(s.fill, fillAlpha), strokeAlpha > 0,
                fillAlpha > 0};
    }

    // Fills a path given in annotation space, antialiased, non-zero winding, source over.
    void fillPath(const QPainterPath& path, const QColor& color, const QTransform& toAnnotation = {})
    {
        const CoverageMask mask = rasterizeNonZero((toAnnotation * flip_).map(path), image_.rect());
        if (mask.isEmpty()) {
            return;
        }
        const double a = color.alphaF();
        const quint32 premultiplied[4] = {quint32(std::lround(color.redF() * a * 255)),
                                          quint32(std::lround(color.greenF() * a * 255)),
                                          quint32(std::lround(color.blueF() * a * 255)), quint32(std::lround(a * 255))};
        blend(mask, [&](int, int, uchar* src) {
            for (int c = 0; c < 4; ++c) {
                src[c] = uchar(premultiplied[c]);
            }
        });
    }

    // Strokes with round caps and joins, as every outline and line of an annotation is drawn.
    void strokePath(const QPainterPath& path, const QColor& color, double width)
    {
        fillPath(roundStroke(path, width), color);
    }

    // Source-over of a premultiplied source through a coverage mask.
    template <typename Source>
    void blend(const CoverageMask& mask, const Source& source)
    {
        const QRect& area = mask.area;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const quint8* coverage = mask.alpha.data() + std::size_t(y - area.top()) * std::size_t(area.width());
            uchar* row = bits_ + y * bytesPerLine_;
            for (int x = area.left(); x <= area.right(); ++x) {
                const quint32 m = coverage[x - area.left()];
                if (m == 0) {
                    continue;
                }
                uchar src[4];
                source(x, y, src);
                uchar* d = row + std::size_t(x) * 4;
                if (m == 255 && src[3] == 255) {
                    std::memcpy(d, src, 4);
                    continue;
                }
                const quint32 sa = mul255(src[3], m);
                for (int c = 0; c < 4; ++c) {
                    d[c] = uchar(std::min<quint32>(255, mul255(src[c], m) + mul255(d[c], 255 - sa)));
                }
            }
        }
    }

    void drawTool(const ScreenshotAnnotation& a)
    {
        const AnnotationStyle& s = a.style;
        const Colors c = colorsOf(s);
        const double lw = s.lineWidth;
        switch (a.tool) {
        case AnnotationTool::rectangle:
        case AnnotationTool::highlight:
        case AnnotationTool::ellipse: {
            const Rect* r = a.geometry.asRect();
            if (!r) {
                return;
            }
            const bool ellipse = a.tool == AnnotationTool::ellipse;
            const Rect area = r->standardized();
            if (c.fillVisible) {
                QPainterPath path;
                ellipse ? path.addEllipse(toQRect(area)) : path.addRect(toQRect(area));
                fillPath(path, c.fill);
            }
            const Rect inset = area.insetBy(lw / 2, lw / 2);
            if (lw > 0 && c.strokeVisible && !inset.isNull()) {
                QPainterPath path;
                ellipse ? path.addEllipse(toQRect(inset)) : path.addRect(toQRect(inset));
                strokePath(path, c.stroke, lw);
            }
            return;
        }
        case AnnotationTool::line:
        case AnnotationTool::arrow: {
            const auto* l = a.geometry.asLine();
            if (!l) {
                return;
            }
            if (lw > 0 && c.strokeVisible) {
                QPainterPath path(toQPoint(l->start));
                path.lineTo(toQPoint(l->end));
                strokePath(path, c.stroke, lw);
            }
            if (a.tool == AnnotationTool::arrow) {
                drawArrowHead(*l, lw, c);
            }
            return;
        }
        case AnnotationTool::brush: {
            const auto* ps = a.geometry.asPoints();
            if (!ps || ps->empty() || !(lw > 0) || !c.strokeVisible) {
                return;
            }
            if (ps->size() == 1) {
                const double radius = std::max(1.0, lw / 2);
                QPainterPath disc;
                disc.addEllipse(toQPoint(ps->front()), radius, radius);
                fillPath(disc, c.stroke);
            } else {
                strokePath(polyline(*ps), c.stroke, lw);
            }
            return;
        }
        case AnnotationTool::text:
            drawText(a, c);
            return;
        case AnnotationTool::number:
            drawNumber(a, c);
            return;
        case AnnotationTool::mosaic:
            drawMosaic(a);
            return;
        }
    }

    void drawArrowHead(const AnnotationGeometry::Line& l, double lw, const Colors& c)
    {
        if (l.start.x == l.end.x && l.start.y == l.end.y) {
            return;
        }
        if (!c.fillVisible && !c.strokeVisible) {
            return;
        }
        const double theta = std::atan2(l.end.y - l.start.y, l.end.x - l.start.x);
        const double length = std::max(10.0, 4 * lw);
        const QPointF end = toQPoint(l.end);
        QPainterPath head(end);
        head.lineTo(end - length * QPointF(std::cos(theta - kArrowWingAngle), std::sin(theta - kArrowWingAngle)));
        head.lineTo(end - length * QPointF(std::cos(theta + kArrowWingAngle), std::sin(theta + kArrowWingAngle)));
        head.closeSubpath();
        head.setFillRule(Qt::WindingFill);
        fillPath(head, c.fillVisible ? c.fill : c.stroke);
    }

    // Draws the line with its baseline origin at (x, y) in annotation space, glyphs upright.
    void drawLine(const TextLine& line, double x, double y, const QColor& color, double outlineWidth,
                  const QColor& outline)
    {
        const QTransform toAnnotation(1, 0, 0, -1, x, y);
        if (outlineWidth > 0) {
            // Centred on the glyph edges but under the fill: drawn over it, an outline as wide
            // as a thin stem would swallow the text colour.
            QPainterPathStroker stroker;
            stroker.setWidth(outlineWidth);
            stroker.setCapStyle(Qt::FlatCap);
            stroker.setJoinStyle(Qt::MiterJoin);
            fillPath(stroker.createStroke(line.glyphs), outline, toAnnotation);
        }
        fillPath(line.glyphs, color, toAnnotation);
    }

    void drawText(const ScreenshotAnnotation& a, const Colors& c)
    {
        const Point* p = a.geometry.asPoint();
        const AnnotationStyle& s = a.style;
        if (!p || !a.text || a.text->isEmpty() || !(s.fontSize > 0) || !std::isfinite(s.fontSize)) {
            return;
        }
        const TextLine line(fonts_.text, *a.text, s.fontSize);
        const double outlineAlpha = s.textOutline.alpha * s.opacity;
        double outlineWidth = 0;
        if (outlineAlpha > 0 && s.textOutlineWidth > 0) {
            outlineWidth = -AnnotationRenderer::textStrokeWidthPercent(s.textOutlineWidth, s.fontSize) / 100 *
                           s.fontSize;
        }
        drawLine(line, p->x, p->y - line.ascent, c.stroke, outlineWidth, colorWithAlpha(s.textOutline, outlineAlpha));
    }

    void drawNumber(const ScreenshotAnnotation& a, const Colors& c)
    {
        const Point* p = a.geometry.asPoint();
        const AnnotationStyle& s = a.style;
        if (!p || !a.text || !std::isfinite(s.fontSize)) {
            return;
        }
        const auto metrics = AnnotationRenderer::numberMarkerMetrics(s.fontSize);
        if (c.fillVisible) {
            QPainterPath disc;
            disc.addEllipse(toQPoint(*p), metrics.discDiameter / 2, metrics.discDiameter / 2);
            fillPath(disc, c.fill);
        }
        if (a.text->isEmpty()) {
            return;
        }
        const RGBAColor label = AnnotationNumberAppearance::foreground(s.fill);
        const TextLine line(fonts_.emphasized, *a.text, metrics.labelFontSize);
        drawLine(line, p->x - line.width / 2, p->y - (line.ascent - line.descent) / 2,
                 colorWithAlpha(label, s.opacity), 0, {});
    }

    void drawMosaic(const ScreenshotAnnotation& a)
    {
        const AnnotationStyle& s = a.style;
        const Rect bounds(0, 0, source_.width(), source_.height());
        if (const Rect* r = a.geometry.asRect()) {
            const Rect area = r->standardized().intersection(bounds);
            if (s.mosaicMode == AnnotationMosaicMode::block) {
                if (!area.isNull() && area.size.width > 0 && area.size.height > 0) {
                    // A redaction: opaque whatever the colour's alpha, so nothing shows through.
                    const RGBAColor& cover = s.fill.alpha > 0 ? s.fill : s.stroke;
                    QPainterPath path;
                    path.addRect(toQRect(area));
                    fillPath(path, colorWithAlpha(cover, 1));
                }
                return;
            }
            if (!area.isEmpty()) {
                fillPixelated(rectCoverage(area), s.lineWidth);
            }
            return;
        }
        const auto* ps = a.geometry.asPoints();
        if (!ps || ps->empty()) {
            return;
        }
        const double width = AnnotationRenderer::mosaicBrushWidth(s.lineWidth);
        QPainterPath clip;
        if (ps->size() == 1) {
            const Point& p = ps->front();
            const Rect square = Rect(p.x - width / 2, p.y - width / 2, width, width).intersection(bounds);
            if (square.isNull()) {
                return;
            }
            clip.addEllipse(toQRect(square));
        } else {
            clip = roundStroke(polyline(*ps), width);
        }
        fillPixelated(pathCoverage(clip), s.lineWidth);
    }

    // A rectangle's coverage is the product of its overlap with each pixel row and column.
    CoverageMask rectCoverage(const Rect& r) const
    {
        const double left = r.minX() - origin_.x();
        const double right = r.maxX() - origin_.x();
        const double top = source_.height() - r.maxY() - origin_.y();
        const double bottom = source_.height() - r.minY() - origin_.y();
        CoverageMask c;
        c.area = QRectF(left, top, right - left, bottom - top).toAlignedRect().intersected(image_.rect());
        if (c.area.isEmpty()) {
            return c;
        }
        const auto overlap = [](int pixel, double from, double to) {
            return std::clamp(std::min(to, pixel + 1.0) - std::max(from, double(pixel)), 0.0, 1.0);
        };
        std::vector<double> columns(static_cast<std::size_t>(c.area.width()));
        for (int x = 0; x < c.area.width(); ++x) {
            columns[std::size_t(x)] = overlap(c.area.left() + x, left, right);
        }
        c.alpha.resize(std::size_t(c.area.width()) * std::size_t(c.area.height()));
        for (int y = 0; y < c.area.height(); ++y) {
            const double rowCoverage = overlap(c.area.top() + y, top, bottom);
            quint8* line = c.alpha.data() + std::size_t(y) * std::size_t(c.area.width());
            for (int x = 0; x < c.area.width(); ++x) {
                line[x] = quint8(rowCoverage * columns[std::size_t(x)] * 255 + 0.5);
            }
        }
        return c;
    }

    CoverageMask pathCoverage(const QPainterPath& outline) const
    {
        return rasterizeNonZero(flip_.map(outline), image_.rect());
    }

    // Paints the pixelated capture through the coverage, at alpha 1.
    void fillPixelated(const CoverageMask& coverage, double lineWidth)
    {
        if (coverage.isEmpty()) {
            return;
        }
        const double block = AnnotationRenderer::mosaicBlockSize(lineWidth);
        const long key = std::lround(block);
        auto it = pixelated_.find(key);
        if (it == pixelated_.end()) {
            it = pixelated_.try_emplace(key, source_, std::max(2.0, block)).first;
        }
        PixelationGrid& grid = it->second;
        if (!grid.isValid()) {
            return;
        }
        grid.prepare(coverage.area.translated(origin_));
        blend(coverage, [&](int x, int y, uchar* src) {
            const quint32 value = grid.pixel(x + origin_.x(), y + origin_.y());
            std::memcpy(src, &value, 4);
        });
    }

    // Fonts resolve engines lazily, so each render call uses its own instances rather than
    // sharing one across threads.
    // Text is semibold, as the editor shows it while it is typed; marker numbers are bold.
    struct Fonts {
        QFont text = referenceFont(QFont::DemiBold);
        QFont emphasized = referenceFont(QFont::Bold);
    };

    QImage& image_;
    const QImage& source_;
    QPoint origin_;
    Fonts fonts_;
    uchar* bits_;
    qsizetype bytesPerLine_;
    QTransform flip_;
    std::map<long, PixelationGrid> pixelated_;  // per render call, by rounded block size
};

} // namespace

QString AnnotationRendererError::describe(Code code)
{
    return code == Code::cannotCreateContext ? "cannotCreateContext" : "cannotCreateImage";
}

double AnnotationRenderer::textStrokeWidthPercent(double outlineWidth, double fontSize)
{
    const double percent = outlineWidth / fontSize * 100;
    return percent <= 0.1 ? -0.1 : -percent;
}

AnnotationRenderer::NumberMarkerMetrics AnnotationRenderer::numberMarkerMetrics(double fontSize)
{
    const double diameter = std::max(22.0, 1.45 * fontSize);
    return {diameter, std::max(10.0, 0.46 * diameter)};
}

double AnnotationRenderer::mosaicBlockSize(double lineWidth)
{
    return std::min(64.0, std::max(12.0, std::isnan(lineWidth) ? 0.0 : lineWidth));
}

double AnnotationRenderer::mosaicBrushWidth(double lineWidth)
{
    return std::max(10.0, std::isnan(lineWidth) ? 0.0 : lineWidth);
}

QImage AnnotationRenderer::render(const QImage& image, const std::vector<ScreenshotAnnotation>& annotations) const
{
    if (annotations.empty()) {
        return image;
    }
    QImage source = asBitmap(image);
    if (source.isNull()) {
        throw AnnotationRendererError(Code::cannotCreateContext);
    }
    if (source.colorSpace() != QColorSpace(QColorSpace::SRgb)) {
        source.convertToColorSpace(QColorSpace::SRgb);
    }
    QImage canvas = source.copy();
    if (canvas.isNull()) {
        throw AnnotationRendererError(Code::cannotCreateContext);
    }
    draw(canvas, QPoint(0, 0), source, annotations);
    return canvas;
}

void AnnotationRenderer::draw(QImage& target, QPoint targetOrigin, const QImage& source,
                              const std::vector<ScreenshotAnnotation>& annotations) const
{
    if (annotations.empty() || target.isNull()) {
        return;
    }
    if (target.format() != kBitmapFormat) {
        throw AnnotationRendererError(Code::cannotCreateContext);
    }
    // Only pixels are read: a source in the bitmap format is shared, never copied.
    const QImage pixels = source.format() == kBitmapFormat ? source : source.convertToFormat(kBitmapFormat);
    if (pixels.isNull()) {
        throw AnnotationRendererError(Code::cannotCreateContext);
    }
    Canvas drawing(target, targetOrigin, pixels);
    for (const ScreenshotAnnotation& a : annotations) {
        drawing.draw(a, true);
    }
    for (const ScreenshotAnnotation& a : annotations) {
        drawing.draw(a, false);
    }
}

} // namespace tavrinox
