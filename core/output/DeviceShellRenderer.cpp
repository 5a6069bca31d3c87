/*
 * Frames a screenshot in a drawn device by painting filled shapes from back to front and the
 * screenshot last. render takes the geometry from DeviceShellLayout::make, allocates the canvas
 * and lets drawMacBook or drawIMac paint through one ShellPainter, whose QPainter then places the
 * screenshot, clipped to the rounded screen. Coordinates are canvas pixels with y downwards,
 * except for ShellShadow offsets, which point upwards and are negated on use. When the canvas or a
 * shadow cannot be allocated, cannotCreateContext is thrown and the partly drawn canvas is
 * dropped.
 */
#include "core/output/DeviceShellRenderer.h"

#include "core/image/Bitmap.h"
#include "core/output/ShadowLayer.h"

#include <QColorSpace>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <limits>

namespace tavrinox {

QString rawValue(DeviceShellTemplate shellTemplate)
{
    return shellTemplate == DeviceShellTemplate::macBook ? QStringLiteral("macBook") : QStringLiteral("iMac24");
}

// Searches through rawValue, so both directions share one spelling. The match is exact and
// case-sensitive: "macbook" gives nullopt.
std::optional<DeviceShellTemplate> deviceShellTemplateFromRawValue(const QString& raw)
{
    for (const DeviceShellTemplate t : allDeviceShellTemplates) {
        if (raw == rawValue(t)) {
            return t;
        }
    }
    return std::nullopt;
}

// Static because the constructor calls it for the base class argument, before this object exists.
QString DeviceShellRendererError::describe(Code code)
{
    return code == Code::cannotCreateContext ? "DeviceShellRendererError.cannotCreateContext"
                                              : "DeviceShellRendererError.cannotCreateImage";
}

DeviceShellLayout DeviceShellLayout::make(DeviceShellTemplate shellTemplate, double w, double h)
{
    DeviceShellLayout layout;
    if (shellTemplate == DeviceShellTemplate::macBook) {
        // For a 1000 x 600 screenshot the canvas is 1168 x 708, the body spans x 56 to 1112 and y
        // 16 to 674, and the screen starts at (84, 40). The base hangs directly under the body,
        // from x 16 to 1152.
        layout.canvasSize = {w + 168, h + 108};
        layout.bodyRect = Rect(56, 16, w + 56, h + 58);
        layout.screenRect = Rect(layout.bodyRect.minX() + 28, layout.bodyRect.minY() + 24, w, h);
        layout.screenCornerRadius = 6;
        layout.baseRect = Rect(16, layout.bodyRect.maxY(), w + 136, 18);
        return layout;
    }
    // The same 1000 x 600 screenshot gives a 1104 x 814 canvas, a body from (24, 24) to (1080,
    // 714) and a screen from (52, 52) to (1052, 652).
    layout.canvasSize = {w + 104, h + 214};
    layout.bodyRect = Rect(24, 24, w + 56, h + 90);
    layout.screenRect = Rect(layout.bodyRect.minX() + 28, layout.bodyRect.minY() + 28, w, h);
    layout.screenCornerRadius = 7;
    // Neck and base scale with the body width but keep a minimum: a 1056 wide body gives a neck of
    // 190.08, while a 256 wide one stays at 58 instead of 46.08.
    const double neck = std::max(58.0, 0.18 * (w + 56));
    layout.standNeckRect = Rect(layout.bodyRect.midX() - neck / 2, layout.bodyRect.maxY(), neck, 58);
    const double base = std::max(140.0, 0.42 * (w + 56));
    // Starts 2 pixels above the neck's lower end, so the two overlap and leave no seam.
    layout.baseRect = Rect(layout.bodyRect.midX() - base / 2, layout.standNeckRect->maxY() - 2, base, 18);
    return layout;
}

namespace {
using Error = DeviceShellRendererError;

QRectF toQRectF(const Rect& r) { return QRectF(r.minX(), r.minY(), r.width(), r.height()); }

// Device colours are given as plain RGB components; they are used as sRGB.
QColor rgb(double r, double g, double b, double a = 1) { return QColor::fromRgbF(float(r), float(g), float(b), float(a)); }

QPainterPath roundedRect(const Rect& r, double radius)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addRoundedRect(toQRectF(r), radius, radius);
    return path;
}

// Offsets and blur are in canvas pixels. The blur is twice the Gaussian deviation that shadowImage
// aims at, and the opacity scales the coverage of the shape that casts the shadow.
struct ShellShadow {
    // Offsets as given for an upward y axis, as the shadow setting of a bottom-left-origin canvas.
    double offsetX;
    // Positive is up: 10 reaches shadowImage as -10.
    double offsetY;
    double blur;
    double opacity;
};

// Under full coverage these become alpha 64 and 41 of 255.
constexpr double kLargeShadowOpacity = 0.25;
constexpr double kSmallShadowOpacity = 0.16;

// Keeps a painter open on the canvas for its whole lifetime, so the canvas must outlive it.
class ShellPainter {
public:
    explicit ShellPainter(QImage& canvas) : canvas_(canvas), painter_(&canvas)
    {
        painter_.setRenderHint(QPainter::Antialiasing, true);
        painter_.setRenderHint(QPainter::SmoothPixmapTransform, true);
    }

