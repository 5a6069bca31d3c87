#pragma once

// System-wide hot keys: the application installs press handlers and registers key
// combinations, each exclusively, under a four-character signature and a number. Key codes are
// the virtual key codes stored in shortcuts (physical key positions); modifier masks use the
// bits below. Statuses keep the meaning of the desktop hot-key service the stored shortcuts
// come from: 0 is success and -9878 means another registration holds the combination.

#include <QtGlobal>

#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace tavrinox {

using HotkeyStatus = qint32;

namespace HotkeyStatusCode {
inline constexpr HotkeyStatus noError = 0;
inline constexpr HotkeyStatus parameterNotFound = -9870;  // a press without a readable identifier
inline constexpr HotkeyStatus eventNotHandled = -9874;    // a handler passes the press on
inline constexpr HotkeyStatus hotkeyExists = -9878;       // the combination is held by another registration
inline constexpr HotkeyStatus hotkeyInvalid = -9879;      // no such key here, or an unknown reference
// No window system to register with (for example a Wayland session without X11 access).
inline constexpr HotkeyStatus windowSystemUnavailable = -9890;
} // namespace HotkeyStatusCode

namespace HotkeyModifierMask {
inline constexpr quint32 command = 0x100;
inline constexpr quint32 shift = 0x200;
inline constexpr quint32 option = 0x800;
inline constexpr quint32 control = 0x1000;
inline constexpr quint32 all = command | shift | option | control;
} // namespace HotkeyModifierMask

struct HotkeyIdentifier {
    quint32 signature = 0;
    quint32 id = 0;

    friend bool operator==(const HotkeyIdentifier&, const HotkeyIdentifier&) = default;
};

// One press as the registrar delivers it. Read its identifier with readHotkeyIdentifier.
struct HotkeyPressEvent {
    std::optional<HotkeyIdentifier> hotkeyID;
    // When the window system saw the press (the X server's milliseconds), where it says.
    std::optional<std::uint32_t> pressTimeMs;
};

// Returns noError when it took the press, eventNotHandled to pass it to the next handler.
using HotkeyPressHandler = std::function<HotkeyStatus(const HotkeyPressEvent& event)>;

class GlobalHotkeyRegistrar {
public:
    using HandlerRef = quint64;
    using HotkeyRef = quint64;

    struct Registration {
        HotkeyStatus status = HotkeyStatusCode::noError;
        std::optional<HotkeyRef> ref;  // set exactly when status is noError
    };

    virtual ~GlobalHotkeyRegistrar();
    GlobalHotkeyRegistrar(const GlobalHotkeyRegistrar&) = delete;
    GlobalHotkeyRegistrar& operator=(const GlobalHotkeyRegistrar&) = delete;

    // Handlers are asked newest first; a press goes on down the chain while they answer
    // eventNotHandled. Handlers run on the thread that owns the registrar (the GUI thread).
    HandlerRef installPressHandler(HotkeyPressHandler handler);
    void removePressHandler(HandlerRef ref);

    // Registers the combination exclusively. A combination that any live registration of this
    // process holds fails with hotkeyExists without asking the window system, so a trial
    // registration can never take over (and later release) a combination that is in use.
    Registration registerHotkey(quint32 keyCode, quint32 modifierMask, HotkeyIdentifier identifier);
    HotkeyStatus unregisterHotkey(HotkeyRef ref);

    static HotkeyStatus readHotkeyIdentifier(const HotkeyPressEvent& event, HotkeyIdentifier& identifier);

    // Whether registrations can succeed at all.
    virtual bool isAvailable() const = 0;
    int registrationCount() const { return int(registrations_.size()); }
    // The identifier a live registration holds the combination under, if any.
    std::optional<HotkeyIdentifier> heldIdentifier(quint32 keyCode, quint32 modifierMask) const;
    int pressHandlerCount() const { return int(handlers_.size()); }

protected:
    GlobalHotkeyRegistrar() = default;

    // Takes the combination from the window system (noError) or reports why not.
    virtual HotkeyStatus acquire(quint32 keyCode, quint32 modifierMask) = 0;
    virtual void release(quint32 keyCode, quint32 modifierMask) = 0;

    // For the implementation's event source: a press of a combination this registrar may hold.
    // Returns the status of the handler that took it, or eventNotHandled.
    HotkeyStatus dispatchPress(quint32 keyCode, quint32 modifierMask,
                               std::optional<std::uint32_t> pressTimeMs = std::nullopt);
    HotkeyStatus dispatchEvent(const HotkeyPressEvent& event);

private:
    struct Held {
        quint32 keyCode;
        quint32 modifierMask;
        HotkeyIdentifier identifier;
    };

    const Held* findHeld(quint32 keyCode, quint32 modifierMask) const;

    std::vector<std::pair<HandlerRef, HotkeyPressHandler>> handlers_;  // oldest first
    std::map<HotkeyRef, Held> registrations_;
    quint64 nextRef_ = 1;
};

} // namespace tavrinox
