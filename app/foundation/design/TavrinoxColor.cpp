/*
 * Holds the colour table and turns a role into a concrete colour. Resolving for a widget finds its
 * colour scheme, then checks the contrast preference if the role has variants for it, and finally
 * picks the value and applies any opacity override. Roles hold plain values and no cached result,
 * so a change of appearance shows once the caller resolves again and repaints.
 */
#include "app/foundation/design/TavrinoxColor.h"

#include "app/foundation/design/AccessibilityPreferences.h"

namespace tavrinox {
namespace {

// The top byte of the number is ignored and the colour is opaque, so 0x0A0B0D needs no alpha
// prefix.
QColor hex(QRgb rgb) { return QColor::fromRgb(rgb); }

QColor hex(QRgb rgb, double opacity)
{
    QColor c = QColor::fromRgb(rgb);
    c.setAlphaF(static_cast<float>(opacity));
    return c;
}

QColor white(double opacity) { return hex(0xFFFFFF, opacity); }
QColor black(double opacity) { return hex(0x000000, opacity); }

} // namespace

// Returns a changed copy and leaves the role itself alone. A second call replaces the earlier
// opacity; the two are not multiplied.
DynamicColor DynamicColor::withOpacity(double opacity) const
{
    DynamicColor copy = *this;
    copy.opacity_ = opacity;
    return copy;
}

QColor DynamicColor::resolve(ColorScheme scheme, bool increaseContrast) const
{
    const bool dark = scheme == ColorScheme::dark;
    QColor c = dark ? dark_ : light_;
    // One check covers both optionals because the constructors set the two high-contrast values
    // together or not at all. Setting only the light one would make the dark dereference invalid.
    if (increaseContrast && lightHighContrast_) {
        c = dark ? *darkHighContrast_ : *lightHighContrast_;
    }
    // An opacity of 1 means no override and keeps the alpha stored in the colour. Another value
    // replaces that alpha: 0.5 on a white of 0.08 gives 0.5, not 0.04.
    if (opacity_ != 1.0) {
        c.setAlphaF(static_cast<float>(opacity_));
    }
    return c;
}

// For two-variant roles the short-circuit skips reading the preference altogether.
QColor DynamicColor::resolve(ColorScheme scheme) const
{
    // Only four-variant roles need the preference.
    return resolve(scheme, lightHighContrast_ && AccessibilityPreferences::increaseContrast());
}

QColor DynamicColor::resolve(const QWidget* widget) const { return resolve(colorSchemeFor(widget)); }

namespace TavrinoxColor {

DynamicColor dynamic(QColor light, QColor dark) { return {light, dark}; }

DynamicColor dynamicHighContrast(QColor light, QColor dark, QColor lightHighContrast, QColor darkHighContrast)
{
    return {light, dark, lightHighContrast, darkHighContrast};
}

DynamicColor textPrimary() { return dynamic(hex(0x0A0B0D), hex(0xFFFFFF)); }
DynamicColor textSecondary() { return dynamic(hex(0x5B616E), hex(0xA8ACB3)); }
DynamicColor controlBackground() { return dynamic(hex(0xFFFFFF), hex(0x16181C)); }
// Arguments run light, dark, light high contrast, dark high contrast. Here increased contrast
// raises the dark border from 22 % to 52 % white.
DynamicColor controlBorder() { return dynamicHighContrast(hex(0xDEE1E6), white(0.22), hex(0x5B616E), white(0.52)); }
DynamicColor cardBackground() { return dynamic(hex(0xFFFFFF), hex(0x16181C)); }
DynamicColor cardBorder() { return dynamicHighContrast(hex(0xDEE1E6), white(0.08), hex(0xA8ACB3), white(0.26)); }
DynamicColor pageBackground() { return dynamic(hex(0xFFFFFF), hex(0x0A0B0D)); }
DynamicColor accent() { return dynamicHighContrast(hex(0x5E6AD2), hex(0x98A2FF), hex(0x424EB8), hex(0xC2C7FF)); }
DynamicColor border() { return dynamicHighContrast(hex(0xDEE1E6), white(0.14), hex(0x7C828A), white(0.38)); }
// The override applies after the scheme is chosen, so both panel colours end up at 96 % opacity.
DynamicColor panelBackground() { return dynamic(hex(0xFFFFFF), hex(0x16181C)).withOpacity(0.96); }
DynamicColor textTertiary() { return dynamicHighContrast(hex(0xA8ACB3), hex(0x7C828A), hex(0x5B616E), hex(0xA8ACB3)); }
DynamicColor danger() { return dynamic(hex(0xCF202F), hex(0xEF5A67)); }
DynamicColor accentFill() { return dynamicHighContrast(hex(0x5E6AD2), hex(0x5965CF), hex(0x424EB8), hex(0x4651AE)); }
DynamicColor accentFillPressed() { return dynamic(hex(0x505BBF), hex(0x4F5BC2)); }
DynamicColor dangerBackground() { return dynamic(hex(0xFFF1F0), hex(0x331818)); }
// The dark value is translucent white, so its final look depends on the surface beneath, while the
// light value is opaque.
DynamicColor pressedFill() { return dynamic(hex(0xEEF0F3), white(0.08)); }
DynamicColor hoverFill() { return dynamic(hex(0xF7F7F7), white(0.08)); }
DynamicColor dangerBorder() { return dynamic(hex(0xF0B7B1), hex(0x672B2B)); }
DynamicColor shadow() { return dynamic(black(0.08), black(0.30)); }
DynamicColor success() { return dynamicHighContrast(hex(0x058A52), hex(0x05B169), hex(0x047043), hex(0x38CE8B)); }
DynamicColor sidebarBackground() { return dynamic(hex(0xF7F7F7), hex(0x0A0B0D)); }
DynamicColor windowBackground() { return dynamic(hex(0xFFFFFF), hex(0x0A0B0D)); }
DynamicColor textMuted() { return dynamicHighContrast(hex(0x7C828A), hex(0xA8ACB3), hex(0x5B616E), hex(0xC9CCD1)); }
DynamicColor sidebarSelection() { return dynamic(hex(0xEEF0F3), hex(0x16181C)); }
DynamicColor accentBorder() { return dynamic(hex(0xB9BEF0), hex(0x3B4482)); }
DynamicColor subtleFill() { return dynamic(hex(0xEEF0F3), white(0.06)); }
DynamicColor accentBackground() { return dynamic(hex(0xEEF0FF), hex(0x24283F)); }
DynamicColor warning() { return dynamicHighContrast(hex(0x835D00), hex(0xF4B000), hex(0x6C4C00), hex(0xFFC738)); }
DynamicColor tileBackground() { return dynamic(hex(0xEEF0F3), hex(0x16181C)); }
// The same hue in both schemes, slightly stronger on dark. The alpha belongs to each value, so an
// opacity override would erase the difference.
DynamicColor accentWash() { return dynamic(hex(0x5E6AD2, 0.16), hex(0x5E6AD2, 0.20)); }
DynamicColor insetBackground() { return dynamic(hex(0xF7F7F7), hex(0x16181C)); }
// Has the same values as the general border role but is a separate entry, so changing one leaves
// the other as it was.
DynamicColor keycapBorder() { return dynamicHighContrast(hex(0xDEE1E6), white(0.14), hex(0x7C828A), white(0.38)); }
DynamicColor disabledFill() { return dynamic(hex(0xEEF0F3), hex(0x16181C)); }

} // namespace TavrinoxColor
} // namespace tavrinox
