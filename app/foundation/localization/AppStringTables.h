#pragma once

// The compiled-in text tables, one per concrete language. Texts are UTF-8, stored as shown.

#include "app/foundation/localization/AppStringKey.h"

#include <span>

namespace tavrinox::localization {

struct AppStringEntry {
    AppStringKey key;
    const char* text;
};

std::span<const AppStringEntry> englishTable();
std::span<const AppStringEntry> simplifiedChineseTable();
std::span<const AppStringEntry> japaneseTable();
std::span<const AppStringEntry> spanishTable();
std::span<const AppStringEntry> koreanTable();

} // namespace tavrinox::localization
