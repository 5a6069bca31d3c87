#include "core/logging/LogMetadataSanitizer.h"

#include <QDir>
#include <QRegularExpression>
#include <QStringList>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace tavrinox {

namespace {

const QString kRedactedMetadata = QStringLiteral("<redacted-metadata>");
const QString kRedactedPath = QStringLiteral("<redacted-path>");

// macOS user and volume folders, and their Linux counterparts: home folders, removable and
// network mounts, per-user runtime folders and served data.
const QStringList kPrivatePathPrefixes = {
    QStringLiteral("/Users"), QStringLiteral("/Volumes"), QStringLiteral("/Applications"),
    QStringLiteral("/private"), QStringLiteral("/var"), QStringLiteral("/tmp"), QStringLiteral("~/"),
    QStringLiteral("/home"), QStringLiteral("/root"), QStringLiteral("/media"), QStringLiteral("/mnt"),
    QStringLiteral("/run/user"), QStringLiteral("/srv"),
};

QString embeddedPathPattern()
{
    QStringList alternatives;
    for (const QString& prefix : kPrivatePathPrefixes) {
        alternatives << QRegularExpression::escape(prefix);
    }
    // A home folder outside the usual places (say /data/alice) identifies the user as well.
    // A root-level home ("/") would swallow every path and is left to the fixed prefixes.
    const QString home = QDir::cleanPath(QDir::homePath());
    if (home.startsWith(QLatin1Char('/')) && home.size() > 1) {
        const bool covered = std::any_of(kPrivatePathPrefixes.begin(), kPrivatePathPrefixes.end(),
                                         [&](const QString& p) { return home.startsWith(p); });
        if (!covered) {
            alternatives << QRegularExpression::escape(home);
        }
    }
    return QStringLiteral("(?:(?:%1)[^\\n\\r\\t,;]*)").arg(alternatives.join(QLatin1Char('|')));
}

const QRegularExpression& embeddedPathExpression()
{
    // One compiled copy per thread keeps matching free of shared mutable state.
    thread_local const QRegularExpression expression = [] {
        QRegularExpression re(embeddedPathPattern());
        re.optimize();
        return re;
    }();
    return expression;
}

// PCRE refuses a subject holding a lone surrogate, which would let every path in it through.
// Matching runs over a copy with each lone surrogate replaced by U+FFFD, one unit for one, so
// match positions fit the original text.
QString matchableCopy(const QString& text)
{
    QString copy = text;
    for (qsizetype i = 0; i < copy.size(); ++i) {
        const QChar c = copy.at(i);
        if (c.isHighSurrogate() && i + 1 < copy.size() && copy.at(i + 1).isLowSurrogate()) {
            ++i;
        } else if (c.isSurrogate()) {
            copy[i] = QChar(QChar::ReplacementCharacter);
        }
    }
    return copy;
}

} // namespace

QString LogMetadataSanitizer::flatten(const QString& text)
{
    QString result = text;
    for (QChar& c : result) {
        const char16_t u = c.unicode();
        if (u == u'\t' || u == u'\n' || u == u'\r') {
            c = QLatin1Char(' ');
        }
    }
    return result;
}

QString LogMetadataSanitizer::truncate(const QString& text, int maxLength)
{
    const qsizetype limit = std::max(maxLength, 0);
    // Every character takes at least one UTF-16 unit, so a short text needs no counting.
    if (text.size() <= limit) {
        return text;
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype characters = 0;
    qsizetype cutAt = 0;
    while (characters < limit) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0) {
            return text;  // fewer characters than the limit
        }
        cutAt = next;
        ++characters;
    }
    if (cutAt >= text.size()) {
        return text;
    }
    return text.left(cutAt) + QStringLiteral("...");
}

QString LogMetadataSanitizer::sanitize(const QString& value, int maxLength)
{
    return truncate(flatten(value), maxLength);
}

QString LogMetadataSanitizer::sanitize(const QString& value, const QString& forKey, int maxLength)
{
    if (isSensitiveFreeTextKey(forKey)) {
        return kRedactedMetadata;
    }
    if (isSensitivePathKey(forKey)) {
        return truncate(redactEmbeddedPaths(value), maxLength);
    }
    return sanitize(value, maxLength);
}

QString LogMetadataSanitizer::sanitizeErrorDescription(const QString& description, int maxLength)
{
    return truncate(redactEmbeddedPaths(description), maxLength);
}

bool LogMetadataSanitizer::isSensitiveFreeTextKey(const QString& key)
{
    const QString k = key.toLower();
    if (k == QLatin1String("title") || k == QLatin1String("owner") || k == QLatin1String("body")) {
        return true;
    }
    for (const char* word : {"windowtitle", "windowname", "ownername", "applicationname"}) {
        if (k.contains(QLatin1String(word))) {
            return true;
        }
    }
    return false;
}

bool LogMetadataSanitizer::isSensitivePathKey(const QString& key)
{
    const QString k = key.toLower();
    for (const char* word : {"path", "directory", "executable", "bundle", "file", "url"}) {
        if (k.contains(QLatin1String(word))) {
            return true;
        }
    }
    return false;
}

QString LogMetadataSanitizer::redactEmbeddedPaths(const QString& text)
{
    QString result = flatten(text);
    const QRegularExpression& expression = embeddedPathExpression();
    if (!expression.isValid()) {
        return result;
    }
    struct Match {
        qsizetype start;
        qsizetype length;
    };
    QList<Match> matches;
    auto it = expression.globalMatch(matchableCopy(result));
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        matches.append({m.capturedStart(), m.capturedLength()});
    }
    // Last to first, so earlier positions stay valid.
    for (auto m = matches.crbegin(); m != matches.crend(); ++m) {
        result.replace(m->start, m->length, redactPath(result.mid(m->start, m->length)));
    }
    return result;
}

QString LogMetadataSanitizer::redactPath(const QString& path)
{
    const QString flat = flatten(path);
    if (!flat.startsWith(QLatin1Char('/')) && !flat.startsWith(QLatin1Char('~'))) {
        return flat;
    }
    qsizetype end = flat.size();
    while (end > 0 && flat.at(end - 1) == QLatin1Char('/')) {
        --end;
    }
    const qsizetype slash = flat.lastIndexOf(QLatin1Char('/'), end - 1);
    const QString last = end == 0 ? QString() : flat.mid(slash + 1, end - slash - 1);
    if (last.isEmpty()) {
        return kRedactedPath;
    }
    return kRedactedPath + QLatin1Char('/') + last;
}

} // namespace tavrinox
