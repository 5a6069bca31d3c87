#include "app/output/CaptureFileName.h"

#include "core/output/SafeFileNamer.h"

#include <QRegularExpression>
#include <QUuid>

#include <optional>

namespace tavrinox {

namespace {

// A whole decimal number as written by the collision rule: optional sign, ASCII digits, 64-bit.
std::optional<qint64> wholeNumber(const QString& text)
{
    qsizetype start = (text.startsWith(QLatin1Char('+')) || text.startsWith(QLatin1Char('-'))) ? 1 : 0;
    if (start == text.size()) {
        return std::nullopt;
    }
    for (qsizetype i = start; i < text.size(); ++i) {
        if (text[i] < QLatin1Char('0') || text[i] > QLatin1Char('9')) {
            return std::nullopt;
        }
    }
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

bool isUuidText(const QString& text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    return pattern.match(text).hasMatch();
}

bool inRange(const QString& part, int low, int high)
{
    const auto value = wholeNumber(part);
    return value && *value >= low && *value <= high;
}

} // namespace

std::pair<QString, QString> fileNameTimestampTokens(const QDateTime& date)
{
    const QDateTime local = date.toLocalTime();
    const QDate d = local.date();
    const QTime t = local.time();
    return {QString::asprintf("%04d%02d%02d", d.year(), d.month(), d.day()),
            QString::asprintf("%02d%02d%02d", t.hour(), t.minute(), t.second())};
}

QString makeCaptureFileName(const QString& filenameTemplate, const QDateTime& date, const QString& source)
{
    QString name = filenameTemplate.isEmpty() ? kDefaultCaptureFileNameTemplate : filenameTemplate;
    const auto [dateText, timeText] = fileNameTimestampTokens(date);
    name.replace(QLatin1String("{date}"), dateText);
    name.replace(QLatin1String("{time}"), timeText);
    name.replace(QLatin1String("{source}"), source);
    return name;
}

QString captureFileStem(const QString& filledName)
{
    return SafeFileNamer::stem(filledName, QStringLiteral("capture"), 80);
}

QString candidateFileName(const QString& stem, const QString& extension, int attempt)
{
    QString suffix;
    if (attempt >= 1000) {
        suffix = QLatin1Char('-') + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    } else if (attempt >= 2) {
        suffix = QLatin1Char('-') + QString::number(attempt);
    }
    return stem + suffix + QLatin1Char('.') + extension;
}

bool isValidCaptureTimestamp(const QString& date, const QString& time)
{
    if (date.size() != 8 || time.size() != 6) {
        return false;
    }
    for (const QString* text : {&date, &time}) {
        for (const QChar c : *text) {
            if (!c.isNumber()) {
                return false;
            }
        }
    }
    return inRange(date.mid(4, 2), 1, 12) && inRange(date.mid(6, 2), 1, 31) && inRange(time.mid(0, 2), 0, 23)
           && inRange(time.mid(2, 2), 0, 59) && inRange(time.mid(4, 2), 0, 59);
}

bool isOwnCaptureFileName(const QString& name)
{
    QString rest;
    for (const QLatin1StringView prefix : {QLatin1StringView("Tavrinox_"), QLatin1StringView("Brevolin_"),
                                           QLatin1StringView("Plavis_")}) {
        if (name.startsWith(prefix)) {
            rest = name.mid(prefix.size());
            break;
        }
    }
    if (rest.isNull()) {
        return false;
    }
    const qsizetype underscore = rest.indexOf(QLatin1Char('_'));
    if (underscore < 0) {
        return false;
    }
    const QString date = rest.left(underscore);
    const QString tail = rest.mid(underscore + 1);
    const qsizetype dash = tail.indexOf(QLatin1Char('-'));
    if (!isValidCaptureTimestamp(date, dash < 0 ? tail : tail.left(dash))) {
        return false;
    }
    if (dash < 0) {
        return true;
    }
    const QString suffix = tail.mid(dash + 1);
    if (const auto number = wholeNumber(suffix)) {
        return *number >= 2;
    }
    return isUuidText(suffix);
}

bool isLegacyCaptureFileName(const QString& name)
{
    const QStringList parts = name.split(QLatin1Char('-'), Qt::KeepEmptyParts);
    static const QStringList sources = {QStringLiteral("region"), QStringLiteral("window"),
                                        QStringLiteral("fullDisplay"), QStringLiteral("scrolling")};
    return parts.size() == 4 && parts[0] == QLatin1String("Plavis") && sources.contains(parts[1])
           && isValidCaptureTimestamp(parts[2], parts[3]);
}

} // namespace tavrinox