    // Draws the shadow first and the shape over it, so an opaque shape leaves just the part of its
    // shadow that sticks out visible.
    void fill(const QPainterPath& path, const QColor& color, const std::optional<ShellShadow>& shadow = std::nullopt)
    {
        if (shadow) {
            // As large as the canvas, so the path needs no translation and the finished layer can
            // be drawn at (0, 0).
            QImage shape = makeBitmap(canvas_.width(), canvas_.height());
            if (shape.isNull()) {
                throw Error(Error::Code::cannotCreateContext);
            }
            {
                // The inner block ends this painter before the pixels are read for the shadow.
                QPainter shapePainter(&shape);
                shapePainter.setRenderHint(QPainter::Antialiasing, true);
                shapePainter.fillPath(path, color);
            }
            // The canvas rows grow downwards, so an upward offset moves the shadow up.
            const QImage layer = shadowImage(alphaPlaneOf(shape), shadow->offsetX, -shadow->offsetY, shadow->blur,
                                             shadow->opacity);
            if (layer.isNull()) {
                throw Error(Error::Code::cannotCreateContext);
            }
            painter_.drawImage(0, 0, layer);
        }
        painter_.fillPath(path, color);
    }

    QPainter& painter() { return painter_; }

private:
    QImage& canvas_;
    QPainter painter_;
};

void drawMacBook(ShellPainter& shell, const DeviceShellLayout& layout)
{
    shell.fill(roundedRect(layout.bodyRect, 16), rgb(0.08, 0.085, 0.095),
               ShellShadow{0, 10, 20, kLargeShadowOpacity});
    // Dark border 3 pixels wide around the screen. Its radius is the screen's 6 plus 3, which
    // keeps the two curves concentric.
    shell.fill(roundedRect(layout.screenRect.insetBy(-3, -3), 9), rgb(0.015, 0.017, 0.02));
    if (layout.baseRect) {
        const Rect& b = *layout.baseRect;
        QPainterPath base;
        base.setFillRule(Qt::WindingFill);
        // The top edge is 18 pixels shorter at each end, the sides slope outwards to 5 pixels
        // above the bottom, and the curves round off the lower corners.
        base.moveTo(b.minX() + 18, b.minY());
        base.lineTo(b.maxX() - 18, b.minY());
        base.lineTo(b.maxX(), b.maxY() - 5);
        base.quadTo(b.maxX(), b.maxY(), b.maxX() - 12, b.maxY());
        base.lineTo(b.minX() + 12, b.maxY());
        base.quadTo(b.minX(), b.maxY(), b.minX(), b.maxY() - 5);
        base.closeSubpath();
        shell.fill(base, rgb(0.18, 0.185, 0.195), ShellShadow{0, 8, 14, kSmallShadowOpacity});
        // The hinge is 72 wide, or 24 % of a base narrower than 300. Half width and width use
        // matching limits (36 and 0.12, 72 and 0.24), which keeps it centred.
        const double hingeHalf = std::min(36.0, 0.12 * b.width());
        QPainterPath hinge;
        hinge.setFillRule(Qt::WindingFill);
        hinge.addRect(QRectF(b.midX() - hingeHalf, b.minY() + 4, std::min(72.0, 0.24 * b.width()), 5));
        shell.fill(hinge, rgb(0.34, 0.35, 0.37));
    }
}

void drawIMac(ShellPainter& shell, const DeviceShellLayout& layout)
{
    const Rect& body = layout.bodyRect;
    const Rect& screen = layout.screenRect;
    shell.fill(roundedRect(body, 18), rgb(0.83, 0.88, 0.93), ShellShadow{0, 12, 24, kLargeShadowOpacity});
    shell.fill(roundedRect(screen.insetBy(-4, -4), 11), rgb(0.015, 0.017, 0.02));
    // The chin begins where the 4 pixel dark border ends. With the layout's numbers it is 58 high:
    // 62 from screen to body edge, less 4.
    const Rect chin(body.minX(), screen.maxY() + 4, body.width(), std::max(body.maxY() - screen.maxY() - 4, 0.0));
    shell.fill(roundedRect(chin, 16), rgb(0.77, 0.84, 0.9));
    QPainterPath camera;
    camera.setFillRule(Qt::WindingFill);
    // Occupies 10 to 15 pixels below the body's top, clear of the dark border that begins at 24.
    camera.addEllipse(QRectF(body.midX() - 2.5, body.minY() + 10, 5, 5));
    shell.fill(camera, rgb(0.1, 0.12, 0.14, 0.62));
    if (layout.standNeckRect) {
        const Rect& n = *layout.standNeckRect;
        QPainterPath neck;
        neck.setFillRule(Qt::WindingFill);
        neck.moveTo(n.minX() + 12, n.minY());
        neck.lineTo(n.maxX() - 12, n.minY());
        neck.lineTo(n.maxX(), n.maxY());
        neck.lineTo(n.minX(), n.maxY());
        neck.closeSubpath();
        shell.fill(neck, rgb(0.74, 0.81, 0.87));
    }
    if (layout.baseRect) {
        // Radius 9 is half the base's height of 18, so its ends are half circles. Drawn after the
        // neck to cover the overlap.
        shell.fill(roundedRect(*layout.baseRect, 9), rgb(0.68, 0.76, 0.83), ShellShadow{0, 5, 10, kSmallShadowOpacity});
    }
}
} // namespace

