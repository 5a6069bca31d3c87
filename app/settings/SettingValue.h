#pragma once

// How each kind of value in the settings table is read, checked and written. `decode` applies the
// one read rule: a value stored with another type than the program writes, or a text that names
// nothing the setting can hold, gives none, so the setting's default applies (and the key is
// named at start, unusableStoredSettings). `encode` gives the value as the program has always
// stored it.

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>

#include "app/foundation/AppAppearance.h"
#include "app/foundation/localization/AppLanguage.h"
#include "app/output/ExportPreferences.h"
#include "app/settings/OnboardingStep.h"

namespace tavrinox {

// The value kinds that are not C++ types of their own.
struct Text;               // any text
struct Data;               // bytes (JSON documents of their stores)
struct CaptureMethod;      // a CaptureAction raw value, "scrolling" included
struct NavigationSection;  // an AppNavigationSection raw value
struct CaptureDelay;       // "none" or whole seconds as text, 0 to 60

template <typename Value>
struct SettingValue;

template <>
struct SettingValue<bool> {
    using Type = bool;
    static std::optional<bool> decode(const QVariant& stored);
    static QVariant encode(bool value) { return value; }
};

template <>
struct SettingValue<double> {
    using Type = double;
    // Integers count: a hand-written 1 is as good as 1.0.
    static std::optional<double> decode(const QVariant& stored);
    static QVariant encode(double value) { return value; }
};

template <>
struct SettingValue<Text> {
    using Type = QString;
    static std::optional<QString> decode(const QVariant& stored);
    static QVariant encode(const QString& value) { return value; }
};

template <>
struct SettingValue<Data> {
    using Type = QByteArray;
    static std::optional<QByteArray> decode(const QVariant& stored);
    static QVariant encode(const QByteArray& value) { return value; }
};

// A text that must pass `known`.
template <bool (*known)(const QString&)>
struct CheckedText {
    using Type = QString;
    static std::optional<QString> decode(const QVariant& stored)
    {
        std::optional<QString> text = SettingValue<Text>::decode(stored);
        return text && known(*text) ? text : std::nullopt;
    }
    static QVariant encode(const QString& value) { return value; }
};

bool isCaptureMethod(const QString& raw);
bool isNavigationSection(const QString& raw);
template <>
struct SettingValue<CaptureMethod> : CheckedText<isCaptureMethod> {};
template <>
struct SettingValue<NavigationSection> : CheckedText<isNavigationSection> {};

template <>
struct SettingValue<CaptureDelay> {
    using Type = std::optional<int>;  // none: no delay
    static std::optional<std::optional<int>> decode(const QVariant& stored);
    static QVariant encode(std::optional<int> seconds);
};

// An enumeration stored as its raw value.
template <typename Enum, std::optional<Enum> (*fromRawValue)(const QString&)>
struct RawValueSetting {
    using Type = Enum;
    static std::optional<Enum> decode(const QVariant& stored)
    {
        const std::optional<QString> text = SettingValue<Text>::decode(stored);
        return text ? fromRawValue(*text) : std::nullopt;
    }
    static QVariant encode(Enum value) { return rawValue(value); }
};

template <>
struct SettingValue<AppLanguage> : RawValueSetting<AppLanguage, appLanguageFromRawValue> {};
template <>
struct SettingValue<AppAppearance> : RawValueSetting<AppAppearance, appAppearanceFromRawValue> {};
template <>
struct SettingValue<TextRecognitionEngine> : RawValueSetting<TextRecognitionEngine, textRecognitionEngineFromRawValue> {};
template <>
struct SettingValue<OnboardingStep> : RawValueSetting<OnboardingStep, onboardingStepFromRawValue> {};
template <>
struct SettingValue<ExportSavePreset> : RawValueSetting<ExportSavePreset, exportSavePresetFromRawValue> {};
template <>
struct SettingValue<ExportFileFormat> : RawValueSetting<ExportFileFormat, exportFileFormatFromRawValue> {};
template <>
struct SettingValue<ExportDeviceFrame> : RawValueSetting<ExportDeviceFrame, exportDeviceFrameFromRawValue> {};

} // namespace tavrinox
