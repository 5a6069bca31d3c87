/*
 * Turns one annotation into a list of outlines to fill and the pixel rectangle that encloses them.
 * A builder made for each call refuses non-finite geometry, picks shapes by tool while flipping y
 * from bottom-up to top-down, and derives the bounds last from what was added. Strokes become
 * filled outlines too. Text comes from a mutex-guarded cache of layouts at one reference size,
 * shared by the whole process and scaled for each use. The size functions at the end set the
 * floors and caps the builder relies on.
 */
#include "core/annotation/AnnotationPaint.h"

#include <QCache>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QMutex>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/annotation/AnnotationNumberAppearance.h"

namespace tavrinox {

namespace {

constexpr double kArrowWingAngle = 0.4487989505128276;  // pi / 7
constexpr double kRectangleCornerRadius = 4;             // points
constexpr double kArrowHeadMinimum = 12;                 // points
constexpr double kTextMinimum = 10;                      // points
constexpr double kTextOutlineOffset = 1;                 // points
// Glyph outlines are built at this pixel size and scaled, since QFont pixel sizes are integers.
constexpr int kReferenceFontPixels = 128;

// Infinity gives 0 just as NaN does, not 1, so a non-finite alpha ends up transparent and its fill
// is dropped by add.
double unit(double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; }

// The colour's own alpha is not used: callers pass it in multiplied by the opacity, or pass 1 to
// force an opaque fill.
QColor colorWithAlpha(const RGBAColor& c, double alpha)
{
    return QColor::fromRgbF(float(unit(c.red)), float(unit(c.green)), float(unit(c.blue)), float(unit(alpha)));
}

bool finite(const Point& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// An empty path counts as finite; the tools that take paths check for emptiness themselves.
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

QFont referenceFont(QFont::Weight weight)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    if (font.family().isEmpty()) {
        font = QFont(QStringLiteral("Helvetica"));
    }
    font.setPixelSize(kReferenceFontPixels);
    font.setWeight(weight);
    // Hinting would fit the outlines to the pixel grid at the reference size, which no longer
    // matches once they are scaled.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    return font;
}

// A text laid out at the reference size: its outlines, each line's baseline origin at (0, its
// baseline), y down, the first baseline one ascent below 0.
struct ReferenceText {
    QPainterPath glyphs;
    double firstLineWidth = 0;
    double ascent = 0;
    double descent = 0;
};

// The reference layouts of texts, kept for the process. Qt's font engines share one FreeType
// face between sizes and weights, and a glyph outline taken again later can come out a 64th of
// a pixel apart: the outputs reuse the outlines the editor's canvas took, so that text on the
// canvas and in the file is the same to the last level. Bounded by the outlines' elements.
class ReferenceTexts {
public:
    // Returns a copy because a later insert may evict the cached entry. The lock is held during
    // the layout as well, so two threads asking for the same new text do not both lay it out.
    static ReferenceText of(QFont::Weight weight, const QString& text)
    {
        static ReferenceTexts cache;
        // The weight is written in digits only, so the separator keeps it apart from a text that
        // itself begins with digits.
        const QString key = QString::number(int(weight)) + QLatin1Char('\x1f') + text;
        QMutexLocker lock(&cache.mutex_);
        if (const ReferenceText* kept = cache.texts_.object(key)) {
            return *kept;
        }
        auto made = std::make_unique<ReferenceText>(layOut(weight, text));
        // Copied before the insert: the cache then owns the object and is free to delete it.
        const ReferenceText result = *made;
        // At least 1, so that layouts without outlines, such as a text of spaces, still count
        // towards the limit.
        const qsizetype cost = std::max<qsizetype>(1, made->glyphs.elementCount());
        // A text above a quarter of the limit is laid out anew on each call, rather than pushing
        // many smaller ones out.
        if (cost <= kMaxElements / 4) {
            cache.texts_.insert(key, made.release(), cost);
        }
        return result;
    }

private:
    static constexpr qsizetype kMaxElements = qsizetype(1) << 20;  // about 24 MB of outlines

    static ReferenceText layOut(QFont::Weight weight, const QString& text)
    {
        const QFont font = referenceFont(weight);
        const QFontMetricsF metrics(font);
        ReferenceText laid;
        laid.ascent = metrics.ascent();
        laid.descent = metrics.descent();
        // An empty text still gives one empty line, so constFirst has something to return. Blank
        // lines keep their height: with an ascent of 100 and a line spacing of 120, the lines of
        // "a\n\nb" have baselines at 100, 220 and 340.
        const QStringList lines = text.split(QLatin1Char('\n'));
        laid.firstLineWidth = metrics.horizontalAdvance(lines.constFirst());
        for (qsizetype i = 0; i < lines.size(); ++i) {
            laid.glyphs.addText(0, metrics.ascent() + double(i) * metrics.lineSpacing(), font, lines[i]);
        }
        return laid;
    }

