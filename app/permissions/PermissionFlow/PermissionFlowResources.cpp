/*
 * Picks the text for a key and a locale from a table of localisations and fills its placeholders.
 * A lookup settles the fallback text first, then finds a localisation by trying names from the
 * most specific down to the bare language, and takes the translation only if it holds as many
 * placeholders as the fallback. Counting and filling share one pattern, so both agree on what a
 * placeholder is. A missing table, localisation or key ends in the fallback or the key itself, not
 * in an error.
 */
#include "app/permissions/PermissionFlow/PermissionFlowResources.h"

#include "app/foundation/localization/AppLanguage.h"

#include <QLocale>
#include <QRegularExpression>

namespace tavrinox {

namespace PermissionFlowResources {

namespace {

const QRegularExpression& placeholderPattern()
{
    static const QRegularExpression pattern(QStringLiteral("%(?:(\\d+)\\$)?@"));
    return pattern;
}

// Most specific name first: "zh_CN" gives "zh-CN", "zh-Hans", "zh". For "es" the bare language
// repeats the first entry and is dropped as a duplicate. An identifier QLocale does not recognise
// keeps only its hyphenated form.
QStringList candidateNames(const QString& localeIdentifier)
{
    QStringList names;
    const QString hyphenated = QString(localeIdentifier).replace(QLatin1Char('_'), QLatin1Char('-'));
    names.append(hyphenated);
    const QLocale locale(hyphenated);
    if (locale.language() != QLocale::C && locale.language() != QLocale::AnyLanguage) {
        const QString language = QLocale::languageToCode(locale.language(), QLocale::ISO639Part1);
        const QString scriptCode = QLocale::scriptToCode(locale.script());
        // The toolkit fills in the script a language implies ("zh-CN" is written in Hans).
        if (locale.script() != QLocale::AnyScript) {
            names.append(language + QLatin1Char('-') + scriptCode);
        }
        names.append(language);
    }
    names.removeDuplicates();
    return names;
}

std::optional<QString> textIn(const PermissionFlowTextTable& table, const QString& localization, const QString& key)
{
    const auto it = table.constFind(localization);
    if (it == table.constEnd()) {
        return std::nullopt;
    }
    const auto text = it->constFind(key);
    return text == it->constEnd() ? std::nullopt : std::optional<QString>(*text);
}

} // namespace

std::optional<QString> localizationFor(const PermissionFlowTextTable& table, const QString& localeIdentifier)
{
    if (localeIdentifier.isEmpty()) {
        return std::nullopt;
    }
    // Names form the outer loop so that the better name wins whatever order the hash yields its
    // entries in. The table's own spelling is returned, because textIn looks it up
    // case-sensitively.
    for (const QString& name : candidateNames(localeIdentifier)) {
        for (auto it = table.constBegin(); it != table.constEnd(); ++it) {
            if (it.key().compare(name, Qt::CaseInsensitive) == 0) {
                return it.key();
            }
        }
    }
    return std::nullopt;
}

QString localizedString(const PermissionFlowTextTable* table, const QString& key,
                        const std::optional<QString>& defaultValue, const std::optional<QString>& localeIdentifier,
                        const QStringList& preferredLanguages)
{
    if (!table) {
        return defaultValue.value_or(key);
    }
    QString fallback;
    if (defaultValue) {
        fallback = *defaultValue;
    } else {
        const std::optional<QString> english = localizationFor(*table, QStringLiteral("en"));
        fallback = english ? textIn(*table, *english, key).value_or(key) : key;
    }
    // An explicit but empty locale counts as given; it matches nothing, so the preferred languages
    // are tried next.
    const QString locale = localeIdentifier.value_or(preferredLanguages.value(0, QLocale().name()));
    std::optional<QString> localization = localizationFor(*table, locale);
    if (!localization) {
        for (const QString& preferred : preferredLanguages) {
            if ((localization = localizationFor(*table, preferred))) {
                break;
            }
        }
    }
    if (!localization) {
        return fallback;
    }
    const std::optional<QString> text = textIn(*table, *localization, key);
    // If the fallback is the bare key its count is 0, so a translation with placeholders is then
    // passed over too.
    if (!text || placeholderCount(*text) != placeholderCount(fallback)) {
        return fallback;
    }
    return *text;
}

QString localizedString(const QString& key, const std::optional<QString>& defaultValue,
                        const std::optional<QString>& localeIdentifier)
{
    return localizedString(&builtInTable(), key, defaultValue, localeIdentifier, systemPreferredLanguages());
}

QString accessibilityTitleKey(int majorVersion) { return majorVersion < 27 ? accessibilityKey : deviceControlKey; }

int placeholderCount(const QString& text)
{
    int count = 0;
    auto matches = placeholderPattern().globalMatch(text);
    while (matches.hasNext()) {
        matches.next();
        ++count;
    }
    return count;
}

QString format(const QString& format, const QStringList& arguments)
{
    QString result;
    qsizetype last = 0;
    int next = 0;
    auto matches = placeholderPattern().globalMatch(format);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        result += format.mid(last, match.capturedStart() - last);
        // Numbered placeholders do not advance `next`: "%2$@ %@" with {a, b} gives "b a". An index
        // outside the list yields an empty string. Arguments are not scanned again, so a "%@"
        // inside one stays as it is.
        const int index = match.hasCaptured(1) ? match.captured(1).toInt() - 1 : next++;
        result += arguments.value(index);
        last = match.capturedEnd();
    }
    result += format.mid(last);
    return result;
}

} // namespace PermissionFlowResources

} // namespace tavrinox
