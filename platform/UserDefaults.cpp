/*
 * Keeps settings in an in-memory map and converts them on reading. The setters all go through
 * setValue(), which checks the type, updates the map, hands the whole map to persist() and then
 * notifies observers. Values stored by another writer come in through adopt(), which notifies
 * without persisting. Observers sit in a shared list that each Observation refers to weakly, so
 * either side may be destroyed first.
 */
#include "platform/UserDefaults.h"

#include <QDebug>
#include <QVariantList>
#include <QVariantMap>

#include <cmath>
#include <limits>
#include <utility>

namespace tavrinox {

namespace {

// Wider than isSupportedValue(), which refuses unsigned and float values: load() and adopt() take
// values without that check, so the readers may meet them. Bool is not counted, and the readers
// handle it separately.
bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// Converting a double outside the range of qint64 is undefined in C++, so the limits are tested
// before the cast. 1e300 gives the largest qint64, -2.7 gives -2, and NaN or an infinity gives 0.
qint64 clampToInteger(double d)
{
    if (!std::isfinite(d)) {
        return 0;
    }
    // The constant is 2^63, one more than the largest qint64, which a double cannot hold exactly;
    // hence the test includes equality.
    if (d >= 9.2233720368547758e18) {
        return std::numeric_limits<qint64>::max();
    }
    if (d <= -9.2233720368547758e18) {
        return std::numeric_limits<qint64>::min();
    }
    return static_cast<qint64>(d);  // truncation towards zero
}

} // namespace

bool UserDefaults::contains(const QString& key) const { return values_.contains(key); }

std::optional<QVariant> UserDefaults::object(const QString& key) const
{
    const auto it = values_.constFind(key);
    if (it == values_.constEnd()) {
        return std::nullopt;
    }
    return *it;
}

QStringList UserDefaults::keys() const { return values_.keys(); }

// Text counts as true for "true" and "yes" in any case and for a non-zero whole number: " YES "
// and "2" are true, "0", "on" and "1.5" are false.
bool UserDefaults::boolForKey(const QString& key) const
{
    const auto v = object(key);
    if (!v) {
        return false;
    }
    if (v->typeId() == QMetaType::Bool) {
        return v->toBool();
    }
    if (isNumber(*v)) {
        return v->toDouble() != 0;
    }
    if (v->typeId() == QMetaType::QString) {
        const QString s = v->toString().trimmed().toLower();
        if (s == QLatin1String("true") || s == QLatin1String("yes")) {
            return true;
        }
        bool ok = false;
        const qint64 n = s.toLongLong(&ok);
        return ok && n != 0;
    }
    return false;
}

qint64 UserDefaults::integerForKey(const QString& key) const
{
    const auto v = object(key);
    if (!v) {
        return 0;
    }
    if (v->typeId() == QMetaType::Bool) {
        return v->toBool() ? 1 : 0;
    }
    // Floating-point values are taken out before the general number case so that they are
    // truncated and clamped: 2.9 reads as 2.
    if (v->typeId() == QMetaType::Double || v->typeId() == QMetaType::Float) {
        return clampToInteger(v->toDouble());
    }
    if (isNumber(*v)) {
        return v->toLongLong();
    }
    if (v->typeId() == QMetaType::QString) {
        const QString s = v->toString().trimmed();
        bool ok = false;
        // Whole numbers are parsed as such first, because a double would lose digits above 2^53,
        // as in 9007199254740993. Only text that fails here, such as "2.9" or "1e3", goes through
        // double and reads as 2 or 1000.
        const qint64 n = s.toLongLong(&ok);
        if (ok) {
            return n;
        }
        const double d = s.toDouble(&ok);
        return ok ? clampToInteger(d) : 0;
    }
    return 0;
}

double UserDefaults::doubleForKey(const QString& key) const
{
    const auto v = object(key);
    if (!v) {
        return 0;
    }
    if (v->typeId() == QMetaType::Bool) {
        return v->toBool() ? 1 : 0;
    }
    if (isNumber(*v)) {
        return v->toDouble();
    }
    if (v->typeId() == QMetaType::QString) {
        bool ok = false;
        const double d = v->toString().trimmed().toDouble(&ok);
        return ok ? d : 0;
    }
    return 0;
}

std::optional<QString> UserDefaults::stringForKey(const QString& key) const
{
    const auto v = object(key);
    if (!v) {
        return std::nullopt;
    }
    if (v->typeId() == QMetaType::QString) {
        return v->toString();
    }
    if (v->typeId() == QMetaType::Bool) {
        return v->toBool() ? QStringLiteral("1") : QStringLiteral("0");
    }
    if (isNumber(*v)) {
        // Seventeen significant digits are enough to get the same double back from the text; 0.1
        // therefore reads as "0.10000000000000001".
        return v->typeId() == QMetaType::Double ? QString::number(v->toDouble(), 'g', 17)
                                                : QString::number(v->toLongLong());
    }
    return std::nullopt;
}

std::optional<QByteArray> UserDefaults::dataForKey(const QString& key) const
{
    const auto v = object(key);
    if (!v || v->typeId() != QMetaType::QByteArray) {
        return std::nullopt;
    }
    return v->toByteArray();
}

// Accepts both list forms. An empty list is returned as an empty list, which callers can tell from
// none.
std::optional<QStringList> UserDefaults::stringArrayForKey(const QString& key) const
{
    const auto v = object(key);
    if (!v) {
        return std::nullopt;
    }
    if (v->typeId() == QMetaType::QStringList) {
        return v->toStringList();
    }
    if (v->typeId() == QMetaType::QVariantList) {
        QStringList out;
        for (const QVariant& item : v->toList()) {
            // One item that is not text rejects the whole list, so ["a", 1] gives none rather than
            // ["a"].
            if (item.typeId() != QMetaType::QString) {
                return std::nullopt;
            }
            out.append(item.toString());
        }
        return out;
    }
    return std::nullopt;
}

void UserDefaults::setBool(const QString& key, bool value) { setValue(key, QVariant(value)); }
void UserDefaults::setInteger(const QString& key, qint64 value) { setValue(key, QVariant(value)); }
void UserDefaults::setDouble(const QString& key, double value) { setValue(key, QVariant(value)); }
void UserDefaults::setString(const QString& key, const QString& value) { setValue(key, QVariant(value)); }
void UserDefaults::setData(const QString& key, const QByteArray& value) { setValue(key, QVariant(value)); }
void UserDefaults::setStringArray(const QString& key, const QStringList& value)
{
    setValue(key, QVariant(value));
}

// Lists and maps are checked recursively, so one unsupported value at any depth refuses the whole.
// An invalid QVariant is refused too; a key is cleared with removeObject() instead.
bool UserDefaults::isSupportedValue(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QStringList:
        return true;
    case QMetaType::QVariantList:
        for (const QVariant& item : value.toList()) {
            if (!isSupportedValue(item)) {
                return false;
            }
        }
        return true;
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            if (!isSupportedValue(it.value())) {
                return false;
            }
        }
        return true;
    }
    default:
        return false;
    }
}