    QMutex mutex_;
    QCache<QString, ReferenceText> texts_{kMaxElements};
};

// Lines of text at a pixel size: outlines with each line's baseline origin at (origin.x, its
// baseline), y down, the first baseline one ascent below origin.y. Outlines are scaled before
// they are filled, so curves are flattened at the final size.
struct TextBlock {
    QPainterPath glyphs;
    double firstLineWidth = 0;
    double ascent = 0;
    double descent = 0;

    TextBlock(QFont::Weight weight, const QString& text, double size, QPointF origin)
    {
        // A size of 32 gives a scale of 0.25, so a reference ascent of 120 becomes 30. The same
        // factor applies to the metrics and the outlines, which keeps them in step.
        const double scale = size / kReferenceFontPixels;
        const ReferenceText reference = ReferenceTexts::of(weight, text);
        ascent = reference.ascent * scale;
        descent = reference.descent * scale;
        firstLineWidth = reference.firstLineWidth * scale;
        glyphs = QTransform(scale, 0, 0, scale, origin.x(), origin.y()).map(reference.glyphs);
    }
};

QPainterPath strokeOutline(const QPainterPath& path, double width, Qt::PenCapStyle cap, Qt::PenJoinStyle join)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(cap);
    stroker.setJoinStyle(join);
    return stroker.createStroke(path);
}

QPainterPath dot(QPointF centre, double diameter)
{
    QPainterPath path;
    path.addEllipse(centre, diameter / 2, diameter / 2);
    return path;
}

// Builds the fills of one annotation in capture pixels, y down.
class PaintBuilder {
public:
    PaintBuilder(double pixelsPerPoint, QSize imageSize) : p_(pixelsPerPoint), height_(imageSize.height()) {}

    AnnotationPaint build(const ScreenshotAnnotation& a)
    {
        AnnotationPaint paint;
        // Set before the early return, so a mosaic is marked as one even when it has no fills.
        paint.isMosaic = a.tool == AnnotationTool::mosaic;
        if (!finiteGeometry(a.geometry)) {
            return paint;
        }
        fills_ = &paint.fills;
        addTool(a);
        QRectF bounds;
        for (const AnnotationPaint::Fill& fill : paint.fills) {
            for (const QPolygonF& polygon : fill.outline) {
                // The offset is kept apart from the outline, so it has to be added here or shifted
                // copies would stick out of the bounds.
                bounds = bounds.united(polygon.boundingRect().translated(fill.offset));
            }
        }
        if (!bounds.isEmpty() && isFinite(Rect(bounds.x(), bounds.y(), bounds.width(), bounds.height()))) {
            // Clamped well outside any capture, so that huge geometry cannot overflow.
            constexpr double limit = 1 << 28;
            const QRectF sane = bounds.intersected(QRectF(-limit, -limit, 2 * limit, 2 * limit));
            // Rounded outwards and then widened by a pixel on each side: an extent from 10.2 to
            // 20.5 becomes 10 to 21 and then 9 to 22.
            paint.bounds = sane.toAlignedRect().adjusted(-1, -1, 1, 1);
        } else {
            paint.fills.clear();
        }
        return paint;
    }

private:
    QPointF at(Point p) const { return {p.x, height_ - p.y}; }
    // The top edge comes from maxY because y is flipped: in an image 100 high, a rectangle from y
    // 10 to 30 starts at 70 and stays 20 high.
    QRectF at(const Rect& r) const
    {
        const Rect s = r.standardized();
        return {s.minX(), height_ - s.maxY(), s.width(), s.height()};
    }
    // The path must have at least one point; callers check this first.
    QPainterPath polyline(const std::vector<Point>& points) const
    {
        QPainterPath path(at(points.front()));
        for (std::size_t i = 1; i < points.size(); ++i) {
            path.lineTo(at(points[i]));
        }
        return path;
    }
    // Compares exactly and against the first point only, so a path that leaves its start and comes
    // back counts as moving.
    static bool neverMoves(const std::vector<Point>& points)
    {
        return std::all_of(points.begin(), points.end(),
                           [&](const Point& q) { return q.x == points.front().x && q.y == points.front().y; });
    }

    void add(const QList<QPolygonF>& outline, const QColor& color, QPointF offset = {})
    {
        // alpha() is a whole number from 0 to 255, so a trace such as 0.001 also counts as
        // transparent. The block size of 0 marks a plain colour fill.
        if (color.alpha() > 0 && !outline.isEmpty()) {
            fills_->push_back({outline, color, 0, offset});
        }
    }
    void add(const QPainterPath& path, const QColor& color) { add(path.toSubpathPolygons(), color); }
    // The block size is in pixels and the colour stays unset, which tells these fills from plain
    // ones.
    void addPixelated(const QPainterPath& path, double block)
    {
        if (!path.isEmpty()) {
            fills_->push_back({path.toSubpathPolygons(), QColor(), block, {}});
        }
    }
    // A centred stroke of a width in points, flat caps and mitred joins.
    void addStroke(const QPainterPath& path, double widthPoints, const QColor& color)
    {
        add(strokeOutline(path, widthPoints * p_, Qt::FlatCap, Qt::MiterJoin), color);
    }

