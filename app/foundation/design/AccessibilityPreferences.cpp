#include "app/foundation/design/AccessibilityPreferences.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QString>

namespace tavrinox::AccessibilityPreferences {
namespace {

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
    return std::nullopt;
}

std::optional<bool> environmentFlag(const char* name)
{
    if (!qEnvironmentVariableIsSet(name)) {
        return std::nullopt;
    }
    return parseFlag(qEnvironmentVariable(name));
}

// The first GTK settings file (GTK 4, then GTK 3) that has the key.
std::optional<QString> gtkSetting(const QString& key)
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    for (const char* folder : {"gtk-4.0", "gtk-3.0"}) {
        const QString path = QDir(config).filePath(QString::fromLatin1(folder) + QStringLiteral("/settings.ini"));
        if (!QFile::exists(path)) {
            continue;
        }
        QSettings settings(path, QSettings::IniFormat);
        const QVariant value = settings.value(QStringLiteral("Settings/") + key);
        if (value.isValid()) {
            return value.toString();
        }
    }
    return std::nullopt;
}

bool readReduceMotion()
{
    if (const auto env = environmentFlag("TAVRINOX_REDUCE_MOTION")) {
        return *env;
    }
    if (const auto animations = gtkSetting(QStringLiteral("gtk-enable-animations"))) {
        if (const auto enabled = parseFlag(*animations)) {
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
        return theme->contains(QLatin1String("HighContrast"), Qt::CaseInsensitive);
    }
    return false;
}

} // namespace

bool reduceMotion()
{
    State& s = state();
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
    state().reduceMotionRead.reset();
    state().increaseContrastRead.reset();
}

} // namespace tavrinox::AccessibilityPreferences
