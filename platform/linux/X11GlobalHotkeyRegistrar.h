#pragma once

#include <QByteArray>
#include <QObject>

#include <bitset>

#include "platform/GlobalHotkeyRegistrar.h"
#include "platform/linux/XcbReply.h"

class QSocketNotifier;

namespace tavrinox {

// Hot keys as passive key grabs on the root window, over a connection of its own to the X
// server, read on the thread that creates it. Each combination is grabbed four times, with and
// without Caps Lock and Num Lock, so the locks never disable a hot key. A combination another
// client holds (BadAccess) reports hotkeyExists. Without an X server every registration fails
// with windowSystemUnavailable and the rest of the program carries on. Holding a combination
// down is one press: the key's auto-repeat is dropped.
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

    XcbConnection owner_;
    xcb_connection_t* connection_ = nullptr;  // owner_ while it is usable
    quint32 root_ = 0;
    QSocketNotifier* notifier_ = nullptr;
    bool readScheduled_ = false;
    // Keys pressed and not yet released. With detectable auto-repeat a held key sends further
    // presses without releases in between; those are repeats.
    std::bitset<256> heldKeys_;
};

} // namespace tavrinox
