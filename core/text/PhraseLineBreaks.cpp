#include "core/text/PhraseLineBreaks.h"

namespace tavrinox {

namespace {

bool isCjk(char16_t c)
{
    return (c >= 0x2E80 && c <= 0x9FFF)     // radicals, CJK punctuation, kana, ideographs
           || (c >= 0xAC00 && c <= 0xD7AF)  // Hangul syllables
           || (c >= 0xF900 && c <= 0xFAFF)  // compatibility ideographs
           || (c >= 0xFF00 && c <= 0xFFEF); // full-width forms
}

// A line may end after these: the end of a clause or sentence, a closing bracket.
bool endsPhrase(char16_t c)
{
    return QStringView(u"，。、！？；：）」』】〉》…").contains(QChar(c));
}

// A line may start with these: an opening bracket.
bool startsPhrase(char16_t c) { return QStringView(u"（「『【〈《").contains(QChar(c)); }

} // namespace

QString joinCjkPhrases(const QString& text)
{
    QString joined;
    joined.reserve(text.size() + text.size() / 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (i > 0) {
            const char16_t previous = text.at(i - 1).unicode();
            if ((isCjk(previous) || isCjk(c)) && !QChar::isSpace(previous) && !QChar::isSpace(c)
                && !endsPhrase(previous) && !startsPhrase(c)) {
                joined.append(QChar(kWordJoiner));
            }
        }
        joined.append(QChar(c));
    }
    return joined;
}

} // namespace tavrinox
