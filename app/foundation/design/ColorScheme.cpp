/*
 * Tells light from dark by comparing palette colours, unless the widget's window carries a forced
 * appearance.
 */
#include "app/foundation/design/ColorScheme.h"

#include <QGuiApplication>
#include <QPalette>
#include <QVariant>
#include <QWidget>

namespace tavrinox {

ColorScheme colorSchemeOfPalette(const QPalette& palette)
{
    const QColor window = palette.color(QPalette::Active, QPalette::Window);
    const QColor text = palette.color(QPalette::Active, QPalette::WindowText);
    // Compares the two colours with each other, not with a fixed threshold; equal lightness counts
    // as light.
    return window.lightness() < text.lightness() ? ColorScheme::dark : ColorScheme::light;
}

ColorScheme systemColorScheme()
{
    return colorSchemeOfPalette(QGuiApplication::palette());
}

ColorScheme colorSchemeFor(const QWidget* widget)
{
    if (widget) {
        const QVariant forced = widget->window()->property(kAppearancePropertyName);
        if (forced.isValid()) {
            // A property that is present but holds anything other than "dark" counts as light.
            return forced.toString() == QLatin1String("dark") ? ColorScheme::dark : ColorScheme::light;
        }
    }
    return systemColorScheme();
}

} // namespace tavrinox
