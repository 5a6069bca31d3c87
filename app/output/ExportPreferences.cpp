/*
 * Converts the export enums to and from their text values and decides which folder a save preset
 * leads to. Both directions rest on the rawValue overloads: reading a text back compares it with
 * the raw value of each listed enumerator, so no second table has to be kept in step.
 */
#include "app/output/ExportPreferences.h"


#include <QProcessEnvironment>

namespace tavrinox {

namespace {

// The comparison is exact and case-sensitive: "jpg" is found, while "JPG" or an empty text gives
// nullopt and leaves the fallback to the caller. An enumerator missing from its kAll array could
// be written but not read back.
template <typename E, size_t N>
std::optional<E> fromRaw(const std::array<E, N>& all, const QString& raw)
{
    for (const E value : all) {
        if (rawValue(value) == raw) {
            return value;
        }
    }
    return std::nullopt;
}

} // namespace

QString rawValue(ExportFileFormat value)
{
    switch (value) {
    case ExportFileFormat::png:
        return QStringLiteral("png");
    case ExportFileFormat::jpg:
        return QStringLiteral("jpg");
    case ExportFileFormat::webp:
        return QStringLiteral("webp");
    case ExportFileFormat::pdf:
        return QStringLiteral("pdf");
    }
    // Reached only by a value outside the enumerators. With no default in the switch, compilers
    // can warn when a new format has no case.
    return {};
}

QString rawValue(ExportSavePreset value)
{
    switch (value) {
    case ExportSavePreset::local:
        return QStringLiteral("local");
    case ExportSavePreset::desktop:
        return QStringLiteral("desktop");
    case ExportSavePreset::downloads:
        return QStringLiteral("downloads");
    }
    return {};
}

QString rawValue(ExportDeviceFrame value)
{
    switch (value) {
    case ExportDeviceFrame::none:
        return QStringLiteral("none");
    case ExportDeviceFrame::macBook:
        return QStringLiteral("macBook");
    case ExportDeviceFrame::iMac24:
        return QStringLiteral("iMac24");
    }
    return {};
}

QString rawValue(TextRecognitionEngine value)
{
    switch (value) {
    case TextRecognitionEngine::appleVision:
        return QStringLiteral("appleVision");
    case TextRecognitionEngine::ppOCRv6Tiny:
        return QStringLiteral("ppOCRv6Tiny");
    }
    return {};
}

std::optional<ExportFileFormat> exportFileFormatFromRawValue(const QString& raw)
{
    return fromRaw(kAllExportFileFormats, raw);
}
std::optional<ExportSavePreset> exportSavePresetFromRawValue(const QString& raw)
{
    return fromRaw(kAllExportSavePresets, raw);
}
std::optional<ExportDeviceFrame> exportDeviceFrameFromRawValue(const QString& raw)
{
    return fromRaw(kAllExportDeviceFrames, raw);
}
std::optional<TextRecognitionEngine> textRecognitionEngineFromRawValue(const QString& raw)
{
    return fromRaw(kAllTextRecognitionEngines, raw);
}

bool isAppSandboxed(const QMap<QString, QString>& environment)
{
    // A missing key yields an empty string, so unset and set-but-empty count alike as not
    // sandboxed.
    return !environment.value(QStringLiteral("APP_SANDBOX_CONTAINER_ID")).isEmpty();
}

bool isAppSandboxed()
{
    return !QProcessEnvironment::systemEnvironment().value(QStringLiteral("APP_SANDBOX_CONTAINER_ID")).isEmpty();
}

bool isExportSavePresetAvailable(ExportSavePreset preset, bool isSandboxed)
{
    return preset == ExportSavePreset::local || !isSandboxed;
}

// The sandbox test is repeated here, so a desktop or downloads preset chosen earlier still
// resolves to the save folder inside a sandbox. The same fallback serves a system that names no
// such folder. The returned folder is not checked for existence.
QString exportSavePresetDirectory(ExportSavePreset preset, const QString& saveDirectory, bool isSandboxed,
                                  const UserFolders& folders)
{
    if (!isSandboxed) {
        if (preset == ExportSavePreset::desktop && folders.desktop) {
            return *folders.desktop;
        }
        if (preset == ExportSavePreset::downloads && folders.downloads) {
            return *folders.downloads;
        }
    }
    return saveDirectory;
}

} // namespace tavrinox
