#pragma once

// The appearance of the whole application, set once: the application palette becomes the
// designed palette of the scheme in force, so every window takes it, also the ones opened later
// (sheets, alerts, dialogs, menus, panels), and the application style (ApplicationStyle) is
// installed with the first appearance. Under "system" the scheme is the desktop's: the one it
// announces (the settings portal), else the one its own palette shows. GUI thread only.

#include <QObject>
#include <QPalette>

#include <optional>

#include "app/foundation/AppAppearance.h"
#include "app/foundation/design/ColorScheme.h"
#include "platform/UserDefaults.h"

namespace tavrinox {

class DesktopAppearance;
class UserDefaults;

namespace ApplicationAppearance {

// Applies the setting to the application palette (nothing when it already shows it).
void apply(AppAppearance appearance);
AppAppearance setting();
// The scheme every window draws in unless it is forced to another.
ColorScheme colorScheme();

// The desktop's announced preference; none: its palette decides.
void setDesktopPreference(std::optional<ColorScheme> preference);
// The desktop's own palette. Kept from the application palette before the first apply
// replaces it; set here to stand in for another desktop.
void setDesktopPalette(const QPalette& palette);
ColorScheme desktopColorScheme();

} // namespace ApplicationAppearance

// Keeps the application's appearance in step with the setting "general.appearance.v1" and the
// desktop's preference, from construction on. `defaults` and `desktop` (may be null) must
// outlive it.
class ApplicationAppearanceController : public QObject {
public:
    ApplicationAppearanceController(UserDefaults& defaults, DesktopAppearance* desktop, QObject* parent = nullptr);
    ~ApplicationAppearanceController() override;

private:
    void applySetting();
    void takeDesktopPreference();

    UserDefaults& defaults_;
    DesktopAppearance* desktop_;
    UserDefaults::Observation observation_;
};

} // namespace tavrinox
