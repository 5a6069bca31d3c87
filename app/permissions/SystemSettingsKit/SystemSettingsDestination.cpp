/*
 * Builds the address values for settings panes. Every factory ends in one of two builders: plain()
 * for a pane on its own, or make() for a pane with an anchor. The overloads taking an enum turn it
 * into text with rawValue and continue to make(), so percent-encoding happens in one place.
 * Nothing here opens a pane or checks that it exists.
 */
#include "app/permissions/SystemSettingsKit/SystemSettingsDestination.h"

#include <QUrl>

namespace tavrinox {

namespace {
// What a URL query may hold unencoded besides letters, digits and "-._~".
const QByteArray kQueryAllowed = QByteArrayLiteral("!$&'()*+,;=:@/?");

// Gives the same value as make(pane, std::nullopt): scheme plus pane as the url, and no anchor.
SystemSettingsDestination plain(const QString& pane) { return {kSystemSettingsScheme + pane, pane, std::nullopt}; }
} // namespace

SystemSettingsDestination SystemSettingsDestination::make(const QString& paneIdentifier,
                                                          const std::optional<QString>& anchor)
{
    QString url = kSystemSettingsScheme + paneIdentifier;
    if (anchor) {
        // The encoded text is plain ASCII, so reading it as Latin-1 loses nothing. "a b" becomes
        // "a%20b" and "é" becomes "%C3%A9". A "%" is encoded too, so pass anchors unencoded:
        // "a%20b" would come out as "a%2520b".
        const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(*anchor, kQueryAllowed));
        if (!encoded.isEmpty()) {
            url += QLatin1Char('?') + encoded;
        }
    }
    // The raw anchor is stored, not the encoded one. Equality compares all the fields, so an empty
    // anchor and no anchor give the same url but two different destinations.
    return {url, paneIdentifier, anchor};
}

SystemSettingsDestination SystemSettingsDestination::wallpaper() { return plain(SettingsPaneIdentifier::wallpaper); }
SystemSettingsDestination SystemSettingsDestination::bluetooth() { return plain(SettingsPaneIdentifier::bluetooth); }
SystemSettingsDestination SystemSettingsDestination::displays() { return plain(SettingsPaneIdentifier::displays); }
SystemSettingsDestination SystemSettingsDestination::displays(DisplaySettingsAnchor anchor)
{
    return make(SettingsPaneIdentifier::displays, rawValue(anchor));
}
SystemSettingsDestination SystemSettingsDestination::loginItems() { return plain(SettingsPaneIdentifier::loginItems); }
SystemSettingsDestination SystemSettingsDestination::loginItems(LoginItemsSettingsAnchor anchor)
{
    return make(SettingsPaneIdentifier::loginItems, rawValue(anchor));
}
SystemSettingsDestination SystemSettingsDestination::extensions(const QString& extensionPointIdentifier)
{
    // The "=" is in kQueryAllowed and stays readable: identifier "x" gives a url ending in
    // "?extensionPointIdentifier=x". The stored anchor holds this whole key and value text, not
    // just the identifier.
    return make(SettingsPaneIdentifier::extensions, QStringLiteral("extensionPointIdentifier=") + extensionPointIdentifier);
}
SystemSettingsDestination SystemSettingsDestination::extensions(LoginItemsExtensionPointIdentifier identifier)
{
    return extensions(rawValue(identifier));
}
SystemSettingsDestination SystemSettingsDestination::wifi() { return plain(SettingsPaneIdentifier::wifi); }
SystemSettingsDestination SystemSettingsDestination::wifi(WiFiSettingsAnchor anchor)
{
    return make(SettingsPaneIdentifier::wifi, rawValue(anchor));
}
SystemSettingsDestination SystemSettingsDestination::vpn() { return plain(SettingsPaneIdentifier::vpn); }
SystemSettingsDestination SystemSettingsDestination::vpn(VPNSettingsAnchor anchor)
{
    return make(SettingsPaneIdentifier::vpn, rawValue(anchor));
}
SystemSettingsDestination SystemSettingsDestination::accessibility()
{
    return plain(SettingsPaneIdentifier::accessibility);
}
SystemSettingsDestination SystemSettingsDestination::accessibility(AccessibilitySettingsAnchor anchor)
{
    return accessibility(rawValue(anchor));
}
SystemSettingsDestination SystemSettingsDestination::accessibility(const QString& anchor)
{
    return make(SettingsPaneIdentifier::accessibility, anchor);
}
SystemSettingsDestination SystemSettingsDestination::privacySecurity()
{
    return plain(SettingsPaneIdentifier::privacySecurity);
}
SystemSettingsDestination SystemSettingsDestination::notifications()
{
    return plain(SettingsPaneIdentifier::notifications);
}
SystemSettingsDestination SystemSettingsDestination::privacySecurity(PrivacySecurityAnchor anchor)
{
    return privacySecurity(rawValue(anchor));
}
SystemSettingsDestination SystemSettingsDestination::privacySecurity(const QString& anchor)
{
    return make(SettingsPaneIdentifier::privacySecurity, anchor);
}

} // namespace tavrinox
