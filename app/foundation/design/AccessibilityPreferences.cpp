/*
 * Answers two yes-or-no questions from layered sources and remembers the answers in one static
 * State. A query takes the override if there is one, then the remembered value, and otherwise
 * reads the environment and the GTK files and stores the result. The read functions fall back to
 * false when no source decides. State has no lock, so callers must not use it from several threads
 * at once.
 */
#include "app/foundation/design/AccessibilityPreferences.h"

#include "core/io/OutsideFile.h"

#include <QDir>
#include <QStandardPaths>
#include <QString>

namespace tavrinox::AccessibilityPreferences {
namespace {

// An empty optional means "not set" or "not read yet", which keeps a remembered false apart from
// no answer.
struct State {
    std::optional<bool> reduceMotionOverride;
    std::optional<bool> increaseContrastOverride;
    std::optional<bool> reduceMotionRead;
    std::optional<bool> increaseContrastRead;
};

State& state()
{
    static State s;
    return s;
}

std::optional<bool> parseFlag(const QString& text)
{
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("1") || t == QLatin1String("true") || t == QLatin1String("yes")) {
        return true;
    }
    if (t == QLatin1String("0") || t == QLatin1String("false") || t == QLatin1String("no")) {
        return false;
    }
    // Other text counts as no answer, so a variable set to "maybe" or to nothing lets the desktop
    // file decide.
    return std::nullopt;
}

std::optional<bool> environmentFlag(const char* name)
{
    if (!qEnvironmentVariableIsSet(name)) {
        return std::nullopt;
    }
    return parseFlag(qEnvironmentVariable(name));
}

// The key's value in the [Settings] group of a GTK settings file (a GLib key file).
std::optional<QString> keyFileSetting(const QByteArray& contents, const QString& key)
{
    bool inSettings = false;
    for (const QByteArray& rawLine : contents.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) {
            continue;
        }
        if (line.startsWith(u'[')) {
            inSettings = line == QLatin1String("[Settings]");
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // Requiring equals > 0 skips lines without a key or an equals sign. The first match wins,
        // and the value runs from the first equals sign, so it may contain further ones.
        if (inSettings && equals > 0 && line.left(equals).trimmed() == key) {
            return line.mid(equals + 1).trimmed();
        }
    }
    return std::nullopt;
}

// The first GTK settings file (GTK 4, then GTK 3) that has the key. Read on the GUI thread when
// the first tile is drawn: a FIFO or a device in the file's place must not stop the program.
std::optional<QString> gtkSetting(const QString& key)
{
    constexpr qint64 kMaximumSettingsBytes = 256 * 1024;
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // The fallback works key by key: a GTK 4 file that lacks the key, or cannot be read, passes
    // the search on to GTK 3.
    for (const char* folder : {"gtk-4.0", "gtk-3.0"}) {
        const QString path = QDir(config).filePath(QString::fromLatin1(folder) + QStringLiteral("/settings.ini"));
        const OutsideFileRead file = readOutsideFile(path, kMaximumSettingsBytes);
        if (!file.isRead()) {
            continue;
        }
        if (std::optional<QString> value = keyFileSetting(file.bytes, key)) {
            return value;
        }
    }
    return std::nullopt;
}

bool readReduceMotion()
{
    // This tests whether there is an answer, not what it is, so "0" returns false here and the
    // desktop file is not asked.
    if (const auto env = environmentFlag("TAVRINOX_REDUCE_MOTION")) {
        return *env;
    }
    if (const auto animations = gtkSetting(QStringLiteral("gtk-enable-animations"))) {
        if (const auto enabled = parseFlag(*animations)) {
            // The GTK key has the opposite sense: gtk-enable-animations=0 parses as false and
            // gives true, less motion.
            return !*enabled;
        }
    }
    return false;
}

bool readIncreaseContrast()
{
    if (const auto env = environmentFlag("TAVRINOX_INCREASE_CONTRAST")) {
        return *env;
    }
    if (const auto theme = gtkSetting(QStringLiteral("gtk-theme-name"))) {
        // A part of the name is enough, so "HighContrastInverse" matches too. Any theme name found
        // decides the answer.
        return theme->contains(QLatin1String("HighContrast"), Qt::CaseInsensitive);
    }
    return false;
}

} // namespace

bool reduceMotion()
{
    State& s = state();
    // With an override set, the function returns before any reading, so the environment and files
    // stay untouched.
    if (s.reduceMotionOverride) {
        return *s.reduceMotionOverride;
    }
    if (!s.reduceMotionRead) {
        s.reduceMotionRead = readReduceMotion();
    }
    return *s.reduceMotionRead;
}

bool increaseContrast()
{
    State& s = state();
    if (s.increaseContrastOverride) {
        return *s.increaseContrastOverride;
    }
    if (!s.increaseContrastRead) {
        s.increaseContrastRead = readIncreaseContrast();
    }
    return *s.increaseContrastRead;
}

void setReduceMotionOverride(std::optional<bool> value) { state().reduceMotionOverride = value; }
void setIncreaseContrastOverride(std::optional<bool> value) { state().increaseContrastOverride = value; }

void refresh()
{
    // Overrides stay in force; the next query without one reads the environment and the files
    // again.
    state().reduceMotionRead.reset();
    state().increaseContrastRead.reset();
}

} // namespace tavrinox::AccessibilityPreferences
