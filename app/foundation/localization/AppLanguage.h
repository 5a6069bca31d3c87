#pragma once

// The interface language the user chose, and how "system" turns into a concrete language.

#include <QHashFunctions>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace tavrinox {

// Raw values are persisted; never rename a case.
enum class AppLanguage { system, english, simplifiedChinese, japanese, spanish, korean };

// Every language in display order, `system` first.
inline constexpr std::array<AppLanguage, 6> kAllAppLanguages = {
    AppLanguage::system,  AppLanguage::english, AppLanguage::simplifiedChinese,
    AppLanguage::japanese, AppLanguage::spanish, AppLanguage::korean,
};

// The case name ("system", "english", "simplifiedChinese", ...); also the language's identity.
QString rawValue(AppLanguage language);
// None for anything but the six raw values (exact, case-sensitive).
std::optional<AppLanguage> appLanguageFromRawValue(const QString& raw);

// The concrete language to show; never `system`. `system` follows the first entry of
// systemPreferredLanguages().
AppLanguage resolvedLanguage(AppLanguage language);
// Same rule over an explicit list of language identifiers such as "en-US" or "zh-Hans-CN".
AppLanguage resolvedLanguage(AppLanguage language, const QStringList& preferredLanguages);

// The user's preferred interface languages, most preferred first, as BCP 47 identifiers
// (from the desktop locale: LANGUAGE, then LC_ALL / LC_MESSAGES / LANG, which Qt reads once per
// process: changing them later has no effect).
QStringList systemPreferredLanguages();

inline size_t qHash(AppLanguage language, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(language), seed);
}

} // namespace tavrinox
