#pragma once

// The named symbols the windows show in badges, tiles, menus and toolbars: icons of the embedded
// icon set, chosen by the symbol table (SymbolTable.h), tinted with the caller's colour and
// rendered for the device pixel ratio. A name without a row draws a visible stand-in and is
// logged once (category "tavrinox.symbols").

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>

class QPainter;

namespace tavrinox::SymbolIcon {

bool isKnown(const QString& name);

// Draws the symbol centred in `box` at the size of a glyph of `pointSize` pixels; semibold and
// heavier weights take the bold line icon. Returns false for an unknown name, after drawing the
// stand-in.
bool paint(QPainter& painter, const QString& name, const QRectF& box, qreal pointSize, QFont::Weight weight,
           const QColor& color);

// The image `paint` draws, for a device pixel ratio (for icons of menus and the tray); its own
// device pixel ratio is set, so its logical side is `side(pointSize)`.
QImage image(const QString& name, qreal pointSize, QFont::Weight weight, const QColor& color,
             qreal devicePixelRatio = 1.0);

// The logical side of the square a symbol of `pointSize` is drawn in. The icons leave a margin
// inside their square, so it is a little larger than the point size.
qreal side(qreal pointSize);

} // namespace tavrinox::SymbolIcon
