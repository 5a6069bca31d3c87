#pragma once

// The light or dark look the desktop asks its applications for, where the desktop announces one
// (the settings portal's "org.freedesktop.appearance" "color-scheme"). GUI thread only.

#include <QObject>

namespace tavrinox {

enum class DesktopColorSchemePreference { none, dark, light };

class DesktopAppearance : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // None until the desktop has answered, or when it states no preference.
    virtual DesktopColorSchemePreference colorSchemePreference() const = 0;

signals:
    void colorSchemePreferenceChanged();
};

} // namespace tavrinox
