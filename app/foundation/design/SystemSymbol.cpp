/*
 * Draws symbols as vector strokes straight onto the painter, with no image or resource file. A
 * table built on first use maps each name to a function that draws in a unit square. paint() looks
 * the name up, moves and scales the painter so that this square covers the wanted place, sets the
 * pen, runs the function and restores the painter. Drawings can therefore change the pen or brush
 * freely, but must keep their coordinates and widths in fractions of the side.
 */
#include "app/foundation/design/SystemSymbol.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace tavrinox::SystemSymbol {
namespace {

// Each symbol draws into a unit square (0..1 on both axes, y down) with the pen already set.
using Drawing = std::function<void(QPainter&, const QColor&)>;

void brackets(QPainter& p, qreal inset = 0.06, qreal arm = 0.26)
{
    const qreal a = inset;
    const qreal b = 1 - inset;
    p.drawPolyline(QPolygonF({{a, a + arm}, {a, a}, {a + arm, a}}));
    p.drawPolyline(QPolygonF({{b - arm, a}, {b, a}, {b, a + arm}}));
    p.drawPolyline(QPolygonF({{b, b - arm}, {b, b}, {b - arm, b}}));
    p.drawPolyline(QPolygonF({{a + arm, b}, {a, b}, {a, b - arm}}));
}

// An open circle with an arrowhead; the two directions are mirror images about x = 0.5.
void arrowArc(QPainter& p, bool clockwise)
{
    const QRectF circle(0.14, 0.14, 0.72, 0.72);
    // Qt counts arc angles in sixteenths of a degree, from three o'clock, with positive values
    // running counterclockwise. The clockwise form starts at 60 degrees and covers 300, leaving
    // the gap between 0 and 60; the other starts at 120 and runs the opposite way, leaving the gap
    // between 120 and 180.
    p.drawArc(circle, clockwise ? 60 * 16 : 120 * 16, clockwise ? 300 * 16 : -300 * 16);
    // The arc's start point, where the head sits: 0.5 + 0.36 * cos 60° = 0.68, and 0.32 for the
    // mirrored form.
    const qreal x = clockwise ? 0.68 : 0.32;
    const qreal dir = clockwise ? 1 : -1;
    p.drawPolyline(QPolygonF({{x - dir * 0.2, 0.12}, {x, 0.17}, {x - dir * 0.02, 0.38}}));
}

const QHash<QString, Drawing>& drawings()
{
    // Initialised once, even with several threads, and only read afterwards.
    static const QHash<QString, Drawing> table = [] {
        QHash<QString, Drawing> t;
        t.insert(QStringLiteral("chevron.right"),
                 [](QPainter& p, const QColor&) { p.drawPolyline(QPolygonF({{0.36, 0.12}, {0.7, 0.5}, {0.36, 0.88}})); });
        t.insert(QStringLiteral("viewfinder"), [](QPainter& p, const QColor&) {
            brackets(p);
            // Half of the regular pen is 0.0425, which nearly fills the radius of 0.05, so the
            // outline reads as a dot.
            p.drawEllipse(QPointF(0.5, 0.5), 0.05, 0.05);
        });
        t.insert(QStringLiteral("camera.viewfinder"), [](QPainter& p, const QColor&) {
            brackets(p);
            QPainterPath body;
            body.addRoundedRect(QRectF(0.28, 0.36, 0.44, 0.32), 0.06, 0.06);
            p.drawPath(body);
            // Three strokes make the hump on top of the body: up from its upper edge at x = 0.42,
            // across at y = 0.3 and back down at 0.58.
            p.drawLine(QPointF(0.42, 0.36), QPointF(0.45, 0.3));
            p.drawLine(QPointF(0.45, 0.3), QPointF(0.55, 0.3));
            p.drawLine(QPointF(0.55, 0.3), QPointF(0.58, 0.36));
            p.drawEllipse(QPointF(0.5, 0.52), 0.08, 0.08);
        });
        t.insert(QStringLiteral("text.viewfinder"), [](QPainter& p, const QColor&) {
            brackets(p);
            p.drawLine(QPointF(0.3, 0.36), QPointF(0.7, 0.36));
            p.drawLine(QPointF(0.3, 0.5), QPointF(0.7, 0.5));
            // Shorter than the two above, like the last line of a paragraph.
            p.drawLine(QPointF(0.3, 0.64), QPointF(0.56, 0.64));
        });
        // Kept in a variable because two names share it; the badge name shows the same plain
        // folder.
        const Drawing folder = [](QPainter& p, const QColor&) {
            QPainterPath path;
            path.moveTo(0.08, 0.24);
            path.lineTo(0.38, 0.24);
            path.lineTo(0.46, 0.33);
            path.lineTo(0.92, 0.33);
            path.lineTo(0.92, 0.8);
            path.lineTo(0.08, 0.8);
            path.closeSubpath();
            p.drawPath(path);
        };
        t.insert(QStringLiteral("folder"), folder);
        t.insert(QStringLiteral("folder.badge.gearshape"), folder);
        t.insert(QStringLiteral("gear"), [](QPainter& p, const QColor&) {
            p.drawEllipse(QPointF(0.5, 0.5), 0.26, 0.26);
            p.drawEllipse(QPointF(0.5, 0.5), 0.09, 0.09);
            // Eight teeth, 45 degrees apart. With the origin moved to the centre, each is the same
            // upward stroke from the ring's edge (0.27) out to 0.4. The save and restore in each
            // round keep the rotations from adding up.
            for (int i = 0; i < 8; ++i) {
                p.save();
                p.translate(0.5, 0.5);
                p.rotate(i * 45);
                p.drawLine(QPointF(0, -0.27), QPointF(0, -0.4));
                p.restore();
            }
        });
        t.insert(QStringLiteral("keyboard"), [](QPainter& p, const QColor& c) {
            QPainterPath body;
            body.addRoundedRect(QRectF(0.06, 0.24, 0.88, 0.52), 0.08, 0.08);
            p.drawPath(body);
            p.save();
            // The keys are filled without an outline, since the pen is wider than their radius of
            // 0.035 and would merge them. Columns run from x = 0.2 to 0.8, rows lie at y = 0.37
            // and 0.49.
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            for (int row = 0; row < 2; ++row) {
                for (int col = 0; col < 5; ++col) {
                    p.drawEllipse(QPointF(0.2 + col * 0.15, 0.37 + row * 0.12), 0.035, 0.035);
                }
            }
            p.restore();
            // The space bar is a stroke, so it has to come after the restore that brings the pen
            // back.
            p.drawLine(QPointF(0.32, 0.63), QPointF(0.68, 0.63));
        });
        const Drawing photo = [](QPainter& p, const QColor&) {
            QPainterPath frame;
            frame.addRoundedRect(QRectF(0.08, 0.18, 0.84, 0.64), 0.08, 0.08);
            p.drawPath(frame);
            // A ridge with two peaks, the left one higher; the small circle above the right one is
            // the sun.
            p.drawPolyline(QPolygonF({{0.1, 0.74}, {0.38, 0.46}, {0.6, 0.68}, {0.72, 0.56}, {0.9, 0.74}}));
            p.drawEllipse(QPointF(0.7, 0.36), 0.06, 0.06);
        };
        t.insert(QStringLiteral("photo"), photo);
        t.insert(QStringLiteral("photo.on.rectangle"), photo);
        t.insert(QStringLiteral("doc.on.doc"), [](QPainter& p, const QColor&) {
            QPainterPath back;
            back.addRoundedRect(QRectF(0.3, 0.08, 0.5, 0.62), 0.07, 0.07);
            QPainterPath front;
            front.addRoundedRect(QRectF(0.18, 0.28, 0.5, 0.64), 0.07, 0.07);
            // Shapes are not filled, so a whole back sheet would show through the front one.
            // Cutting the front's area out leaves only the part that sticks out.
            p.drawPath(back.subtracted(front));
            p.drawPath(front);
        });
        t.insert(QStringLiteral("arrow.clockwise"), [](QPainter& p, const QColor&) { arrowArc(p, true); });
        t.insert(QStringLiteral("arrow.counterclockwise"), [](QPainter& p, const QColor&) { arrowArc(p, false); });
        t.insert(QStringLiteral("arrow.up.right"), [](QPainter& p, const QColor&) {
            p.drawLine(QPointF(0.22, 0.78), QPointF(0.76, 0.24));
            p.drawPolyline(QPolygonF({{0.34, 0.22}, {0.78, 0.22}, {0.78, 0.66}}));
        });
        t.insert(QStringLiteral("eyedropper"), [](QPainter& p, const QColor&) {
            p.drawLine(QPointF(0.16, 0.84), QPointF(0.58, 0.42));
            p.drawLine(QPointF(0.46, 0.3), QPointF(0.7, 0.54));
            QPainterPath bulb;
            bulb.addRoundedRect(QRectF(0.56, 0.14, 0.3, 0.18), 0.09, 0.09);
            p.save();
            // Turns the bulb about its own centre: 0.56 + 0.3 / 2 = 0.71 and 0.14 + 0.18 / 2 =
            // 0.23. Without the two shifts it would swing around the square's top left corner.
            p.translate(0.71, 0.23);
            p.rotate(45);
            p.translate(-0.71, -0.23);
            p.drawPath(bulb);
            p.restore();
        });
        const Drawing trash = [](QPainter& p, const QColor&) {
            p.drawLine(QPointF(0.16, 0.24), QPointF(0.84, 0.24));
            p.drawPolyline(QPolygonF({{0.4, 0.24}, {0.4, 0.14}, {0.6, 0.14}, {0.6, 0.24}}));
            // The can narrows downwards, from 0.24..0.76 under the lid to 0.28..0.72 at the
            // bottom.
            p.drawPolyline(QPolygonF({{0.24, 0.24}, {0.28, 0.88}, {0.72, 0.88}, {0.76, 0.24}}));
            p.drawLine(QPointF(0.43, 0.4), QPointF(0.43, 0.72));
            p.drawLine(QPointF(0.57, 0.4), QPointF(0.57, 0.72));
        };
        t.insert(QStringLiteral("trash"), trash);
        // Drawn as the same outline as "trash", not filled.
        t.insert(QStringLiteral("trash.fill"), trash);
        t.insert(QStringLiteral("timer"), [](QPainter& p, const QColor&) {
            // Centred a little low: the dial's top is at 0.54 - 0.36 = 0.18, which leaves room for
            // the button at 0.08.
            p.drawEllipse(QPointF(0.5, 0.54), 0.36, 0.36);
            p.drawLine(QPointF(0.5, 0.54), QPointF(0.66, 0.38));
            p.drawLine(QPointF(0.42, 0.08), QPointF(0.58, 0.08));
        });
        t.insert(QStringLiteral("globe"), [](QPainter& p, const QColor&) {
            p.drawEllipse(QPointF(0.5, 0.5), 0.4, 0.4);
            // The narrow ellipse has the full height and stands for a meridian.
            p.drawEllipse(QPointF(0.5, 0.5), 0.17, 0.4);
            p.drawLine(QPointF(0.1, 0.5), QPointF(0.9, 0.5));
        });
        t.insert(QStringLiteral("sparkles"), [](QPainter& p, const QColor& c) {
            // Joins four tips at distance r by curves whose control point is the centre, which
            // pulls the sides inwards into a four-pointed star. It is filled with the colour
            // directly, so the weight does not change it.
            auto star = [&](QPointF centre, qreal r) {
                QPainterPath path;
                path.moveTo(centre.x(), centre.y() - r);
                path.quadTo(centre, QPointF(centre.x() + r, centre.y()));
                path.quadTo(centre, QPointF(centre.x(), centre.y() + r));
                path.quadTo(centre, QPointF(centre.x() - r, centre.y()));
                path.quadTo(centre, QPointF(centre.x(), centre.y() - r));
                p.fillPath(path, c);
            };
            star({0.42, 0.56}, 0.34);
            star({0.78, 0.22}, 0.16);
        });
        t.insert(QStringLiteral("checkmark.circle.fill"), [](QPainter& p, const QColor& c) {
            p.save();
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            p.drawEllipse(QPointF(0.5, 0.5), 0.44, 0.44);
            p.restore();
            // A copy of the current pen keeps its width and round ends for the tick; only the
            // colour changes, to white in either scheme. The pen is left that way, as paint()
            // restores the painter afterwards.
            QPen pen = p.pen();
            pen.setColor(Qt::white);
            p.setPen(pen);
            p.drawPolyline(QPolygonF({{0.3, 0.52}, {0.45, 0.66}, {0.7, 0.36}}));
        });
        t.insert(QStringLiteral("xmark"), [](QPainter& p, const QColor&) {
            p.drawLine(QPointF(0.22, 0.22), QPointF(0.78, 0.78));
            p.drawLine(QPointF(0.78, 0.22), QPointF(0.22, 0.78));
        });
        t.insert(QStringLiteral("macwindow"), [](QPainter& p, const QColor&) {
            QPainterPath frame;
            frame.addRoundedRect(QRectF(0.08, 0.16, 0.84, 0.68), 0.08, 0.08);
            p.drawPath(frame);
            p.drawLine(QPointF(0.08, 0.34), QPointF(0.92, 0.34));
        });
        t.insert(QStringLiteral("sidebar.left"), [](QPainter& p, const QColor&) {
            QPainterPath frame;
            frame.addRoundedRect(QRectF(0.08, 0.16, 0.84, 0.68), 0.08, 0.08);
            p.drawPath(frame);
            p.drawLine(QPointF(0.38, 0.16), QPointF(0.38, 0.84));
        });
        t.insert(QStringLiteral("line.3.horizontal"), [](QPainter& p, const QColor&) {
            // Evenly spaced by 0.22 around the middle.
            for (const qreal y : {0.28, 0.5, 0.72}) {
                p.drawLine(QPointF(0.14, y), QPointF(0.86, y));
            }
        });
        t.insert(QStringLiteral("cursorarrow"), [](QPainter& p, const QColor&) {
            // drawPolygon() closes the outline itself, from the last point back to the tip.
            p.drawPolygon(QPolygonF({{0.28, 0.1}, {0.28, 0.8}, {0.44, 0.64}, {0.56, 0.9}, {0.66, 0.85},
                                     {0.54, 0.6}, {0.76, 0.6}}));
        });
        t.insert(QStringLiteral("circle.lefthalf.filled"), [](QPainter& p, const QColor& c) {
            QPainterPath half;
            half.moveTo(0.5, 0.1);
            // From 90 degrees (the top) counterclockwise through 180 to the bottom, which is the
            // left half. The path already starts at that top point, so no extra line appears, and
            // closing it adds the straight diameter.
            half.arcTo(QRectF(0.1, 0.1, 0.8, 0.8), 90, 180);
            half.closeSubpath();
            p.fillPath(half, c);
            p.drawEllipse(QPointF(0.5, 0.5), 0.4, 0.4);
        });
        return t;
    }();
    return table;
}

// The pen width as a fraction of the symbol's side, because the painter is scaled when it is used.
// At 16 points the three steps give 1.92, 1.6 and 1.36 units. The heavier limit is tested first,
// as a bold weight passes both tests.
qreal lineWidthFactor(QFont::Weight weight)
{
    if (weight >= QFont::DemiBold) {
        return 0.12;
    }
    if (weight >= QFont::Medium) {
        return 0.1;
    }
    return 0.085;
}

} // namespace

bool isKnown(const QString& name) { return drawings().contains(name); }

bool paint(QPainter& painter, const QString& name, const QRectF& box, qreal pointSize, QFont::Weight weight,
           const QColor& color)
{
    const auto it = drawings().constFind(name);
    if (it == drawings().constEnd()) {
        return false;
    }
    // The point size is used as it is, with no factor for a margin as in SymbolIcon::side().
    const qreal side = pointSize;
    const QRectF square(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Moved before scaling, so the offset is still in the caller's units. For a box centred on
    // (20, 20) and 16 points the corner is (12, 12), and the unit point (0.5, 0.5) lands on 12 + 8
    // = 20 on both axes.
    painter.translate(square.topLeft());
    painter.scale(side, side);
    QPen pen(color, lineWidthFactor(weight), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    // The caller's brush would otherwise fill the ellipses, paths and polygons that are meant as
    // outlines.
    painter.setBrush(Qt::NoBrush);
    (*it)(painter, color);
    painter.restore();
    return true;
}

} // namespace tavrinox::SystemSymbol
