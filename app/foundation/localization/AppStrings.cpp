/*
 * Finds interface texts by language and key and fills in their placeholders. AppStrings::text
 * resolves the language, asks tableText, and falls back to English and then to the key's name, so
 * a gap in a table still shows something. Behind tableText sits one hash per language, made from
 * the compiled-in tables. LocalizedText skips the tables and picks from five wordings given in
 * place.
 */
#include "app/foundation/localization/AppStrings.h"

#include "app/foundation/localization/AppStringTables.h"

#include <QHash>

namespace tavrinox {

namespace {

using Dictionary = QHash<AppStringKey, QString>;

// If a table lists a key twice, the later text wins.
Dictionary buildDictionary(std::span<const localization::AppStringEntry> table)
{
    Dictionary dictionary;
    dictionary.reserve(kAppStringKeyCount);
    for (const localization::AppStringEntry& entry : table) {
        dictionary.insert(entry.key, QString::fromUtf8(entry.text));
    }
    return dictionary;
}

// Each dictionary is built on its first use only; function statics make racing first uses safe.
const Dictionary* dictionaryFor(AppLanguage language)
{
    switch (language) {
    case AppLanguage::english: {
        static const Dictionary d = buildDictionary(localization::englishTable());
        // The pointer stays valid after return because the dictionary is static.
        return &d;
    }
    case AppLanguage::simplifiedChinese: {
        static const Dictionary d = buildDictionary(localization::simplifiedChineseTable());
        return &d;
    }
    case AppLanguage::japanese: {
        static const Dictionary d = buildDictionary(localization::japaneseTable());
        return &d;
    }
    case AppLanguage::spanish: {
        static const Dictionary d = buildDictionary(localization::spanishTable());
        return &d;
    }
    case AppLanguage::korean: {
        static const Dictionary d = buildDictionary(localization::koreanTable());
        return &d;
    }
    // `system` has no table of its own, so callers wanting a text must resolve it first.
    case AppLanguage::system:
        break;
    }
    return nullptr;
}

} // namespace

QString LocalizedText::in(AppLanguage language) const
{
    switch (resolvedLanguage(language)) {
    case AppLanguage::simplifiedChinese: return QString::fromUtf8(simplifiedChinese);
    case AppLanguage::japanese: return QString::fromUtf8(japanese);
    case AppLanguage::spanish: return QString::fromUtf8(spanish);
    case AppLanguage::korean: return QString::fromUtf8(korean);
    // resolvedLanguage never returns `system`; the case is listed to keep the switch complete.
    case AppLanguage::english:
    case AppLanguage::system: break;
    }
    return QString::fromUtf8(english);
}

std::optional<QString> tableText(AppLanguage language, AppStringKey key)
{
    const Dictionary* dictionary = dictionaryFor(language);
    if (dictionary == nullptr) {
        return std::nullopt;
    }
    const auto it = dictionary->constFind(key);
    if (it == dictionary->constEnd()) {
        return std::nullopt;
    }
    return *it;
}

QString AppStrings::text(AppStringKey key) const
{
    // Japanese has no entry for `about`, for example, so that lookup moves on to the English
    // table.
    if (auto found = tableText(resolvedLanguage(language), key)) {
        return *found;
    }
    if (auto english = tableText(AppLanguage::english, key)) {
        return *english;
    }
    return rawValue(key);
}

QString AppStrings::saveFolderRequiredMessage() const
{
    static constexpr LocalizedText message{
        "Choose a folder for your captures before continuing",
        "请先选择一个截图保存文件夹",
        "続行する前に撮影の保存フォルダを選択してください",
        "Elige una carpeta para tus capturas antes de continuar",
        "계속하기 전에 캡처 저장 폴더를 선택하세요",
    };
    return message.in(language);
}

QString AppStrings::actionTitle(const QString& actionIdentifier) const
{
    // "region" in Japanese gives 範囲撮影; an identifier without a key comes back untranslated.
    if (auto key = appStringKeyFromRawValue(actionIdentifier)) {
        return text(*key);
    }
    return actionIdentifier;
}

QString formatAppString(const QString& text, const QStringList& arguments)
{
    static const QString placeholder = QStringLiteral("%@");
    QString result;
    result.reserve(text.size());
    qsizetype from = 0;
    qsizetype next = 0;
    // Ends when either arguments or placeholders run out; surplus arguments are dropped.
    while (next < arguments.size()) {
        const qsizetype at = text.indexOf(placeholder, from);
        if (at < 0) {
            break;
        }
        result += QStringView(text).mid(from, at - from);
        result += arguments.at(next++);
        // The search moves on through the source text only, so an inserted argument is never
        // scanned: "%@-%@" with {"%@", "b"} gives "%@-b".
        from = at + placeholder.size();
    }
    // Adds the tail, or the whole text when nothing was replaced.
    result += QStringView(text).mid(from);
    return result;
}

} // namespace tavrinox
