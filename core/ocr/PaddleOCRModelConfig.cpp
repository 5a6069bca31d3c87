/*
 * Picks the settings the OCR models need out of YAML-style text by matching lines, without
 * building a document tree. The text is split once and each lookup scans the lines from the top:
 * scalar takes the first line that starts with a key, blockList the dash items after a header
 * line. The number readers return nullopt for text they cannot read completely, and
 * assignIfPresent then leaves the default of the configuration in place. An empty character
 * dictionary is the one case in which parsing throws its own error.
 */
#include "core/ocr/PaddleOCRModelConfig.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>
#include <optional>

namespace tavrinox {

// The message is built from field before the member initialiser moves it away.
PaddleOCRModelConfigParserError::PaddleOCRModelConfigParserError(Code code, QString field)
    : TypedError(code, describe(code, field)), field_(std::move(field))
{
}

PaddleOCRModelConfigParserError PaddleOCRModelConfigParserError::missingField(const QString& field)
{
    return {Code::missingField, field};
}

PaddleOCRModelConfigParserError PaddleOCRModelConfigParserError::emptyCharacterDictionary()
{
    return {Code::emptyCharacterDictionary, {}};
}

QString PaddleOCRModelConfigParserError::describe(Code code, const QString& field)
{
    switch (code) {
    case Code::missingField:
        return QStringLiteral("PP-OCR model config is missing %1.").arg(field);
    case Code::emptyCharacterDictionary:
        return QStringLiteral("PP-OCR recognition character dictionary is empty.");
    }
    return {};
}

namespace {

// Lines end at a line feed, except that a carriage return and line feed pair is one character of
// the text and never ends a line; empty lines are kept.
QStringList splitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A text of a, CR LF, b, LF, c gives two lines, the first still containing the CR LF pair.
        // The i == 0 test guards the look back.
        if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r')) {
            lines.append(text.mid(start, i - start));
            start = i + 1;
        }
    }
    // Runs even if nothing follows the last line feed, so empty text gives one empty line rather
    // than an empty list.
    lines.append(text.mid(start));
    return lines;
}

// QString::trimmed() removes exactly the Unicode white space and line-break characters.
QString unquoted(const QString& raw)
{
    const QString value = raw.trimmed();
    // The size test keeps a lone quote from serving as both opening and closing mark. Inside
    // single quotes a doubled quote stands for one, so 'it''s' becomes it's.
    if (value.size() >= 2 && value.startsWith(u'\'') && value.endsWith(u'\'')) {
        QString inner = value.mid(1, value.size() - 2);
        return inner.replace(QStringLiteral("''"), QStringLiteral("'"));
    }
    if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"')) {
        QString inner = value.mid(1, value.size() - 2);
        // Only escaped quotes and escaped backslashes are translated; a backslash before n stays
        // as two characters.
        inner.replace(QStringLiteral("\\\""), QStringLiteral("\""));
        return inner.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    }
    return value;
}

// Expects trimmed text. The conditions have to match those in unquoted, so that listItem hands
// over exactly the values that will lose their quotes.
bool isQuoted(const QString& trimmed)
{
    return trimmed.size() >= 2
        && ((trimmed.startsWith(u'\'') && trimmed.endsWith(u'\''))
            || (trimmed.startsWith(u'"') && trimmed.endsWith(u'"')));
}

// Indentation and nesting are ignored, and the first match wins. The line must start with the key,
// so a search for thresh does not stop at box_thresh. A key with nothing after the colon gives an
// empty string, not nullopt.
std::optional<QString> scalar(const QStringList& lines, const QString& key)
{
    const QString prefix = key + u':';
    for (const QString& line : lines) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(prefix)) {
            return unquoted(trimmed.mid(prefix.size()));
        }
    }
    return std::nullopt;
}

// Recognises a dash after optional indentation, followed by a space, a tab or the end of the line;
// -5 is no item. Nullopt means the line is no item, while an empty string is an item without text.
std::optional<QString> listItem(const QString& line)
{
    qsizetype i = 0;
    while (i < line.size() && (line[i] == u' ' || line[i] == u'\t')) {
        ++i;
    }
    if (i >= line.size() || line[i] != u'-') {
        return std::nullopt;
    }
    ++i;
    if (i == line.size()) {
        return QString();
    }
    if (line[i] != u' ' && line[i] != u'\t') {
        return std::nullopt;
    }
    // Only one separator is removed and unquoted text stays untrimmed, so an entry that is itself
    // white space survives: a dash and two spaces give one space.
    const QString text = line.mid(i + 1);
    const QString trimmed = text.trimmed();
    return isQuoted(trimmed) ? unquoted(trimmed) : text;
}

