/*
 * Maps languages to stored names and back, and turns `system` into a language that has texts. The
 * one-argument resolvedLanguage fetches the desktop's list and passes it to the two-argument form,
 * which decides from the first entry alone. Nothing is cached here.
 */
#include "app/foundation/localization/AppLanguage.h"

#include <QLocale>

namespace tavrinox {

QString rawValue(AppLanguage language)
{
    switch (language) {
    case AppLanguage::system: return QStringLiteral("system");
    case AppLanguage::english: return QStringLiteral("english");
    case AppLanguage::simplifiedChinese: return QStringLiteral("simplifiedChinese");
    case AppLanguage::japanese: return QStringLiteral("japanese");
    case AppLanguage::spanish: return QStringLiteral("spanish");
    case AppLanguage::korean: return QStringLiteral("korean");
    }
    // Reached only by a number cast to the enum that matches no case.
    return QStringLiteral("system");
}

std::optional<AppLanguage> appLanguageFromRawValue(const QString& raw)
{
    // Searching through rawValue keeps both directions in step without a second list of names.
    for (AppLanguage language : kAllAppLanguages) {
        if (rawValue(language) == raw) {
            return language;
        }
    }
    return std::nullopt;
}

AppLanguage resolvedLanguage(AppLanguage language)
{
    // A concrete choice returns before the desktop locale is queried.
    if (language != AppLanguage::system) {
        return language;
    }
    return resolvedLanguage(language, systemPreferredLanguages());
}

AppLanguage resolvedLanguage(AppLanguage language, const QStringList& preferredLanguages)
{
    if (language != AppLanguage::system) {
        return language;
    }
    // {"fr-FR", "ja-JP"} gives English: later entries are not tried. An empty list also ends in
    // English.
    const QString first = preferredLanguages.isEmpty() ? QString() : preferredLanguages.first();
    // Any Chinese variant shows the Simplified table: it is the only Chinese one we have.
    if (first.startsWith(QLatin1String("zh"))) return AppLanguage::simplifiedChinese;
    if (first.startsWith(QLatin1String("ja"))) return AppLanguage::japanese;
    if (first.startsWith(QLatin1String("es"))) return AppLanguage::spanish;
    if (first.startsWith(QLatin1String("ko"))) return AppLanguage::korean;
    return AppLanguage::english;
}

QStringList systemPreferredLanguages()
{
    return QLocale::system().uiLanguages();
}

} // namespace tavrinox
