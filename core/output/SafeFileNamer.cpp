/*
 * Turns arbitrary text into a file-name stem by filtering it per code point and then limiting its
 * length per grapheme. stem first replaces and joins, then measures with graphemeEnds, and trims
 * separators again only after a cut, since a cut can expose a new one at the end.
 */
#include "core/output/SafeFileNamer.h"

#include <QStringList>
#include <QTextBoundaryFinder>

namespace tavrinox::SafeFileNamer {

namespace {
// The underscore needs its own test because its category, connector punctuation, is not in the
// list. Dots, slashes and spaces are refused.
bool isAllowed(char32_t scalar)
{
    if (scalar == U'-' || scalar == U'_') {
        return true;
    }
    switch (QChar::category(scalar)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
        return true;
    default:
        return false;
    }
}

// Positions (in UTF-16 units) where each user-perceived character ends.
QList<qsizetype> graphemeEnds(const QString& text)
{
    QList<qsizetype> ends;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.toStart();
    while (finder.toNextBoundary() != -1) {
        ends.append(finder.position());
    }
    return ends;
}

QString trimmedOfSeparators(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    const auto separator = [](QChar c) { return c == u'-' || c == u'_'; };
    while (begin < end && separator(text[begin])) {
        ++begin;
    }
    while (end > begin && separator(text[end - 1])) {
        --end;
    }
    return text.mid(begin, end - begin);
}
} // namespace

QString stem(const QString& raw, const QString& fallback, int maxLength)
{
    QString replaced;
    replaced.reserve(raw.size());
    // Works on code points because half a surrogate pair has no letter category and would be
    // replaced.
    for (const char32_t scalar : raw.toUcs4()) {
        if (isAllowed(scalar)) {
            replaced.append(QString::fromUcs4(&scalar, 1));
        } else {
            replaced.append(u'-');
        }
    }
    // "Q3: plan/final" has become "Q3--plan-final" and now turns into "Q3-plan-final".
    const QString joined = replaced.split(u'-', Qt::SkipEmptyParts).join(u'-');
    const QString safeFallback = fallback.isEmpty() ? QStringLiteral("file") : fallback;
    const QString result = joined.isEmpty() ? safeFallback : joined;

    const qsizetype limit = maxLength > 0 ? maxLength : 0;
    const QList<qsizetype> ends = graphemeEnds(result);
    if (ends.size() <= limit) {
        return result;
    }
    // A limit of 3 leaves "Q3-", trimmed to "Q3". A limit of 0 leaves nothing and gives the
    // fallback, uncut.
    const QString cut = trimmedOfSeparators(result.left(limit > 0 ? ends[limit - 1] : 0));
    return cut.isEmpty() ? safeFallback : cut;
}

} // namespace tavrinox::SafeFileNamer