// Persists and notifies even when the new value equals the old one. Observers run last, so they
// read the new value and persist() has already been called.
void UserDefaults::setValue(const QString& key, const QVariant& value)
{
    if (!isSupportedValue(value)) {
        qWarning() << "UserDefaults: value of unsupported type for key" << key << value.typeName();
        return;
    }
    QVariant stored = value;
    // A top-level int is widened so that it is held in the same type that setInteger() stores.
    if (stored.typeId() == QMetaType::Int) {
        stored = QVariant(qint64(value.toInt()));
    }
    values_.insert(key, stored);
    persist(values_);
    changed(key);
}

void UserDefaults::removeObject(const QString& key)
{
    // Removing a key that is not there neither persists nor notifies.
    if (values_.remove(key) > 0) {
        persist(values_);
        changed(key);
    }
}

// Compares both maps before replacing the old one. With {a:1, b:2} held and {a:1, c:3} taken over,
// c is found by the first loop and b by the second, and a is not reported.
void UserDefaults::adopt(Values values)
{
    QStringList changedKeys;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const auto old = values_.constFind(it.key());
        if (old == values_.cend() || old.value() != it.value()) {
            changedKeys.append(it.key());
        }
    }
    for (auto it = values_.cbegin(); it != values_.cend(); ++it) {
        if (!values.contains(it.key())) {
            changedKeys.append(it.key());
        }
    }
    // All values are replaced before the first notification, so an observer that reads other keys
    // sees the new set and no mixture.
    values_ = std::move(values);
    for (const QString& key : std::as_const(changedKeys)) {
        changed(key);
    }
}

struct UserDefaults::ObserverList {
    // Shared so that an observer keeps living through its own call even when that call ends it.
    std::map<int, std::shared_ptr<const Observer>> entries;
    // Tokens start at 1 because 0 marks an Observation that holds nothing. They grow with each
    // registration, so the map's order is the order in which observers are called.
    int nextToken = 1;
};

UserDefaults::UserDefaults() : observers_(std::make_shared<ObserverList>()) {}

UserDefaults::Observation UserDefaults::observe(Observer observer)
{
    const int token = observers_->nextToken++;
    observers_->entries.emplace(token, std::make_shared<const Observer>(std::move(observer)));
    return Observation(observers_, token);
}

void UserDefaults::changed(const QString& key)
{
    // Observers may end observations (their own or others') or start new ones while being
    // notified: walk a snapshot, and skip any that ended since it was taken.
    const std::map<int, std::shared_ptr<const Observer>> snapshot = observers_->entries;
    // The snapshot's shared pointers keep each observer alive through the loop. One added
    // meanwhile is not in it and first hears the next change.
    for (const auto& [token, observer] : snapshot) {
        if (observers_->entries.contains(token)) {
            (*observer)(key);
        }
    }
}

// The source is left without list and token, so its destructor does not end the registration that
// moved here.
UserDefaults::Observation::Observation(Observation&& other) noexcept
    : list_(std::move(other.list_)), token_(std::exchange(other.token_, 0))
{
}

UserDefaults::Observation& UserDefaults::Observation::operator=(Observation&& other) noexcept
{
    // Without this test, assigning an object to itself would end its own registration.
    if (this != &other) {
        // Ends the registration held so far; overwriting the token alone would leave that observer
        // registered with nothing to end it.
        reset();
        list_ = std::move(other.list_);
        token_ = std::exchange(other.token_, 0);
    }
    return *this;
}

UserDefaults::Observation::~Observation() { reset(); }

void UserDefaults::Observation::reset()
{
    // The lock fails once the store is gone, or when nothing is held, and there is then nothing to
    // erase. Clearing both fields afterwards makes a second call harmless.
    if (const std::shared_ptr<ObserverList> list = list_.lock()) {
        list->entries.erase(token_);
    }
    list_.reset();
    token_ = 0;
}

} // namespace tavrinox
