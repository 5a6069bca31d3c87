#include "platform/linux/X11GlobalHotkeyRegistrar.h"

#include <QMetaObject>
#include <QSocketNotifier>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <iterator>

#include "platform/linux/X11DetectableAutoRepeat.h"
#include "platform/linux/X11HotkeyKeyMap.h"
#include "platform/linux/XcbReply.h"

namespace tavrinox {

namespace {

// Caps Lock and Num Lock (Mod2) in every combination.
constexpr std::array<quint16, 4> kLockVariants{0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2,
                                               XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
constexpr quint8 kBadAccess = 10;
constexpr quint16 kFunctionKeys[] = {0x7A, 0x78, 0x63, 0x76, 0x60, 0x61, 0x62, 0x64, 0x65, 0x6D, 0x67, 0x6F};  // F1...F12

// The keyboard layer turns Control+Alt+F1...F12 (Super does not change that; Shift does) into
// virtual-terminal switches before any client sees them: a grab would succeed and never fire.
bool isTakenByKeyboardLayer(quint32 keyCode, quint32 modifierMask)
{
    const quint32 controlOption = HotkeyModifierMask::control | HotkeyModifierMask::option;
    if ((modifierMask & controlOption) != controlOption || (modifierMask & HotkeyModifierMask::shift)) {
        return false;
    }
    return std::find(std::begin(kFunctionKeys), std::end(kFunctionKeys), keyCode) != std::end(kFunctionKeys);
}
constexpr quint8 kBadValue = 2;

} // namespace

X11GlobalHotkeyRegistrar::X11GlobalHotkeyRegistrar(const QByteArray& displayName, QObject* parent)
    : QObject(parent)
{
    if (displayName.isEmpty() && qEnvironmentVariableIsEmpty("DISPLAY")) {
        return;
    }
    int screenNumber = 0;
    XcbConnection connection(xcb_connect(displayName.isEmpty() ? nullptr : displayName.constData(), &screenNumber));
    if (xcb_connection_has_error(connection.get())) {
        return;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection.get()));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i) {
        xcb_screen_next(&screens);
    }
    if (screens.rem == 0) {
        return;
    }
    owner_ = std::move(connection);
    connection_ = owner_.get();
    root_ = screens.data->root;
    enableDetectableAutoRepeat(connection_);
    notifier_ = new QSocketNotifier(xcb_get_file_descriptor(connection_), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &X11GlobalHotkeyRegistrar::readEvents);
}

X11GlobalHotkeyRegistrar::~X11GlobalHotkeyRegistrar()
{
    // Closing the connection releases every grab it holds.
    dropConnection();
}

bool X11GlobalHotkeyRegistrar::isAvailable() const
{
    return connection_ != nullptr && !xcb_connection_has_error(connection_);
}

void X11GlobalHotkeyRegistrar::dropConnection()
{
    if (notifier_) {
        // May run inside the notifier's own signal.
        notifier_->setEnabled(false);
        notifier_->deleteLater();
        notifier_ = nullptr;
    }
    connection_ = nullptr;
    owner_.reset();
}

