#pragma once

// The colour roles every window except the capture overlays draws with. A role is a value built
// afresh on each access; it picks its light or dark value (and, for four-variant roles, the
// increased-contrast value) each time it is resolved, so a redraw follows the current appearance.

#include <QColor>

#include <optional>

#include "app/foundation/design/ColorScheme.h"

class QWidget;

namespace tavrinox {

class DynamicColor {
public:
    DynamicColor(QColor light, QColor dark) : light_(light), dark_(dark) {}
    DynamicColor(QColor light, QColor dark, QColor lightHighContrast, QColor darkHighContrast)
        : light_(light), dark_(dark), lightHighContrast_(lightHighContrast), darkHighContrast_(darkHighContrast)
    {
    }

    // Opacity applied on top of the resolved value, in both appearances.
    DynamicColor withOpacity(double opacity) const;

    bool isHighContrastAware() const { return lightHighContrast_.has_value(); }

    QColor resolve(ColorScheme scheme, bool increaseContrast) const;
    // Reads the increase-contrast preference now.
    QColor resolve(ColorScheme scheme) const;
    // As the widget is drawn now.
    QColor resolve(const QWidget* widget) const;

private:
    QColor light_;
    QColor dark_;
    std::optional<QColor> lightHighContrast_;
    std::optional<QColor> darkHighContrast_;
    double opacity_ = 1.0;
};

namespace TavrinoxColor {

DynamicColor dynamic(QColor light, QColor dark);
DynamicColor dynamicHighContrast(QColor light, QColor dark, QColor lightHighContrast, QColor darkHighContrast);

DynamicColor textPrimary();
DynamicColor textSecondary();
DynamicColor controlBackground();
DynamicColor controlBorder();
DynamicColor cardBackground();
DynamicColor cardBorder();
DynamicColor pageBackground();
DynamicColor accent();
DynamicColor border();
DynamicColor panelBackground();
DynamicColor textTertiary();
DynamicColor danger();
DynamicColor accentFill();
DynamicColor accentFillPressed();
DynamicColor dangerBackground();
DynamicColor pressedFill();
DynamicColor hoverFill();
DynamicColor dangerBorder();
DynamicColor shadow();
DynamicColor success();
DynamicColor sidebarBackground();
DynamicColor windowBackground();
DynamicColor textMuted();
DynamicColor sidebarSelection();
DynamicColor accentBorder();
DynamicColor subtleFill();
DynamicColor accentBackground();
DynamicColor warning();
DynamicColor tileBackground();
DynamicColor accentWash();
DynamicColor insetBackground();
DynamicColor keycapBorder();
DynamicColor disabledFill();

} // namespace TavrinoxColor

} // namespace tavrinox