QStringList blockList(const QStringList& lines, const QString& key)
{
    const QString header = key + u':';
    qsizetype index = 0;
    // The header must be the key and colon alone, so a list written on the same line is not found.
    // Without a match index ends at lines.size(), the loop below does not run and the result is
    // empty.
    while (index < lines.size() && lines[index].trimmed() != header) {
        ++index;
    }
    QStringList items;
    for (++index; index < lines.size(); ++index) {
        if (std::optional<QString> item = listItem(lines[index])) {
            items.append(*item);
        } else if (!items.isEmpty()) {
            // Once an item has been found, the first line that is no item ends the list, even an
            // empty one.
            break;
        }
    }
    return items;
}

// Accepts an optional sign and decimal digits only. White space is refused, so callers must pass
// text without it.
std::optional<std::int64_t> readInteger(const QString& text)
{
    qsizetype i = 0;
    const bool negative = !text.isEmpty() && text[0] == u'-';
    if (!text.isEmpty() && (text[0] == u'-' || text[0] == u'+')) {
        i = 1;
    }
    if (i == text.size()) {
        return std::nullopt;
    }
    // Accumulated negatively so that the minimum value is reachable.
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
        // The digits of 12 run through -1 and -12, and the sign is turned at the end. Any overflow
        // gives nullopt instead of a wrapped value.
        if (__builtin_mul_overflow(value, 10, &value) || __builtin_sub_overflow(value, c - u'0', &value)) {
            return std::nullopt;
        }
    }
    if (!negative) {
        // The minimum has no positive counterpart in 64 bits, so 9223372036854775808 is refused
        // without a minus sign and accepted with one.
        if (value == std::numeric_limits<std::int64_t>::min()) {
            return std::nullopt;
        }
        value = -value;
    }
    return value;
}

// The C library's conversions under the "C" locale, whatever locale the process runs in.
locale_t cLocale()
{
    // Created once and kept for the life of the process. Under a locale with a decimal comma,
    // reading 0.3 would otherwise stop at the point.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return locale;
}

template <typename T, typename Convert>
std::optional<T> readWholeNumber(const QString& text, Convert convert)
{
    const std::string bytes = text.toStdString();
    // strtod would skip leading white space; an empty text converts nothing.
    if (bytes.empty() || std::strchr(" \t\n\v\f\r", bytes.front()) != nullptr) {
        return std::nullopt;
    }
    char* end = nullptr;
    const T value = convert(bytes.c_str(), &end, cLocale());
    // The conversion must use up the whole text, so 0.3abc gives nullopt and not 0.3.
    if (end != bytes.c_str() + bytes.size()) {
        return std::nullopt;
    }
    return value;
}

// Brings 5. and .5 into the forms 5 and 0.5. Trimming comes first, since surrounding white space
// would hide the points from these tests.
QString normalizedNumberText(const QString& text)
{
    QString value = text.trimmed();
    while (value.endsWith(u'.')) {
        value.chop(1);
    }
    if (value.startsWith(u'.')) {
        value.prepend(u'0');
    }
    return value;
}

std::optional<float> readNumber(const QString& raw)
{
    const QString value = raw.trimmed();
    // A value may be a fraction: 1./255. splits into 1. and 255., normalises to 1 and 255, is
    // divided in double precision and only then narrowed to float, about 0.00392.
    const qsizetype slash = value.indexOf(u'/');
    if (slash < 0) {
        return readWholeNumber<float>(normalizedNumberText(value), strtof_l);
    }
    QStringList parts;
    // An empty side is dropped and fails the count below. A second slash stays in the right part
    // and makes readWholeNumber refuse it.
    for (const QString& part : {value.left(slash), value.mid(slash + 1)}) {
        if (!part.isEmpty()) {
            parts.append(part);
        }
    }
    if (parts.size() != 2) {
        return std::nullopt;
    }
    const std::optional<double> numerator = readWholeNumber<double>(normalizedNumberText(parts[0]), strtod_l);
    const std::optional<double> denominator = readWholeNumber<double>(normalizedNumberText(parts[1]), strtod_l);
    if (!numerator || !denominator || *denominator == 0) {
        return std::nullopt;
    }
    return static_cast<float>(*numerator / *denominator);
}

