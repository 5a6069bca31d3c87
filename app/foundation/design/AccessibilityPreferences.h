#pragma once

// The two accessibility preferences the design system honours. Linux desktops have no common
// switch for them, so each is read, in order, from: a value set in code (tests, a settings page),
// the environment (TAVRINOX_REDUCE_MOTION, TAVRINOX_INCREASE_CONTRAST: "1"/"true"/"yes" or
// "0"/"false"/"no"), and the GTK settings file of the desktop (gtk-enable-animations=false means
// reduce motion; a gtk-theme-name containing "HighContrast" means increase contrast).
// The desktop file is read once and kept until refresh().

#include <optional>

namespace tavrinox::AccessibilityPreferences {

bool reduceMotion();
bool increaseContrast();

// A value set here wins over the environment and the desktop; none gives them back.
void setReduceMotionOverride(std::optional<bool> value);
void setIncreaseContrastOverride(std::optional<bool> value);

// Forget what was read from the environment and the desktop.
void refresh();

} // namespace tavrinox::AccessibilityPreferences
