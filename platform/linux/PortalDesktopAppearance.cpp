/*
 * Keeps the colour-scheme preference in step with the desktop and signals when it changes. The
 * constructor subscribes to changes and starts an asynchronous read; the answer and later changes
 * arrive through the event loop and meet in setPreference. changeSeen_ settles their order, since
 * a change can be handled before the first answer is.
 */
#include "platform/linux/PortalDesktopAppearance.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace tavrinox {

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kNamespace = QStringLiteral("org.freedesktop.appearance");
const QString kKey = QStringLiteral("color-scheme");

// Read (the older method) wraps the value in one more variant than ReadOne.
QVariant unwrapped(QVariant value)
{
    // A doubly wrapped 1 takes two rounds, a bare value none.
    while (value.userType() == qMetaTypeId<QDBusVariant>()) {
        value = value.value<QDBusVariant>().variant();
    }
    return value;
}

} // namespace

PortalDesktopAppearance::PortalDesktopAppearance(QDBusConnection bus, QObject* parent)
    : DesktopAppearance(parent), bus_(std::move(bus))
{
    if (!bus_.isConnected()) {
        return;
    }
    // Subscribed before the read, so a change made between the two is not missed.
    bus_.connect(kService, kPath, kInterface, QStringLiteral("SettingChanged"), this, SLOT(settingChanged(QDBusMessage)));
    read(QStringLiteral("ReadOne"));
}

DesktopColorSchemePreference PortalDesktopAppearance::preferenceFromValue(const QVariant& value)
{
    bool ok = false;
    // A value that does not convert to a number, an invalid QVariant included, counts as no
    // preference.
    const uint raw = unwrapped(value).toUInt(&ok);
    if (!ok) {
        return DesktopColorSchemePreference::none;
    }
    switch (raw) {
    case 1: return DesktopColorSchemePreference::dark;
    case 2: return DesktopColorSchemePreference::light;
    default: return DesktopColorSchemePreference::none;
    }
}

void PortalDesktopAppearance::read(const QString& method)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
    call.setArguments({kNamespace, kKey});
    // Parented to this object, so a pending read is dropped with it and its handler cannot run
    // afterwards.
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, method](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *finished;
        if (reply.isError()) {
            // Portals before version 2 only have Read.
            if (method == QLatin1String("ReadOne") && reply.error().type() == QDBusError::UnknownMethod) {
                // Reached only from a failed ReadOne, so there is at most one retry; other errors
                // leave the preference as it stands.
                read(QStringLiteral("Read"));
            }
            return;
        }
        // A change announced meanwhile is newer than this answer.
        if (!changeSeen_) {
            setPreference(preferenceFromValue(reply.value().variant()));
        }
    });
}

void PortalDesktopAppearance::settingChanged(const QDBusMessage& message)
{
    const QVariantList arguments = message.arguments();
    // Changes to other settings are dropped before changeSeen_ is set; otherwise an unrelated one
    // would discard the first answer.
    if (arguments.size() != 3 || arguments[0].toString() != kNamespace || arguments[1].toString() != kKey) {
        return;
    }
    changeSeen_ = true;
    setPreference(preferenceFromValue(arguments[2]));
}

void PortalDesktopAppearance::setPreference(DesktopColorSchemePreference preference)
{
    if (preference == preference_) {
        return;
    }
    // Stored before the signal, so slots that call colorSchemePreference() read the new value.
    preference_ = preference;
    emit colorSchemePreferenceChanged();
}

} // namespace tavrinox
