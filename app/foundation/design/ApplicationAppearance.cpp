/*
 * Keeps one process-wide appearance state and turns it into the application palette. Callers
 * change one input at a time (the setting, the desktop's announced preference or its palette), and
 * applyScheme() works out the scheme again from whatever is stored. Desktop inputs that arrive
 * before the first apply() are stored without touching the palette. The controller feeds the
 * inputs: it takes the desktop's preference, watches the settings store, and sends the loaded
 * setting through MainWindowAppearanceBridge, which calls back into apply().
 */
#include "app/foundation/design/ApplicationAppearance.h"
#include "app/foundation/settings/SettingsKeys.h"

#include <QApplication>

#include "app/foundation/AppSettingsStore.h"
#include "app/foundation/design/ApplicationStyle.h"
#include "app/foundation/design/MainWindowAppearanceBridge.h"
#include "platform/DesktopAppearance.h"
#include "app/foundation/SettingDefaults.h"
#include "platform/UserDefaults.h"

namespace tavrinox {

namespace {

struct AppearanceState {
    AppAppearance setting = SettingDefaults::appearance;
    std::optional<ColorScheme> desktopPreference;
    std::optional<QPalette> desktopPalette;
    bool active = false;  // applied at least once
};

AppearanceState& state()
{
    static AppearanceState instance;
    return instance;
}

ColorScheme schemeOf(const AppearanceState& s)
{
    switch (s.setting) {
    case AppAppearance::light:
        return ColorScheme::light;
    case AppAppearance::dark:
        return ColorScheme::dark;
    case AppAppearance::system:
        break;
    }
    // Reached for system alone, since the other two cases return. Leaving out a default label lets
    // the compiler warn when the enum gains a value.
    return ApplicationAppearance::desktopColorScheme();
}

void applyScheme()
{
    AppearanceState& s = state();
    // Must be read before the first setPalette() below. Later the application palette is the
    // designed one: with dark applied first and system chosen next, the fallback would read back
    // dark whatever the desktop shows.
    if (!s.desktopPalette) {
        s.desktopPalette = QGuiApplication::palette();
    }
    if (!s.active) {
        // Before the palette: a change of style may hand the application back its first palette.
        ApplicationStyle::install();
    }
    s.active = true;
    const QPalette designed = designedPalette(schemeOf(s));
    // The same palette again would repaint every window for nothing.
    if (QGuiApplication::palette() != designed) {
        QApplication::setPalette(designed);
    }
}

} // namespace

namespace ApplicationAppearance {

void apply(AppAppearance appearance)
{
    state().setting = appearance;
    applyScheme();
}

AppAppearance setting() { return state().setting; }

ColorScheme colorScheme() { return colorSchemeOfPalette(QGuiApplication::palette()); }

void setDesktopPreference(std::optional<ColorScheme> preference)
{
    state().desktopPreference = preference;
    if (state().active) {
        applyScheme();
    }
}

void setDesktopPalette(const QPalette& palette)
{
    state().desktopPalette = palette;
    if (state().active) {
        applyScheme();
    }
}

ColorScheme desktopColorScheme()
{
    const AppearanceState& s = state();
    if (s.desktopPreference) {
        return *s.desktopPreference;
    }
    // Before the first applyScheme() nothing has been kept yet, and the application palette is
    // still the desktop's own.
    return colorSchemeOfPalette(s.desktopPalette ? *s.desktopPalette : QGuiApplication::palette());
}

} // namespace ApplicationAppearance

ApplicationAppearanceController::ApplicationAppearanceController(UserDefaults& defaults, DesktopAppearance* desktop,
                                                                 QObject* parent)
    : QObject(parent), defaults_(defaults), desktop_(desktop)
{
    if (desktop_) {
        connect(desktop_, &DesktopAppearance::colorSchemePreferenceChanged, this,
                &ApplicationAppearanceController::takeDesktopPreference);
        // Taken before applySetting() below, so under system the first palette already follows the
        // announced preference and is not set twice.
        takeDesktopPreference();
    }
    observation_ = defaults_.observe([this](const QString& key) {
        if (key == AppSettingsKeys::appearance) {
            applySetting();
        }
    });
    applySetting();
}

ApplicationAppearanceController::~ApplicationAppearanceController() = default;

void ApplicationAppearanceController::applySetting()
{
    // Goes through the bridge and not straight to ApplicationAppearance::apply(), because windows
    // that carry an appearance of their own must be compared with the new setting too.
    MainWindowAppearanceBridge::applyToAllWindows(loadAppAppearance(defaults_));
}

void ApplicationAppearanceController::takeDesktopPreference()
{
    switch (desktop_->colorSchemePreference()) {
    case DesktopColorSchemePreference::dark:
        ApplicationAppearance::setDesktopPreference(ColorScheme::dark);
        return;
    case DesktopColorSchemePreference::light:
        ApplicationAppearance::setDesktopPreference(ColorScheme::light);
        return;
    case DesktopColorSchemePreference::none:
        ApplicationAppearance::setDesktopPreference(std::nullopt);
        return;
    }
}

} // namespace tavrinox
