#pragma once

// The named symbols the pages show in badges, tiles and chevrons, drawn with the painter as line
// art so that they follow any colour and size. Unknown names draw nothing.

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

namespace tavrinox::SystemSymbol {

bool isKnown(const QString& name);

// Draws the symbol centred in `box` at the size of a glyph of `pointSize` pixels; the weight sets
// the line width. Returns false (and draws nothing) for an unknown name.
bool paint(QPainter& painter, const QString& name, const QRectF& box, qreal pointSize, QFont::Weight weight,
           const QColor& color);

} // namespace tavrinox::SystemSymbol