    // Geometry of a kind the tool does not expect adds nothing. Fills are appended in order,
    // interior before outline and shaft before arrow head.
    void addTool(const ScreenshotAnnotation& a)
    {
        const AnnotationStyle& s = a.style;
        const QColor stroke = colorWithAlpha(s.stroke, s.stroke.alpha * s.opacity);
        const QColor fill = colorWithAlpha(s.fill, s.fill.alpha * s.opacity);
        const double w = AnnotationPaint::strokeWidth(s.lineWidth);
        switch (a.tool) {
        case AnnotationTool::rectangle:
        case AnnotationTool::highlight:
            if (const Rect* r = a.geometry.asRect()) {
                QPainterPath path;
                const double radius = kRectangleCornerRadius * p_;
                path.addRoundedRect(at(*r), radius, radius);
                add(path, fill);
                // Tests the raw width, because strokeWidth has already raised 0 to 1 and would
                // give a borderless rectangle a border.
                if (s.lineWidth > 0) {
                    addStroke(path, w, stroke);
                }
            }
            return;
        case AnnotationTool::ellipse:
            if (const Rect* r = a.geometry.asRect()) {
                QPainterPath path;
                path.addEllipse(at(*r));
                add(path, fill);
                addStroke(path, w, stroke);  // outlined whatever the line width
            }
            return;
        case AnnotationTool::line:
        case AnnotationTool::arrow:
            if (const auto* l = a.geometry.asLine()) {
                const QPointF start = at(l->start);
                const QPointF end = at(l->end);
                QPainterPath shaft(start);
                shaft.lineTo(end);
                addStroke(shaft, w, stroke);
                // Without a length there is no direction: atan2(0, 0) is 0, and the head would
                // point right.
                if (a.tool == AnnotationTool::arrow && start != end) {
                    // The head is laid over the shaft's end.
                    const double angle = std::atan2(end.y() - start.y(), end.x() - start.x());
                    // A width of 2 keeps the 12-point minimum, a width of 5 gives 20 points. For
                    // an arrow pointing right with its tip at (100, 0) and a head length of 20
                    // pixels, the wings end near (82, 8.7) and (82, -8.7).
                    const double length = std::max(kArrowHeadMinimum, 4 * w) * p_;
                    QPainterPath head(end);
                    head.lineTo(end - length * QPointF(std::cos(angle - kArrowWingAngle), std::sin(angle - kArrowWingAngle)));
                    head.lineTo(end - length * QPointF(std::cos(angle + kArrowWingAngle), std::sin(angle + kArrowWingAngle)));
                    head.closeSubpath();
                    add(head, stroke);
                }
            }
            return;
        case AnnotationTool::brush:
            if (const auto* ps = a.geometry.asPoints(); ps && !ps->empty()) {
                // A tap that never moved is a dot as wide as the stroke would be.
                if (neverMoves(*ps)) {
                    add(dot(at(ps->front()), w * p_), stroke);
                } else {
                    addStroke(polyline(*ps), w, stroke);
                }
            }
            return;
        case AnnotationTool::text:
            addText(a);
            return;
        case AnnotationTool::number:
            addNumber(a, fill);
            return;
        case AnnotationTool::mosaic:
            addMosaic(a);
            return;
        }
    }

    void addText(const ScreenshotAnnotation& a)
    {
        const Point* point = a.geometry.asPoint();
        const AnnotationStyle& s = a.style;
        if (!point || !a.text || a.text->isEmpty()) {
            return;
        }
        const double size = AnnotationPaint::textPixelSize(s.fontSize, p_);
        // Stops an infinite or enormous font size before any outline is scaled to it.
        if (!std::isfinite(size) || size > 1e5) {
            return;
        }
        const QList<QPolygonF> glyphs =
            TextBlock(QFont::DemiBold, *a.text, size, at(*point)).glyphs.toSubpathPolygons();
        if (s.textOutline.alpha > 0) {
            const QColor outline = colorWithAlpha(s.textOutline, s.textOutline.alpha * s.opacity);
            const double d = kTextOutlineOffset * p_;
            // Four shifted copies of the same glyphs form the outline. They go in before the text
            // itself, which has to come last to lie over them.
            for (const QPointF offset : {QPointF(-d, 0), QPointF(d, 0), QPointF(0, -d), QPointF(0, d)}) {
                add(glyphs, outline, offset);
            }
        }
        add(glyphs, colorWithAlpha(s.stroke, s.stroke.alpha * s.opacity));
    }

