/*
 * Writes capture file names and recognises them again, so the two halves must change together.
 * Writing fills a template with a local timestamp, makes a safe stem and adds a suffix that
 * depends on the attempt number. Recognising takes a name without its extension apart at its
 * separators and checks each piece against the form the writer gives it. The functions keep no
 * state between calls and do not look at the disk.
 */
#include "app/output/CaptureFileName.h"

#include "core/output/SafeFileNamer.h"

#include <QRegularExpression>
#include <QUuid>

#include <algorithm>

namespace tavrinox {

namespace {

// The last attempt that takes a number; later ones take a UUID.
constexpr int kLastNumberedAttempt = 999;

bool isAsciiDigits(QStringView text)
{
    // all_of is true for an empty range, so emptiness is tested apart. The plain range is narrower
    // than QChar::isDigit, which also accepts digits of other scripts.
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Digits that read as a number from low to high (a number too large to read is out of range).
bool inRange(QStringView part, int low, int high)
{
    // toInt gives 0 for text it cannot read, which would pass wherever low is 0; callers therefore
    // check for digits first.
    const int value = part.toInt();
    return value >= low && value <= high;
}

// A collision number as candidateFileName writes it: 2 to 999, no sign, no leading zero.
bool isCollisionNumber(QStringView text)
{
    // The digit test comes first because it also guarantees that text[0] exists. "2" and "999"
    // pass; "1", "02" and "1000" do not.
    return isAsciiDigits(text) && text[0] != u'0' && inRange(text, 2, kLastNumberedAttempt);
}

// A UUID in the upper-case form candidateFileName writes.
bool isCollisionUuid(const QString& text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    return pattern.match(text).hasMatch();
}

} // namespace

std::pair<QString, QString> fileNameTimestampTokens(const QDateTime& date)
{
    const QDateTime local = date.toLocalTime();
    const QDate d = local.date();
    const QTime t = local.time();
    // Zero padding keeps the widths at 8 and 6, which isValidCaptureTimestamp requires: five past
    // nine in the morning starts with "0905".
    return {QString::asprintf("%04d%02d%02d", d.year(), d.month(), d.day()),
            QString::asprintf("%02d%02d%02d", t.hour(), t.minute(), t.second())};
}

QString makeCaptureFileName(const QString& filenameTemplate, const QDateTime& date, const QString& source)
{
    QString name = filenameTemplate.isEmpty() ? kDefaultCaptureFileNameTemplate : filenameTemplate;
    const auto [dateText, timeText] = fileNameTimestampTokens(date);
    name.replace(QLatin1String("{date}"), dateText);
    name.replace(QLatin1String("{time}"), timeText);
    // The source is filled last, so a "{date}" or "{time}" inside it stays as plain text.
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
    if (attempt > kLastNumberedAttempt) {
        // Upper case without braces is the only UUID form isCollisionUuid accepts; any other would
        // hide these files from the cleanup.
        suffix = QLatin1Char('-') + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    } else if (attempt >= 2) {
        suffix = QLatin1Char('-') + QString::number(attempt);
    }
    return stem + suffix + QLatin1Char('.') + extension;
}

bool isValidCaptureTimestamp(const QString& date, const QString& time)
{
    // The fields are written with ASCII digits only; day and month are checked apart.
    if (date.size() != 8 || time.size() != 6 || !isAsciiDigits(date) || !isAsciiDigits(time)) {
        return false;
    }
    const QStringView d(date);
    const QStringView t(time);
    // The fields are not combined into a calendar date, so 30 February passes, while month 13 or
    // second 60 fails. The lengths checked above make these fixed offsets valid.
    return inRange(d.mid(4, 2), 1, 12) && inRange(d.mid(6, 2), 1, 31) && inRange(t.mid(0, 2), 0, 23)
           && inRange(t.mid(2, 2), 0, 59) && inRange(t.mid(4, 2), 0, 59);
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
    // Still null when no prefix matched.
    if (rest.isNull()) {
        return false;
    }
    const qsizetype underscore = rest.indexOf(QLatin1Char('_'));
    if (underscore < 0) {
        return false;
    }
    const QString date = rest.left(underscore);
    const QString tail = rest.mid(underscore + 1);
    // Only the first dash splits, since a UUID has dashes of its own. A tail of "090500-2" gives
    // the time "090500" and the suffix "2".
    const qsizetype dash = tail.indexOf(QLatin1Char('-'));
    if (!isValidCaptureTimestamp(date, dash < 0 ? tail : tail.left(dash))) {
        return false;
    }
    if (dash < 0) {
        return true;
    }
    const QString suffix = tail.mid(dash + 1);
    return isCollisionNumber(suffix) || isCollisionUuid(suffix);
}

bool isLegacyCaptureFileName(const QString& name)
{
    const QStringList parts = name.split(QLatin1Char('-'), Qt::KeepEmptyParts);
    static const QStringList sources = {QStringLiteral("region"), QStringLiteral("window"),
                                        QStringLiteral("fullDisplay"), QStringLiteral("scrolling")};
    // Exactly four parts are required, so a collision suffix such as "-2" adds a fifth and the
    // name is refused. Empty parts are kept, so a doubled dash is refused too.
    return parts.size() == 4 && parts[0] == QLatin1String("Plavis") && sources.contains(parts[1])
           && isValidCaptureTimestamp(parts[2], parts[3]);
}

} // namespace tavrinox
