#pragma once

// The rule for reading a setting the program writes itself: a value stored with another type than
// the program writes (a text "false" where a Boolean belongs, a number where a text belongs) is
// not used, and the caller's default applies, so every reader of a key (the capture flows and
// the pages alike) agrees on its value. AppState names each such value once in the start-up log.
// Only the quiet login start and the capture delay are defined to read through the store's own
// conversions (boolForKey, stringForKey).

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
