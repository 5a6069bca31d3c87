/*
 * Defines one enum per group of settings anchors and converts between their cases and raw texts.
 * Both conversions are templates that walk the rows returned by anchorCases, whose specialisations
 * and tables are in SettingsAnchors.cpp. Scoped enums let two groups share a case name such as
 * advanced without a clash.
 */
#pragma once

// The named places inside the settings panes that a destination can scroll to. Each vocabulary
// lists its cases in declaration order with their raw texts; an unknown text gives no value.

#include <QString>

#include <optional>
#include <span>
#include <utility>

namespace tavrinox {

// A case added to this or another enum here also needs its table row: without one rawValue returns
// an empty string for it and anchorFromRawValue cannot produce it.
enum class DisplaySettingsAnchor {
    advancedSection, ambienceSection, arrangementSection, characteristicSection, displaysSection,
    miscellaneousSection, nightShiftSection, profileSection, resolutionSection, sidecarSection,
};

enum class LoginItemsSettingsAnchor { extensionItems };

// Not named an anchor, yet it goes through the same anchorCases lookup as the others.
enum class LoginItemsExtensionPointIdentifier {
    shareServices, actions, photoEditing, spotlightImporter, quickLookPreview, fileProvider,
    finderQuickActions, touchBarQuickActions, legacyDockTiles, legacySpotlightImporter,
};

enum class WiFiSettingsAnchor { advanced, generalDetails, generalJoin, generalMain };

enum class VPNSettingsAnchor { vpn, vpnOnDemand };

enum class AccessibilitySettingsAnchor {
    display, text, pointer, mouseAndTrackpad, headphones, voiceOver, zoom, displayFilters, backgroundSounds,
    spokenContent, captions, audio, descriptions, keyboard, fullKeyboardAccess, stickyKeys, slowKeys,
    virtualKeyboard, voiceControl, switchControl, alternateMouseButtons, headMouse, mouseKeys, hoverText,
    hoverTyping, liveSpeech, personalVoice, siri, shortcut,
};

enum class PrivacySecurityAnchor {
    advanced, fileVault, locationAccessReport, lockdownMode, privacyAccessibility, privacyAdvertising,
    privacyAllFiles, privacyAnalytics, privacyAppBundles, privacyAudioCapture, privacyAutomation,
    privacyBluetooth, privacyCalendars, privacyCamera, privacyContacts, privacyDevTools,
    privacyFilesAndFolders, privacyFocus, privacyHomeKit, privacyListenEvent, privacyLocationServices,
    privacyMedia, privacyMicrophone, privacyMotion, privacyNudityDetection, privacyPasskeyAccess,
    privacyPhotos, privacyReminders, privacyRemoteDesktop, privacyScreenCapture, privacySpeechRecognition,
    privacySystemServices, security, securityImprovements,
};

// Every case of a vocabulary with its raw text, in declaration order.
template <typename Anchor>
std::span<const std::pair<Anchor, const char*>> anchorCases();

// Declared ahead of use so that a file which instantiates the conversions below refers to these
// specialisations and not to the undefined general template.
template <> std::span<const std::pair<DisplaySettingsAnchor, const char*>> anchorCases();
template <> std::span<const std::pair<LoginItemsSettingsAnchor, const char*>> anchorCases();
template <> std::span<const std::pair<LoginItemsExtensionPointIdentifier, const char*>> anchorCases();
template <> std::span<const std::pair<WiFiSettingsAnchor, const char*>> anchorCases();
template <> std::span<const std::pair<VPNSettingsAnchor, const char*>> anchorCases();
template <> std::span<const std::pair<AccessibilitySettingsAnchor, const char*>> anchorCases();
template <> std::span<const std::pair<PrivacySecurityAnchor, const char*>> anchorCases();

// Scans row by row and stops at the first match: generalJoin is the third Wi-Fi row and gives
// "General_Join". A value without a row gives a null string.
template <typename Anchor>
QString rawValue(Anchor anchor)
{
    for (const auto& [value, raw] : anchorCases<Anchor>()) {
        if (value == anchor) {
            return QString::fromUtf8(raw);
        }
    }
    return {};
}

// Exact, case-sensitive.
template <typename Anchor>
std::optional<Anchor> anchorFromRawValue(const QString& raw)
{
    for (const auto& [value, text] : anchorCases<Anchor>()) {
        // Compares the bytes as Latin-1 while rawValue decodes them as UTF-8. The two agree as
        // long as the tables hold plain ASCII, as they do now; another character would break the
        // round trip.
        if (raw == QLatin1String(text)) {
            return value;
        }
    }
    return std::nullopt;
}

} // namespace tavrinox
