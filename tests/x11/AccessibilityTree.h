#pragma once

// The accessibility tree another process shows to assistive technologies (AT-SPI over its own
// D-Bus bus), read as a screen reader would: the tests find a program's controls by their
// accessible names instead of re-deriving its layout.

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QRect>
#include <QString>
#include <QUuid>

#include <optional>

namespace tavrinox::test {

class AccessibilityTree {
public:
    // The session's accessibility bus (started on demand by the session bus).
    AccessibilityTree() : name_(QStringLiteral("tavrinox-a11y-") + QUuid::createUuid().toString(QUuid::Id128))
    {
        QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                                           QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
        const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 10000);
        // What an assistive technology does when it starts: toolkits show their trees from then on.
        QDBusMessage enable = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                                             QStringLiteral("org.freedesktop.DBus.Properties"),
                                                             QStringLiteral("Set"));
        enable.setArguments({QStringLiteral("org.a11y.Status"), QStringLiteral("IsEnabled"),
                             QVariant::fromValue(QDBusVariant(true))});
        QDBusConnection::sessionBus().call(enable, QDBus::Block, 10000);
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
            bus_ = QDBusConnection::connectToBus(reply.arguments().constFirst().toString(), name_);
        }
    }
    ~AccessibilityTree() { QDBusConnection::disconnectFromBus(name_); }

    bool isConnected() const { return bus_ && bus_->isConnected(); }

    // AT-SPI roles the tests look for.
    static constexpr uint checkBoxRole = 7;        // ATSPI_ROLE_CHECK_BOX: a checkable button, a sidebar row
    static constexpr uint labelRole = 29;          // ATSPI_ROLE_LABEL
    static constexpr uint pushButtonRole = 43;     // ATSPI_ROLE_PUSH_BUTTON
    static constexpr uint radioMenuItemRole = 45;  // ATSPI_ROLE_RADIO_MENU_ITEM: a choice of an exclusive menu
    static constexpr uint sliderRole = 51;         // ATSPI_ROLE_SLIDER

    // One element on the screen: its name, role and screen rectangle.
    struct Element {
        QString name;
        uint role = 0;
        QRect extents;
    };

    // The screen rectangle of the first showing push button named `name` of the process `pid`.
    std::optional<QRect> button(qint64 pid, const QString& name) const { return element(pid, name, pushButtonRole); }

    // The screen rectangle of the first showing element named `name` with role `role`, or of any
    // role.
    std::optional<QRect> element(qint64 pid, const QString& name, std::optional<uint> role) const
    {
        for (const QString& service : servicesOf(pid)) {
            if (auto found = find(service, QStringLiteral("/org/a11y/atspi/accessible/root"), name, role, 0)) {
                return found;
            }
        }
        return std::nullopt;
    }

    // The whole name of the first showing label of the process `pid` whose name contains `part`.
    std::optional<QString> label(qint64 pid, const QString& part) const
    {
        for (const Element& element : elements(pid, labelRole)) {
            if (element.name.contains(part)) {
                return element.name;
            }
        }
        return std::nullopt;
    }

    // The value of the first showing slider named `name` of the process `pid`, with its range.
    struct Value {
        double current = 0;
        double minimum = 0;
        double maximum = 0;
    };
    std::optional<Value> sliderValue(qint64 pid, const QString& name) const
    {
        for (const QString& service : servicesOf(pid)) {
            QString path;
            if (find(service, QStringLiteral("/org/a11y/atspi/accessible/root"), name, sliderRole, 0, &path)) {
                const auto property = [&](const char* which) {
                    const QDBusMessage reply =
                        call(service, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                             {QStringLiteral("org.a11y.atspi.Value"), QString::fromLatin1(which)});
                    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
                               ? reply.arguments().constFirst().value<QDBusVariant>().variant().toDouble()
                               : 0.0;
                };
                return Value{property("CurrentValue"), property("MinimumValue"), property("MaximumValue")};
            }
        }
        return std::nullopt;
    }

    // What the first showing push button named `name` says in its description (the words a screen
    // reader reads after its name).
    std::optional<QString> buttonDescription(qint64 pid, const QString& name) const
    {
        for (const QString& service : servicesOf(pid)) {
            QString path;
            if (find(service, QStringLiteral("/org/a11y/atspi/accessible/root"), name, pushButtonRole, 0, &path)) {
                const QDBusMessage reply =
                    call(service, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                         {QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("Description")});
                if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
                    return std::nullopt;
                }
                return reply.arguments().constFirst().value<QDBusVariant>().variant().toString();
            }
        }
        return std::nullopt;
    }

    // Every showing element of role `role` that has a name, in tree order.
    QList<Element> elements(qint64 pid, uint role) const
    {
        QList<Element> found;
        for (const QString& service : servicesOf(pid)) {
            collect(service, QStringLiteral("/org/a11y/atspi/accessible/root"), role, 0, found);
        }
        return found;
    }

