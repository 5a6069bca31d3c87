#pragma once

// The one rule for reading a stored setting: a value stored with another type than the program
// writes under its key (a text "false" where a Boolean belongs, a number where a text belongs) is
// not used, and the key's default applies, so every reader of a key (the capture flows and the
// pages alike) agrees on its value. No key reads through the store's own conversions
// (boolForKey, stringForKey). Such a value stays stored as it is; AppState names it once in the
// start-up log (unusableStoredSettings, app/settings).

#include <QString>

#include <optional>

namespace tavrinox {

class UserDefaults;

// A stored Boolean.
std::optional<bool> storedBool(const UserDefaults& defaults, const QString& key);
// A stored integer or floating-point number.
std::optional<double> storedNumber(const UserDefaults& defaults, const QString& key);
// A stored text.
std::optional<QString> storedString(const UserDefaults& defaults, const QString& key);

} // namespace tavrinox
