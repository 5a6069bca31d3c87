#pragma once

// The stored settings that cannot be used as they are: of another type than the program writes
// under the key, or a text that names no known case. Each one reads as its key's default wherever
// it is read (SettingValue.h); AppState names them once in the start-up log.

#include <QStringList>

namespace tavrinox {

class UserDefaults;

// Every such key, in the order of the settings table, then the shortcut store's; keys the program
// does not know are not looked at.
QStringList unusableStoredSettings(const UserDefaults& defaults);

} // namespace tavrinox