HotkeyStatus X11GlobalHotkeyRegistrar::acquire(quint32 keyCode, quint32 modifierMask)
{
    if (!isAvailable()) {
        return HotkeyStatusCode::windowSystemUnavailable;
    }
    const auto x11Key = X11HotkeyKeyMap::x11KeyCode(quint16(keyCode));
    if (!x11Key || keyCode > 0xFFFF) {
        return HotkeyStatusCode::hotkeyInvalid;
    }
    if (isTakenByKeyboardLayer(keyCode, modifierMask)) {
        return HotkeyStatusCode::hotkeyExists;
    }
    const quint16 modifiers = X11HotkeyKeyMap::x11ModifierState(modifierMask);

    std::array<xcb_void_cookie_t, kLockVariants.size()> cookies{};
    for (size_t i = 0; i < kLockVariants.size(); ++i) {
        cookies[i] = xcb_grab_key_checked(connection_, 0, root_, modifiers | kLockVariants[i], *x11Key,
                                          XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    }
    std::array<quint8, kLockVariants.size()> errors{};
    bool failed = false;
    for (size_t i = 0; i < kLockVariants.size(); ++i) {
        if (const XcbError error{xcb_request_check(connection_, cookies[i])}) {
            errors[i] = error->error_code;
            failed = true;
        }
    }
    // Checking the replies may have queued key events that the socket will not signal again.
    scheduleRead();
    if (xcb_connection_has_error(connection_)) {
        // A broken connection reports no errors at all; the grabs went with it.
        return HotkeyStatusCode::windowSystemUnavailable;
    }
    if (!failed) {
        return HotkeyStatusCode::noError;
    }
    // All or nothing: give back the variants this client did get.
    quint8 firstError = 0;
    for (size_t i = 0; i < kLockVariants.size(); ++i) {
        if (errors[i] == 0) {
            xcb_ungrab_key(connection_, *x11Key, root_, modifiers | kLockVariants[i]);
        } else if (firstError == 0) {
            firstError = errors[i];
        }
    }
    syncWithServer();
    if (firstError == kBadAccess) {
        return HotkeyStatusCode::hotkeyExists;
    }
    if (firstError == kBadValue) {
        return HotkeyStatusCode::hotkeyInvalid;
    }
    return isAvailable() ? HotkeyStatusCode::hotkeyInvalid : HotkeyStatusCode::windowSystemUnavailable;
}

void X11GlobalHotkeyRegistrar::release(quint32 keyCode, quint32 modifierMask)
{
    if (!isAvailable()) {
        return;
    }
    const auto x11Key = X11HotkeyKeyMap::x11KeyCode(quint16(keyCode));
    if (!x11Key) {
        return;
    }
    const quint16 modifiers = X11HotkeyKeyMap::x11ModifierState(modifierMask);
    for (const quint16 lock : kLockVariants) {
        xcb_ungrab_key(connection_, *x11Key, root_, modifiers | lock);
    }
    syncWithServer();
}

void X11GlobalHotkeyRegistrar::syncWithServer()
{
    // Once this returns the server has handled every earlier request, so another client that
    // grabs the combination next sees it free.
    const XcbReply<xcb_get_input_focus_reply_t> reply(
        xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    scheduleRead();
}

void X11GlobalHotkeyRegistrar::scheduleRead()
{
    if (readScheduled_) {
        return;
    }
    readScheduled_ = true;
    QMetaObject::invokeMethod(this, &X11GlobalHotkeyRegistrar::readEvents, Qt::QueuedConnection);
}

void X11GlobalHotkeyRegistrar::readEvents()
{
    readScheduled_ = false;
    while (connection_) {
        const XcbEvent event(xcb_poll_for_event(connection_));
        if (!event) {
            break;
        }
        const quint8 type = event->response_type & 0x7F;
        if (type == XCB_KEY_PRESS) {
            const auto* press = reinterpret_cast<const xcb_key_press_event_t*>(event.get());
            const quint8 detail = press->detail;
            const quint16 state = press->state;
            const bool repeat = heldKeys_.test(detail);
            heldKeys_.set(detail);
            if (repeat) {
                continue;
            }
            if (const auto key = X11HotkeyKeyMap::virtualKeyCode(detail)) {
                dispatchPress(*key, X11HotkeyKeyMap::modifierMask(state), press->time);
            }
            continue;
        }
        if (type == XCB_KEY_RELEASE) {
            heldKeys_.reset(reinterpret_cast<const xcb_key_release_event_t*>(event.get())->detail);
        }
        // Errors of ungrabs and mapping notifications are dropped.
    }
    if (connection_ && xcb_connection_has_error(connection_)) {
        // The server went away: registrations now fail with windowSystemUnavailable.
        dropConnection();
    }
}

} // namespace tavrinox
