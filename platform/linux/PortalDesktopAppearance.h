#pragma once

// The desktop's colour-scheme preference through the settings portal
// (org.freedesktop.portal.Settings on org.freedesktop.portal.Desktop): read once without blocking,
// then followed through its SettingChanged signal. Without a portal the preference stays none.

#include <QDBusConnection>

#include "platform/DesktopAppearance.h"

class QDBusMessage;

namespace tavrinox {

class PortalDesktopAppearance final : public DesktopAppearance {
    Q_OBJECT
public:
    explicit PortalDesktopAppearance(QDBusConnection bus, QObject* parent = nullptr);

    DesktopColorSchemePreference colorSchemePreference() const override { return preference_; }

    // The portal's value: 1 prefers dark, 2 prefers light, anything else (0 included) none.
    static DesktopColorSchemePreference preferenceFromValue(const QVariant& value);

private slots:
    void settingChanged(const QDBusMessage& message);

private:
    void read(const QString& method);
    void setPreference(DesktopColorSchemePreference preference);

    QDBusConnection bus_;
    DesktopColorSchemePreference preference_ = DesktopColorSchemePreference::none;
    bool changeSeen_ = false;
};

} // namespace tavrinox
