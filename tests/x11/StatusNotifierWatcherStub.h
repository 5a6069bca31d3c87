#pragma once

// A StatusNotifierWatcher with a host, as a desktop panel runs one: a program that starts while
// it owns its name shows its tray icon as a StatusNotifierItem and exports the menu over
// com.canonical.dbusmenu, which is how the panel reads the items it draws.

#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

namespace tavrinox::test {

class StatusNotifierWatcherStub : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ isHostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ items)
public:
    static constexpr char kService[] = "org.kde.StatusNotifierWatcher";
    static constexpr char kPath[] = "/StatusNotifierWatcher";

    explicit StatusNotifierWatcherStub(QDBusConnection bus = QDBusConnection::sessionBus()) : bus_(bus) {}
    ~StatusNotifierWatcherStub() override
    {
        bus_.unregisterService(QLatin1String(kService));
        bus_.unregisterObject(QLatin1String(kPath));
    }

    bool publish()
    {
        return bus_.registerObject(QLatin1String(kPath), this,
                                   QDBusConnection::ExportScriptableSlots | QDBusConnection::ExportAllProperties) &&
               bus_.registerService(QLatin1String(kService));
    }

    bool isHostRegistered() const { return true; }
    int protocolVersion() const { return 0; }
    QStringList items() const { return items_; }
    // "service" as the item registered it, with the sender's bus name where it gave a path.
    const QStringList& registeredItems() const { return items_; }
    const QStringList& registeredSenders() const { return senders_; }

public slots:
    Q_SCRIPTABLE void RegisterStatusNotifierItem(const QString& service)
    {
        items_.append(service);
        senders_.append(message().service());
    }
    Q_SCRIPTABLE void RegisterStatusNotifierHost(const QString&) {}

private:
    QDBusConnection bus_;
    QStringList items_;
    QStringList senders_;
};

// One node of a dbusmenu layout.
struct DBusMenuNode {
    int id = 0;
    QVariantMap properties;
    QList<DBusMenuNode> children;

    QString label() const { return properties.value(QStringLiteral("label")).toString(); }
    bool isSeparator() const { return properties.value(QStringLiteral("type")).toString() == QLatin1String("separator"); }
    bool isEnabled() const { return properties.value(QStringLiteral("enabled"), true).toBool(); }
    bool isVisible() const { return properties.value(QStringLiteral("visible"), true).toBool(); }
};

inline const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuNode& node)
{
    argument.beginStructure();
    argument >> node.id >> node.properties;
    argument.beginArray();
    while (!argument.atEnd()) {
        QDBusVariant child;
        argument >> child;
        DBusMenuNode childNode;
        child.variant().value<QDBusArgument>() >> childNode;
        node.children.append(childNode);
    }
    argument.endArray();
    argument.endStructure();
    return argument;
}

} // namespace tavrinox::test
