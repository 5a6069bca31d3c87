#pragma once

// Tinted raster images of the embedded SVG icons, rendered once per (file, pixel side, colour).
// The pixel side already folds in the logical size and the device pixel ratio.

#include <QColor>
#include <QImage>
#include <QString>

namespace tavrinox::SymbolImageCache {

// A square image `pixelSide` wide: the icon in `color`, transparent elsewhere. A null image when
// the file cannot be read or rendered.
QImage image(const QString& svgPath, int pixelSide, const QColor& color);

} // namespace tavrinox::SymbolImageCache
