#include "core/annotation/AnnotationRenderer.h"

#include <QColorSpace>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>
#include <map>

#include "core/annotation/AnnotationNumberAppearance.h"
#include "core/annotation/Pixelate.h"
#include "core/image/Bitmap.h"

namespace tavrinox {

namespace {

using Code = AnnotationRendererError::Code;

constexpr double kArrowWingAngle = 0.4487989505128276;  // pi / 7
// Glyph outlines are built at this pixel size and scaled, since QFont pixel sizes are integers.
constexpr int kReferenceFontPixels = 128;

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

QFont referenceFont(bool emphasized)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    if (font.family().isEmpty()) {
        font = QFont(QStringLiteral("Helvetica"));
    }
    font.setPixelSize(kReferenceFontPixels);
    font.setBold(emphasized);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    return font;
}

const QFont& systemFont()
{
    static const QFont font = referenceFont(false);
    return font;
}

const QFont& emphasizedSystemFont()
{
    static const QFont font = referenceFont(true);
    return font;
}

// One line of text at a size, measured and outlined in pixels with y growing downwards from
// the baseline.
struct TextLine {
    QPainterPath glyphs;
    double width = 0;
    double ascent = 0;
    double descent = 0;
    double scale = 1;

    TextLine(const QFont& font, const QString& text, double size) : scale(size / kReferenceFontPixels)
    {
        const QFontMetricsF metrics(font);
        width = metrics.horizontalAdvance(text) * scale;
        ascent = metrics.ascent() * scale;
        descent = metrics.descent() * scale;
        glyphs.addText(0, 0, font, text);
    }
};

class Canvas {
public:
    Canvas(QImage& image, const QImage& source) : image_(image), source_(source), painter_(&image)
    {
        // Annotation geometry has its origin at the bottom-left corner.
        flip_ = QTransform(1, 0, 0, -1, 0, image.height());
        painter_.setTransform(flip_);
    }

    void draw(const ScreenshotAnnotation& a, bool mosaicPass)
    {
        if ((a.tool == AnnotationTool::mosaic) != mosaicPass || !finiteGeometry(a.geometry)) {
            return;
        }
        painter_.save();
        painter_.setRenderHint(QPainter::Antialiasing, true);
        drawTool(a);
        painter_.restore();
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

    QPen pen(const QColor& color, double width) const
    {
        QPen p(color, width);
        p.setCapStyle(Qt::RoundCap);
        p.setJoinStyle(Qt::RoundJoin);
        return p;
    }

    void strokePath(const QPainterPath& path, const QColor& color, double width)
    {
        painter_.strokePath(path, pen(color, width));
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
                painter_.fillPath(path, c.fill);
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
                painter_.fillPath(disc, c.stroke);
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
        painter_.fillPath(head, c.fillVisible ? c.fill : c.stroke);
    }

    // Draws the line with its baseline origin at (x, y) in annotation space, glyphs upright.
    void drawLine(const TextLine& line, double x, double y, const QColor& color, double outlineWidth,
                  const QColor& outline)
    {
        painter_.save();
        painter_.translate(x, y);
        painter_.scale(line.scale, -line.scale);
        painter_.fillPath(line.glyphs, color);
        if (outlineWidth > 0) {
            painter_.strokePath(line.glyphs, QPen(outline, outlineWidth / line.scale, Qt::SolidLine, Qt::FlatCap,
                                                  Qt::MiterJoin));
        }
        painter_.restore();
    }

    void drawText(const ScreenshotAnnotation& a, const Colors& c)
    {
        const Point* p = a.geometry.asPoint();
        const AnnotationStyle& s = a.style;
        if (!p || !a.text || a.text->isEmpty() || !(s.fontSize > 0) || !std::isfinite(s.fontSize)) {
            return;
        }
        const TextLine line(systemFont(), *a.text, s.fontSize);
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
            painter_.fillPath(disc, c.fill);
        }
        if (a.text->isEmpty()) {
            return;
        }
        const RGBAColor label = AnnotationNumberAppearance::foreground(s.fill);
        const TextLine line(emphasizedSystemFont(), *a.text, metrics.labelFontSize);
        drawLine(line, p->x - line.width / 2, p->y - (line.ascent - line.descent) / 2,
                 colorWithAlpha(label, s.opacity), 0, {});
    }

    void drawMosaic(const ScreenshotAnnotation& a)
    {
        const AnnotationStyle& s = a.style;
        const Rect bounds(0, 0, image_.width(), image_.height());
        if (const Rect* r = a.geometry.asRect()) {
            const Rect area = r->standardized().intersection(bounds);
            if (s.mosaicMode == AnnotationMosaicMode::block) {
                if (!area.isNull() && area.size.width > 0 && area.size.height > 0) {
                    const RGBAColor& cover = s.fill.alpha > 0 ? s.fill : s.stroke;
                    QPainterPath path;
                    path.addRect(toQRect(area));
                    painter_.fillPath(path, colorWithAlpha(cover, cover.alpha));
                }
                return;
            }
            if (!area.isEmpty()) {
                QPainterPath path;
                path.addRect(toQRect(area));
                fillPixelated(path, s.lineWidth);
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
            QPainterPathStroker stroker;
            stroker.setWidth(width);
            stroker.setCapStyle(Qt::RoundCap);
            stroker.setJoinStyle(Qt::RoundJoin);
            clip = stroker.createStroke(polyline(*ps));
        }
        fillPixelated(clip, s.lineWidth);
    }

    // Paints the pixelated capture through the given outline.
    void fillPixelated(const QPainterPath& outline, double lineWidth)
    {
        const double block = AnnotationRenderer::mosaicBlockSize(lineWidth);
        const long key = std::lround(block);
        auto it = pixelated_.find(key);
        if (it == pixelated_.end()) {
            it = pixelated_.emplace(key, pixelate(source_, std::max(2.0, block))).first;
        }
        if (it->second.isNull()) {
            return;
        }
        QBrush brush(it->second);
        brush.setTransform(flip_);  // cancels the painter's flip: the texture lies on the device pixels
        painter_.fillPath(outline, brush);
    }

    QImage& image_;
    const QImage& source_;
    QPainter painter_;
    QTransform flip_;
    std::map<long, QImage> pixelated_;  // per render call, by rounded block size
};

} // namespace

const char* AnnotationRendererError::what() const noexcept
{
    return code_ == Code::cannotCreateContext ? "cannotCreateContext" : "cannotCreateImage";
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
    {
        Canvas drawing(canvas, source);
        for (const ScreenshotAnnotation& a : annotations) {
            drawing.draw(a, true);
        }
        for (const ScreenshotAnnotation& a : annotations) {
            drawing.draw(a, false);
        }
    }
    return canvas;
}

} // namespace tavrinox
