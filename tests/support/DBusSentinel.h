#pragma once

// Proves that a D-Bus connection has dispatched everything one sender sent it so far: the sender
// emits a signal of the test's own last, and the bus keeps one sender's messages in order. A test
// that shows something did NOT happen (a forged answer ignored) waits for the sentinel instead of
// waiting a while.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>

#include <algorithm>

#include "tests/support/Eventually.h"

namespace tavrinox::test {

class DBusSentinel : public QObject {
    Q_OBJECT
public:
    explicit DBusSentinel(QDBusConnection receiver) : receiver_(std::move(receiver))
    {
        connected_ = receiver_.connect(QString(), path(), interface(), QStringLiteral("Sentinel"), this,
                                       SLOT(onSentinel(uint)));
    }
    ~DBusSentinel() override
    {
        receiver_.disconnect(QString(), path(), interface(), QStringLiteral("Sentinel"), this, SLOT(onSentinel(uint)));
    }

    // Sends the sentinel from `sender` and waits until the receiver has dispatched it.
    bool passThrough(QDBusConnection& sender)
    {
        const uint number = ++sent_;
        QDBusMessage signal = QDBusMessage::createSignal(path(), interface(), QStringLiteral("Sentinel"));
        signal << number;
        return connected_ && sender.send(signal) && waitUntil([&] { return received_ >= number; });
    }

private slots:
    void onSentinel(uint number) { received_ = std::max(received_, number); }

private:
    static QString path() { return QStringLiteral("/org/tavrinox/Test"); }
    static QString interface() { return QStringLiteral("org.tavrinox.Test"); }

    QDBusConnection receiver_;
    bool connected_ = false;
    uint sent_ = 0;
    uint received_ = 0;
};

} // namespace tavrinox::test
