#pragma once

// The export settings' values (formats, save presets, device frames, engines) with their raw
// values, the preferences a capture is exported with, and the save presets' folders. How they
// are read from the settings: app/settings/ExportPreferencesReading.h.

#include <QMap>
#include <QString>

#include <array>
#include <optional>

#include "app/output/CaptureFileName.h"
#include "platform/UserFolders.h"

namespace tavrinox {

enum class ExportFileFormat { png, jpg, webp, pdf };
enum class ExportSavePreset { local, desktop, downloads };
enum class ExportDeviceFrame { none, macBook, iMac24 };
enum class TextRecognitionEngine { appleVision, ppOCRv6Tiny };

constexpr std::array<ExportFileFormat, 4> kAllExportFileFormats{ExportFileFormat::png, ExportFileFormat::jpg,
                                                                 ExportFileFormat::webp, ExportFileFormat::pdf};
constexpr std::array<ExportSavePreset, 3> kAllExportSavePresets{ExportSavePreset::local, ExportSavePreset::desktop,
                                                                ExportSavePreset::downloads};
constexpr std::array<ExportDeviceFrame, 3> kAllExportDeviceFrames{ExportDeviceFrame::none, ExportDeviceFrame::macBook,
                                                                  ExportDeviceFrame::iMac24};
constexpr std::array<TextRecognitionEngine, 2> kAllTextRecognitionEngines{TextRecognitionEngine::appleVision,
                                                                          TextRecognitionEngine::ppOCRv6Tiny};

// Raw values are the case names; the file format's raw value is also the file extension.
QString rawValue(ExportFileFormat value);
QString rawValue(ExportSavePreset value);
QString rawValue(ExportDeviceFrame value);
QString rawValue(TextRecognitionEngine value);
std::optional<ExportFileFormat> exportFileFormatFromRawValue(const QString& raw);
std::optional<ExportSavePreset> exportSavePresetFromRawValue(const QString& raw);
std::optional<ExportDeviceFrame> exportDeviceFrameFromRawValue(const QString& raw);
std::optional<TextRecognitionEngine> textRecognitionEngineFromRawValue(const QString& raw);

struct ExportPreferences {
    ExportSavePreset savePreset = ExportSavePreset::local;
    QString filenameTemplate = kDefaultCaptureFileNameTemplate;
    ExportFileFormat format = ExportFileFormat::png;
    double jpgQuality = 0.9;  // also WebP; the encoders clamp it
    bool copyToClipboard = true;
    bool saveToLocal = true;
    bool openAnnotation = true;
    bool showNotification = true;
    ExportDeviceFrame deviceFrame = ExportDeviceFrame::none;

    friend bool operator==(const ExportPreferences&, const ExportPreferences&) = default;
};

// True when "APP_SANDBOX_CONTAINER_ID" is set to a non-empty value.
bool isAppSandboxed(const QMap<QString, QString>& environment);
// The same test on the process environment.
bool isAppSandboxed();

bool isExportSavePresetAvailable(ExportSavePreset preset, bool isSandboxed);
// The folder a preset saves into: the user's Desktop or Downloads folder when not sandboxed and
// the system names one, otherwise the save folder.
QString exportSavePresetDirectory(ExportSavePreset preset, const QString& saveDirectory, bool isSandboxed,
                                  const UserFolders& folders = UserFolders::current());

} // namespace tavrinox
