#pragma once

// Typed, keyed settings of the user. Key names are the persisted names and never change.
// Values keep their type across restarts: bool, integer, double, string, data, string arrays,
// and lists or maps of these. The typed readers convert between number, bool and text
// representations the way a settings store of the desktop would, and fall back to a neutral
// value (false, 0, none) for a missing key or a value they cannot convert.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace tavrinox {

// Why the stored settings were not used at start. Unreadable (no permission, a broken link):
// the file is left as it is and nothing is written over it in this run. Damaged (not a settings
// file, too large, not a regular file): it was moved aside to `keptAt` and the store starts empty.
struct UserDefaultsLoadProblem {
    enum class Kind { unreadable, damaged };
    Kind kind = Kind::damaged;
    QString path;
    QString keptAt;
    QString reason;  // English words, for the log
};

// Why the last change did not reach the settings file: it then lives in memory only, until the
// program ends. Too large: the file would be larger than the store reads back (`limitBytes`).
struct UserDefaultsWriteProblem {
    enum class Kind { tooLarge, failed };
    Kind kind = Kind::failed;
    QString path;
    QString reason;  // English words, for the log
    qint64 limitBytes = 0;
};

class UserDefaults {
public:
    using Values = QMap<QString, QVariant>;
    using Observer = std::function<void(const QString& key)>;

    virtual ~UserDefaults() = default;

    bool contains(const QString& key) const;
    // The stored value as it is, or none.
    std::optional<QVariant> object(const QString& key) const;
    QStringList keys() const;

    bool boolForKey(const QString& key) const;
    qint64 integerForKey(const QString& key) const;
    double doubleForKey(const QString& key) const;
    std::optional<QString> stringForKey(const QString& key) const;
    std::optional<QByteArray> dataForKey(const QString& key) const;
    std::optional<QStringList> stringArrayForKey(const QString& key) const;

    void setBool(const QString& key, bool value);
    void setInteger(const QString& key, qint64 value);
    void setDouble(const QString& key, double value);
    void setString(const QString& key, const QString& value);
    void setData(const QString& key, const QByteArray& value);
    void setStringArray(const QString& key, const QStringList& value);
    // Stores any supported value; an unsupported type is ignored with a warning.
    void setValue(const QString& key, const QVariant& value);
    void removeObject(const QString& key);

    struct ObserverList;
    // One observer's registration: the observer is called until this ends (destroyed, reset or
    // assigned over), and never after, even when it ends during a notification. Owners keep it as
    // a member so the observation ends with them; it may outlive the store.
    class Observation {
    public:
        Observation() = default;
        Observation(Observation&& other) noexcept;
        Observation& operator=(Observation&& other) noexcept;
        Observation(const Observation&) = delete;
        Observation& operator=(const Observation&) = delete;
        ~Observation();
        void reset();

    private:
        friend class UserDefaults;
        Observation(std::weak_ptr<ObserverList> list, int token) : list_(std::move(list)), token_(token) {}
        std::weak_ptr<ObserverList> list_;
        int token_ = 0;
    };

    // The observer is called on the writing thread after each change of a key.
    [[nodiscard]] Observation observe(Observer observer);

    static bool isSupportedValue(const QVariant& value);

    // What kept the stored settings from being used when the store was opened, if anything.
    virtual std::optional<UserDefaultsLoadProblem> loadProblem() const { return std::nullopt; }
    // Why the last change was not written, if it was not (a store that left an unreadable file
    // alone on purpose has no write problem: its load problem says so).
    virtual std::optional<UserDefaultsWriteProblem> writeProblem() const { return std::nullopt; }

protected:
    UserDefaults();
    // Replaces the in-memory values without persisting or notifying (used when loading).
    void load(Values values) { values_ = std::move(values); }
    // Takes the values another writer stored (another process, a hand edit), without persisting
    // them again, and notifies each key whose value came, went or changed.
    void adopt(Values values);
    const Values& values() const { return values_; }
    // Writes the whole store after a change; implementations persist or do nothing.
    virtual void persist(const Values& values) = 0;

private:
    void changed(const QString& key);

    Values values_;
    std::shared_ptr<ObserverList> observers_;
};

// A settings file larger than this is not read (and never written).
inline constexpr qint64 kUserDefaultsMaximumFileBytes = 16 * 1024 * 1024;

// The user's standard settings file, and the reading of its format. Defined by the platform
// layer in use; decoding throws std::runtime_error for data that is not such a file.
QString standardUserDefaultsFilePath();
UserDefaults::Values decodeStandardUserDefaults(const QByteArray& data);

} // namespace tavrinox
