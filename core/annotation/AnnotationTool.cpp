/*
 * Maps tools and mosaic modes to their stored words and back. The lookups return nullopt for an
 * unknown word, and the JSON readers build on them, throwing dataCorrupted with the value's path
 * instead.
 */
#include "core/annotation/AnnotationTool.h"

namespace tavrinox {

QString rawValue(AnnotationTool tool)
{
    switch (tool) {
    case AnnotationTool::rectangle:
        return QStringLiteral("rectangle");
    case AnnotationTool::ellipse:
        return QStringLiteral("ellipse");
    case AnnotationTool::line:
        return QStringLiteral("line");
    case AnnotationTool::arrow:
        return QStringLiteral("arrow");
    case AnnotationTool::brush:
        return QStringLiteral("brush");
    case AnnotationTool::mosaic:
        return QStringLiteral("mosaic");
    case AnnotationTool::text:
        return QStringLiteral("text");
    case AnnotationTool::number:
        return QStringLiteral("number");
    case AnnotationTool::highlight:
        return QStringLiteral("highlight");
    }
    // Reached only by a value outside the enumeration; with no default case, compilers can warn
    // when a new tool lacks its word.
    return {};
}

std::optional<AnnotationTool> annotationToolFromRawValue(const QString& raw)
{
    // Searches by the words rawValue writes, so the two directions cannot disagree. A tool left
    // out of kAllAnnotationTools could be written but not read back.
    for (const AnnotationTool tool : kAllAnnotationTools) {
        if (rawValue(tool) == raw) {
            return tool;
        }
    }
    return std::nullopt;
}

AnnotationTool annotationToolFromJson(const JsonValueReader& value)
{
    const QString raw = value.toString();
    if (const auto tool = annotationToolFromRawValue(raw)) {
        return *tool;
    }
    throw DecodingError::dataCorrupted(
        QStringLiteral("Cannot initialize AnnotationTool from invalid String value %1").arg(raw), value.path());
}

QString rawValue(AnnotationMosaicMode mode)
{
    return mode == AnnotationMosaicMode::smear ? QStringLiteral("smear") : QStringLiteral("block");
}

std::optional<AnnotationMosaicMode> annotationMosaicModeFromRawValue(const QString& raw)
{
    if (raw == QLatin1String("smear")) {
        return AnnotationMosaicMode::smear;
    }
    if (raw == QLatin1String("block")) {
        return AnnotationMosaicMode::block;
    }
    return std::nullopt;
}

AnnotationMosaicMode annotationMosaicModeFromJson(const JsonValueReader& value)
{
    const QString raw = value.toString();
    // Accepted here and not in the raw value lookup, which stays strict. Such a value is written
    // back as "block", so the old word disappears on the next save.
    if (raw == QLatin1String("pixelate")) {
        return AnnotationMosaicMode::block;
    }
    if (const auto mode = annotationMosaicModeFromRawValue(raw)) {
        return *mode;
    }
    throw DecodingError::dataCorrupted(QStringLiteral("Unknown annotation mosaic mode: ") + raw, value.path());
}

} // namespace tavrinox