// Unreadable items are left out instead of failing the list, so the result can be shorter than
// items. Nullopt means that no item could be read.
template <typename T, typename Read>
std::optional<std::vector<T>> readList(const QStringList& items, Read read)
{
    std::vector<T> values;
    for (const QString& item : items) {
        if (std::optional<T> value = read(item)) {
            values.push_back(*value);
        }
    }
    if (values.empty()) {
        return std::nullopt;
    }
    return values;
}

std::optional<std::int64_t> integerSetting(const QStringList& lines, const QString& key)
{
    const std::optional<QString> value = scalar(lines, key);
    return value ? readInteger(*value) : std::nullopt;
}

std::optional<float> numberSetting(const QStringList& lines, const QString& key)
{
    const std::optional<QString> value = scalar(lines, key);
    return value ? readNumber(*value) : std::nullopt;
}

PaddleOCRImageChannelOrder channelOrderSetting(const QStringList& lines)
{
    const std::optional<QString> value = scalar(lines, QStringLiteral("img_mode"));
    // Letter case is ignored, and a missing key or any other value selects bgr.
    return value && value->trimmed().toLower() == QLatin1String("rgb") ? PaddleOCRImageChannelOrder::rgb
                                                                        : PaddleOCRImageChannelOrder::bgr;
}

template <typename T>
void assignIfPresent(T& field, std::optional<T> value)
{
    if (value) {
        field = std::move(*value);
    }
}

} // namespace

namespace PaddleOCRModelConfigParser {

PaddleOCRDetectionConfig parseDetectionConfig(const QString& text)
{
    const QStringList lines = splitLines(text);
    PaddleOCRDetectionConfig config;
    assignIfPresent(config.modelName, scalar(lines, QStringLiteral("model_name")));
    config.channelOrder = channelOrderSetting(lines);
    assignIfPresent(config.normalize.scale, numberSetting(lines, QStringLiteral("scale")));
    assignIfPresent(config.normalize.mean, readList<float>(blockList(lines, QStringLiteral("mean")), readNumber));
    assignIfPresent(config.normalize.standardDeviation,
                    readList<float>(blockList(lines, QStringLiteral("std")), readNumber));
    assignIfPresent(config.threshold, numberSetting(lines, QStringLiteral("thresh")));
    assignIfPresent(config.boxThreshold, numberSetting(lines, QStringLiteral("box_thresh")));
    assignIfPresent(config.maxCandidates, integerSetting(lines, QStringLiteral("max_candidates")));
    assignIfPresent(config.unclipRatio, numberSetting(lines, QStringLiteral("unclip_ratio")));
    std::optional<std::int64_t> limit = integerSetting(lines, QStringLiteral("limit_side_len"));
    // The second key is consulted when the first is missing or its value is not a valid integer.
    if (!limit) {
        limit = integerSetting(lines, QStringLiteral("resize_long"));
    }
    assignIfPresent(config.limitSideLength, limit);
    assignIfPresent(config.limitType, scalar(lines, QStringLiteral("limit_type")));
    assignIfPresent(config.maxSideLimit, integerSetting(lines, QStringLiteral("max_side_limit")));
    return config;
}

PaddleOCRRecognitionConfig parseRecognitionConfig(const QString& text)
{
    const QStringList lines = splitLines(text);
    PaddleOCRRecognitionConfig config;
    // The order of the entries has to be kept, because PaddleOCRCTCDecoder takes the position in
    // this list as the class index.
    config.characterDictionary = blockList(lines, QStringLiteral("character_dict"));
    if (config.characterDictionary.isEmpty()) {
        throw PaddleOCRModelConfigParserError::emptyCharacterDictionary();
    }
    assignIfPresent(config.modelName, scalar(lines, QStringLiteral("model_name")));
    assignIfPresent(config.imageShape,
                    readList<std::int64_t>(blockList(lines, QStringLiteral("image_shape")), readInteger));
    config.channelOrder = channelOrderSetting(lines);
    return config;
}

} // namespace PaddleOCRModelConfigParser

} // namespace tavrinox