QImage DeviceShellRenderer::render(const QImage& image, DeviceShellTemplate shellTemplate) const
{
    if (image.isNull()) {
        throw Error(Error::Code::cannotCreateImage);
    }
    const DeviceShellLayout layout = DeviceShellLayout::make(shellTemplate, image.width(), image.height());
    const double canvasWidth = layout.canvasSize.width;
    const double canvasHeight = layout.canvasSize.height;
    // Checked while still double, because converting an out-of-range double to int is undefined.
    if (canvasWidth > std::numeric_limits<int>::max() || canvasHeight > std::numeric_limits<int>::max()) {
        throw Error(Error::Code::cannotCreateContext);
    }
    QImage canvas = makeBitmap(int(canvasWidth), int(canvasHeight));
    if (canvas.isNull()) {
        throw Error(Error::Code::cannotCreateContext);
    }
    {
        // The block closes the painter before the canvas is returned.
        ShellPainter shell(canvas);
        if (shellTemplate == DeviceShellTemplate::macBook) {
            drawMacBook(shell, layout);
        } else {
            drawIMac(shell, layout);
        }
        QPainter& painter = shell.painter();
        // save and restore confine the clip to the screenshot.
        painter.save();
        painter.setClipPath(roundedRect(layout.screenRect, layout.screenCornerRadius));
        // The painter copies values without colour management: bring a tagged screenshot into
        // the canvas's sRGB first.
        QImage screen = asBitmap(image);
        // Qt leaves an image without a valid colour space unchanged here, so its values are drawn
        // as they are.
        if (screen.colorSpace() != QColorSpace(QColorSpace::SRgb)) {
            screen.convertToColorSpace(QColorSpace::SRgb);
        }
        // Upright: the screenshot's first row at the top edge of the screen.
        painter.drawImage(toQRectF(layout.screenRect), screen);
        painter.restore();
    }
    return canvas;
}

} // namespace tavrinox