    void addNumber(const ScreenshotAnnotation& a, const QColor& fill)
    {
        const Point* point = a.geometry.asPoint();
        const AnnotationStyle& s = a.style;
        // A missing text draws nothing at all, whereas an empty one still leaves the bare disc.
        if (!point || !a.text || !std::isfinite(s.fontSize)) {
            return;
        }
        // Disc and label sizes follow the font size alone and are not multiplied by p_, unlike
        // stroke widths.
        const auto metrics = AnnotationPaint::numberMarkerMetrics(s.fontSize);
        if (metrics.discDiameter > 1e5) {
            return;
        }
        const QPointF centre = at(*point);
        add(dot(centre, metrics.discDiameter), fill);
        if (a.text->isEmpty()) {
            return;
        }
        // Centred on the disc by its advance and by the line's ascent and descent.
        const TextBlock label(QFont::Bold, *a.text, metrics.labelFontSize, QPointF());
        // The label was built at the zero origin to be measured first. For a centre of (50, 50), a
        // width of 8, an ascent of 12 and a descent of 4, the origin is (46, 42) and the baseline
        // 54.
        const QPointF origin(centre.x() - label.firstLineWidth / 2, centre.y() - (label.ascent + label.descent) / 2);
        add(label.glyphs.toSubpathPolygons(), colorWithAlpha(AnnotationNumberAppearance::foreground(s.fill), s.opacity),
            origin);
    }

    void addMosaic(const ScreenshotAnnotation& a)
    {
        const AnnotationStyle& s = a.style;
        const double block = AnnotationPaint::mosaicBlockSize(s.lineWidth) * p_;
        if (const Rect* r = a.geometry.asRect()) {
            QPainterPath area;
            area.addRect(at(*r));
            // The mode matters for rectangles only; a brushed path is pixelated in either mode.
            if (s.mosaicMode == AnnotationMosaicMode::block) {
                // A redaction: opaque whatever the colour's alpha and the opacity.
                add(area, colorWithAlpha(s.fill.alpha > 0 ? s.fill : s.stroke, 1));
            } else {
                addPixelated(area, block);
            }
            return;
        }
        const auto* ps = a.geometry.asPoints();
        if (!ps || ps->empty()) {
            return;
        }
        const double width = AnnotationPaint::mosaicBrushWidth(s.lineWidth) * p_;
        // Round caps and joins match the round dot of a tap, unlike the flat-capped brush tool.
        addPixelated(neverMoves(*ps) ? dot(at(ps->front()), width)
                                     : strokeOutline(polyline(*ps), width, Qt::RoundCap, Qt::RoundJoin),
                     block);
    }

    double p_;
    double height_;
    std::vector<AnnotationPaint::Fill>* fills_ = nullptr;
};

} // namespace

AnnotationPaint AnnotationPaint::of(const ScreenshotAnnotation& annotation, double pixelsPerPoint, QSize imageSize)
{
    // Zero, negative and non-finite scales fall back to 1, so the widths multiplied by it stay
    // positive.
    const double p = std::isfinite(pixelsPerPoint) && pixelsPerPoint > 0 ? pixelsPerPoint : 1;
    return PaintBuilder(p, imageSize).build(annotation);
}

double AnnotationPaint::strokeWidth(double lineWidth) { return std::isfinite(lineWidth) ? std::max(1.0, lineWidth) : 1; }

double AnnotationPaint::mosaicBrushWidth(double lineWidth) { return std::max(10.0, std::isnan(lineWidth) ? 0.0 : lineWidth); }

int AnnotationPaint::mosaicBlockSize(double lineWidth)
{
    // Written as a negated comparison so that NaN also ends here, before it could reach lround.
    if (!(lineWidth > 12)) {
        return 12;
    }
    // Capped before rounding, which keeps infinity out of the conversion: 20.4 gives 20, anything
    // from 64 up gives 64.
    return int(std::lround(std::min(lineWidth, 64.0)));
}

AnnotationPaint::NumberMarkerMetrics AnnotationPaint::numberMarkerMetrics(double fontSize)
{
    // A font size of 20 gives a disc of 29 and a label of 13.34; a size of 10 stays at the disc
    // minimum of 22, with a label of 10.12.
    const double diameter = std::max(22.0, 1.45 * fontSize);
    return {diameter, std::max(10.0, 0.46 * diameter)};
}

double AnnotationPaint::textPixelSize(double fontSize, double pixelsPerPoint)
{
    // The font size is already in pixels and only the minimum is scaled: at 2 pixels per point, 14
    // becomes 20 while 30 stays 30.
    return std::max(kTextMinimum * pixelsPerPoint, fontSize);
}

} // namespace tavrinox