private:
    QStringList servicesOf(qint64 pid) const
    {
        QStringList services;
        if (!isConnected()) {
            return services;
        }
        for (const QString& service : bus_->interface()->registeredServiceNames().value()) {
            if (service.startsWith(QLatin1Char(':')) && bus_->interface()->servicePid(service).value() == uint(pid)) {
                services.append(service);
            }
        }
        return services;
    }

    QString nameOf(const QString& service, const QString& path) const
    {
        const QDBusMessage reply = call(service, path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                        QStringLiteral("Get"),
                                        {QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("Name")});
        return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
                   ? reply.arguments().constFirst().value<QDBusVariant>().variant().toString()
                   : QString();
    }

    uint roleOf(const QString& service, const QString& path) const
    {
        const QDBusMessage reply = call(service, path, QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("GetRole"));
        return reply.type() == QDBusMessage::ReplyMessage ? reply.arguments().value(0).toUInt() : 0;
    }

    QList<QPair<QString, QString>> childrenOf(const QString& service, const QString& path) const
    {
        QList<QPair<QString, QString>> references;
        const QDBusMessage children =
            call(service, path, QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("GetChildren"));
        if (children.type() != QDBusMessage::ReplyMessage || children.arguments().isEmpty()) {
            return references;
        }
        const QDBusArgument list = children.arguments().constFirst().value<QDBusArgument>();
        list.beginArray();
        while (!list.atEnd()) {
            QString childService;
            QDBusObjectPath childPath;
            list.beginStructure();
            list >> childService >> childPath;
            list.endStructure();
            references.append({childService, childPath.path()});
        }
        list.endArray();
        return references;
    }

    void collect(const QString& service, const QString& path, uint role, int depth, QList<Element>& found) const
    {
        if (depth > 24) {
            return;
        }
        if (roleOf(service, path) == role) {
            const QString name = nameOf(service, path);
            if (!name.isEmpty()) {
                if (auto extents = screenExtents(service, path)) {
                    found.append({name, role, *extents});
                }
            }
        }
        for (const auto& [childService, childPath] : childrenOf(service, path)) {
            collect(childService, childPath, role, depth + 1, found);
        }
    }

    QDBusMessage call(const QString& service, const QString& path, const QString& interface, const QString& method,
                      const QVariantList& arguments = {}) const
    {
        QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
        message.setArguments(arguments);
        return bus_->call(message, QDBus::Block, 5000);
    }

    std::optional<QRect> find(const QString& service, const QString& path, const QString& name,
                              std::optional<uint> role, int depth, QString* foundPath = nullptr) const
    {
        if (depth > 24) {
            return std::nullopt;
        }
        if (nameOf(service, path) == name && (!role || roleOf(service, path) == *role)) {
            if (auto extents = screenExtents(service, path)) {
                if (foundPath) {
                    *foundPath = path;
                }
                return extents;
            }
        }
        for (const auto& [childService, childPath] : childrenOf(service, path)) {
            if (auto found = find(childService, childPath, name, role, depth + 1, foundPath)) {
                return found;
            }
        }
        return std::nullopt;
    }

    // Showing controls only: a hidden one has no place on the screen.
    std::optional<QRect> screenExtents(const QString& service, const QString& path) const
    {
        const QDBusMessage reply = call(service, path, QStringLiteral("org.a11y.atspi.Component"),
                                        QStringLiteral("GetExtents"), {QVariant::fromValue(uint(0))});
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
            return std::nullopt;
        }
        int x = 0, y = 0, width = 0, height = 0;
        const QDBusArgument box = reply.arguments().constFirst().value<QDBusArgument>();
        box.beginStructure();
        box >> x >> y >> width >> height;
        box.endStructure();
        if (width <= 0 || height <= 0) {
            return std::nullopt;
        }
        return QRect(x, y, width, height);
    }

    QString name_;
    std::optional<QDBusConnection> bus_;
};

} // namespace tavrinox::test

