#pragma once

#include <QString>

#include <array>
#include <optional>

#include "core/json/JsonDecoding.h"

namespace tavrinox {

enum class AnnotationTool { rectangle, ellipse, line, arrow, brush, mosaic, text, number, highlight };

// In the order of the editor's tool palette.
inline constexpr std::array<AnnotationTool, 9> kAllAnnotationTools{
    AnnotationTool::rectangle, AnnotationTool::ellipse, AnnotationTool::line,
    AnnotationTool::arrow,     AnnotationTool::brush,   AnnotationTool::mosaic,
    AnnotationTool::text,      AnnotationTool::number,  AnnotationTool::highlight};

QString rawValue(AnnotationTool tool);
std::optional<AnnotationTool> annotationToolFromRawValue(const QString& raw);
// Any string other than a raw value is dataCorrupted.
AnnotationTool annotationToolFromJson(const JsonValueReader& value);

enum class AnnotationMosaicMode { smear, block };

inline constexpr std::array<AnnotationMosaicMode, 2> kAllAnnotationMosaicModes{AnnotationMosaicMode::smear,
                                                                               AnnotationMosaicMode::block};

QString rawValue(AnnotationMosaicMode mode);
// Exactly "smear" or "block".
std::optional<AnnotationMosaicMode> annotationMosaicModeFromRawValue(const QString& raw);
// Also accepts the earlier word "pixelate" for block.
AnnotationMosaicMode annotationMosaicModeFromJson(const JsonValueReader& value);

} // namespace tavrinox
