/*
 * Holds the raw text of each settings anchor in constant tables, one per enum, and hands them out
 * through the anchorCases specialisations. rawValue and anchorFromRawValue in the header scan
 * these rows in both directions, so a single row serves both conversions. The tables have static
 * storage, which keeps the returned spans valid for the whole run. A new enum case needs a row
 * here, at its place in the declaration order, and a larger array size.
 */
#include "app/permissions/SystemSettingsKit/SettingsAnchors.h"

#include <array>

namespace tavrinox {

namespace {

using D = DisplaySettingsAnchor;
// The array size must equal the number of rows. Too many rows fail to compile, but too few compile
// and leave trailing pairs made of the first enumerator and a null text. In this table the texts
// are spelled like the enumerators, which does not hold for the ones below.
constexpr std::array<std::pair<D, const char*>, 10> kDisplay{{
    {D::advancedSection, "advancedSection"}, {D::ambienceSection, "ambienceSection"},
    {D::arrangementSection, "arrangementSection"}, {D::characteristicSection, "characteristicSection"},
    {D::displaysSection, "displaysSection"}, {D::miscellaneousSection, "miscellaneousSection"},
    {D::nightShiftSection, "nightShiftSection"}, {D::profileSection, "profileSection"},
    {D::resolutionSection, "resolutionSection"}, {D::sidecarSection, "sidecarSection"},
}};

// The text starts with a capital letter, unlike the enumerator; as matching respects case,
// "extensionItems" finds nothing.
constexpr std::array<std::pair<LoginItemsSettingsAnchor, const char*>, 1> kLoginItems{{
    {LoginItemsSettingsAnchor::extensionItems, "ExtensionItems"},
}};

using E = LoginItemsExtensionPointIdentifier;
// These texts cannot be derived from the enumerator names: actions stands for
// "com.apple.ui-services" and fileProvider for "com.apple.fileprovider-nonui". The table is the
// only link between the two, so renaming an enumerator must leave its text alone.
constexpr std::array<std::pair<E, const char*>, 10> kExtensionPoints{{
    {E::shareServices, "com.apple.share-services"},
    {E::actions, "com.apple.ui-services"},
    {E::photoEditing, "com.apple.photo-editing"},
    {E::spotlightImporter, "com.apple.spotlight.import"},
    {E::quickLookPreview, "com.apple.quicklook.preview"},
    {E::fileProvider, "com.apple.fileprovider-nonui"},
    {E::finderQuickActions, "com.apple.finder-quick-actions"},
    {E::touchBarQuickActions, "com.apple.touchbar-quick-actions"},
    {E::legacyDockTiles, "com.apple.extensionkit.legacy-plugins.docktiles"},
    {E::legacySpotlightImporter, "com.apple.extensionkit.legacy-plugins.spotlight-importer"},
}};

using W = WiFiSettingsAnchor;
// "Advanced" is also a text in kPrivacy. A raw text alone therefore does not tell its vocabulary;
// the caller chooses it through the template argument.
constexpr std::array<std::pair<W, const char*>, 4> kWiFi{{
    {W::advanced, "Advanced"}, {W::generalDetails, "General_Details"},
    {W::generalJoin, "General_Join"}, {W::generalMain, "General_Main"},
}};

// The second text contains spaces and is matched with them, so "VPNOnDemand" gives no value.
constexpr std::array<std::pair<VPNSettingsAnchor, const char*>, 2> kVPN{{
    {VPNSettingsAnchor::vpn, "VPN"}, {VPNSettingsAnchor::vpnOnDemand, "VPN on Demand"},
}};

using A = AccessibilitySettingsAnchor;
// Three spellings occur side by side: plain names for the first five rows, "AX_feature." followed
// by a camel-case name, and "AX_FEATURE_" followed by capitals. They must not be made uniform,
// because lookup is exact: "AX_feature.zoom" is found, "AX_FEATURE_ZOOM" is not.
constexpr std::array<std::pair<A, const char*>, 29> kAccessibility{{
    {A::display, "display"}, {A::text, "text"}, {A::pointer, "pointer"},
    {A::mouseAndTrackpad, "mouseAndTrackpad"}, {A::headphones, "headphones"},
    {A::voiceOver, "AX_feature.voiceOver"}, {A::zoom, "AX_feature.zoom"},
    {A::displayFilters, "AX_feature.displayFilters"}, {A::backgroundSounds, "AX_feature.backgroundSounds"},
    {A::spokenContent, "AX_FEATURE_SPOKENCONTENT"}, {A::captions, "AX_FEATURE_CAPTIONS"},
    {A::audio, "AX_FEATURE_AUDIO"}, {A::descriptions, "AX_FEATURE_DESCRIPTIONS"},
    {A::keyboard, "AX_FEATURE_KEYBOARD"}, {A::fullKeyboardAccess, "AX_feature.fullKeyboardAccess"},
    {A::stickyKeys, "AX_feature.stickyKeys"}, {A::slowKeys, "AX_feature.slowKeys"},
    {A::virtualKeyboard, "AX_feature.virtualKeyboard"}, {A::voiceControl, "AX_feature.voiceControl"},
    {A::switchControl, "AX_feature.switchControl"}, {A::alternateMouseButtons, "AX_feature.alternateMouseButtons"},
    {A::headMouse, "AX_feature.headMouse"}, {A::mouseKeys, "AX_feature.mouseKeys"},
    {A::hoverText, "AX_feature.hoverText"}, {A::hoverTyping, "AX_feature.hoverTyping"},
    {A::liveSpeech, "AX_feature.liveSpeech"}, {A::personalVoice, "AX_FEATURE_PERSONALVOICE"},
    {A::siri, "AX_FEATURE_SIRI"}, {A::shortcut, "AX_FEATURE_SHORTCUT"},
}};

using P = PrivacySecurityAnchor;
// The "Privacy_" prefix is not universal: advanced, fileVault, locationAccessReport, lockdownMode,
// security and securityImprovements go without it, so a text cannot be built from the enumerator
// name. gnomePanel reads this table to choose its panel.
constexpr std::array<std::pair<P, const char*>, 34> kPrivacy{{
    {P::advanced, "Advanced"}, {P::fileVault, "FileVault"}, {P::locationAccessReport, "Location_Access_Report"},
    {P::lockdownMode, "LockdownMode"}, {P::privacyAccessibility, "Privacy_Accessibility"},
    {P::privacyAdvertising, "Privacy_Advertising"}, {P::privacyAllFiles, "Privacy_AllFiles"},
    {P::privacyAnalytics, "Privacy_Analytics"}, {P::privacyAppBundles, "Privacy_AppBundles"},
    {P::privacyAudioCapture, "Privacy_AudioCapture"}, {P::privacyAutomation, "Privacy_Automation"},
    {P::privacyBluetooth, "Privacy_Bluetooth"}, {P::privacyCalendars, "Privacy_Calendars"},
    {P::privacyCamera, "Privacy_Camera"}, {P::privacyContacts, "Privacy_Contacts"},
    {P::privacyDevTools, "Privacy_DevTools"}, {P::privacyFilesAndFolders, "Privacy_FilesAndFolders"},
    {P::privacyFocus, "Privacy_Focus"}, {P::privacyHomeKit, "Privacy_HomeKit"},
    {P::privacyListenEvent, "Privacy_ListenEvent"}, {P::privacyLocationServices, "Privacy_LocationServices"},
    {P::privacyMedia, "Privacy_Media"}, {P::privacyMicrophone, "Privacy_Microphone"},
    {P::privacyMotion, "Privacy_Motion"}, {P::privacyNudityDetection, "Privacy_NudityDetection"},
    {P::privacyPasskeyAccess, "Privacy_PasskeyAccess"}, {P::privacyPhotos, "Privacy_Photos"},
    {P::privacyReminders, "Privacy_Reminders"}, {P::privacyRemoteDesktop, "Privacy_RemoteDesktop"},
    {P::privacyScreenCapture, "Privacy_ScreenCapture"}, {P::privacySpeechRecognition, "Privacy_SpeechRecognition"},
    {P::privacySystemServices, "Privacy_SystemServices"}, {P::security, "Security"},
    {P::securityImprovements, "SecurityImprovements"},
}};

} // namespace

// The template takes no function parameters, so each specialisation is matched to its enum by the
// return type, and a call has to name the enum, as in anchorCases<WiFiSettingsAnchor>(). The array
// converts to a span without copying the rows. An enum without a specialisation fails at link
// time, since the general template is never defined.
template <> std::span<const std::pair<DisplaySettingsAnchor, const char*>> anchorCases() { return kDisplay; }
template <> std::span<const std::pair<LoginItemsSettingsAnchor, const char*>> anchorCases() { return kLoginItems; }
template <> std::span<const std::pair<LoginItemsExtensionPointIdentifier, const char*>> anchorCases()
{
    return kExtensionPoints;
}
template <> std::span<const std::pair<WiFiSettingsAnchor, const char*>> anchorCases() { return kWiFi; }
template <> std::span<const std::pair<VPNSettingsAnchor, const char*>> anchorCases() { return kVPN; }
template <> std::span<const std::pair<AccessibilitySettingsAnchor, const char*>> anchorCases() { return kAccessibility; }
template <> std::span<const std::pair<PrivacySecurityAnchor, const char*>> anchorCases() { return kPrivacy; }

} // namespace tavrinox
