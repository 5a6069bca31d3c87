#pragma once

#include <QByteArray>
#include <QObject>

#include "platform/GlobalHotkeyRegistrar.h"

struct xcb_connection_t;
class QSocketNotifier;

namespace tavrinox {

// Hot keys as passive key grabs on the root window, over a connection of its own to the X
// server, read on the thread that creates it. Each combination is grabbed four times, with and
// without Caps Lock and Num Lock, so the locks never disable a hot key. A combination another
// client holds (BadAccess) reports hotkeyExists. Without an X server every registration fails
// with windowSystemUnavailable and the rest of the program carries on.
class X11GlobalHotkeyRegistrar final : public QObject, public GlobalHotkeyRegistrar {
    Q_OBJECT
public:
    // An empty name means the display named by DISPLAY.
    explicit X11GlobalHotkeyRegistrar(const QByteArray& displayName = {}, QObject* parent = nullptr);
    ~X11GlobalHotkeyRegistrar() override;

    bool isAvailable() const override;

protected:
    HotkeyStatus acquire(quint32 keyCode, quint32 modifierMask) override;
    void release(quint32 keyCode, quint32 modifierMask) override;

private:
    void readEvents();
    void scheduleRead();
    void syncWithServer();
    void dropConnection();

    xcb_connection_t* connection_ = nullptr;
    quint32 root_ = 0;
    QSocketNotifier* notifier_ = nullptr;
    bool readScheduled_ = false;
};

} // namespace tavrinox
