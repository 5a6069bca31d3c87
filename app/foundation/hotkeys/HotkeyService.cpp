/*
 * Registers shortcuts with the shared registrar and runs an action's handler when its key is
 * pressed. The constructor installs one press handler; each registration then gets a number that
 * links the hot key to its action, shortcut and handler. A press is matched by signature and
 * number inside the callback, queued to the service's thread, looked up again there and passed to
 * fireAction, which drops quick repeats. unregisterAll empties every map and removes the press
 * handler, which only the constructor installs, so a new pass needs a new service.
 */
#include "app/foundation/hotkeys/HotkeyService.h"

#include <QMetaObject>

#include <chrono>

#include "app/foundation/hotkeys/HotkeySignature.h"
#include "app/foundation/hotkeys/HotkeyError.h"

namespace tavrinox {

double HotkeyService::monotonicSeconds()
{
    using namespace std::chrono;
    // The steady clock ignores changes to the system time. Its starting point is arbitrary, so
    // only differences between readings mean anything.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

HotkeyService::HotkeyService(GlobalHotkeyRegistrar& registrar, Clock clock, QObject* parent)
    : QObject(parent),
      registrar_(registrar),
      clock_(clock ? std::move(clock) : Clock(&HotkeyService::monotonicSeconds)),
      signature_(hotkeySignature(QStringLiteral("SHOT")))
{
    // The callback captures this, so it has to be removed before the service is gone; the
    // destructor sees to that.
    eventHandlerRef_ = registrar_.installPressHandler(
        [this](const HotkeyPressEvent& event) { return handleHotKeyEvent(event); });
}

HotkeyService::~HotkeyService()
{
    if (eventHandlerRef_ || !hotkeyRefs_.isEmpty()) {
        unregisterAll();
    }
}

quint32 HotkeyService::carbonModifiers(ShortcutModifiers modifiers)
{
    quint32 mask = 0;
    if (modifiers.contains(ShortcutModifiers::command)) {
        mask += HotkeyModifierMask::command;
    }
    if (modifiers.contains(ShortcutModifiers::option)) {
        mask += HotkeyModifierMask::option;
    }
    if (modifiers.contains(ShortcutModifiers::shift)) {
        mask += HotkeyModifierMask::shift;
    }
    if (modifiers.contains(ShortcutModifiers::control)) {
        mask += HotkeyModifierMask::control;
    }
    return mask;
}

void HotkeyService::registerHotkey(const QString& actionID, const Shortcut& shortcut, Handler handler)
{
    // Register an action ID once per pass: hotkeyRefs_ holds one ref for each action, and
    // unregisterAll releases just the refs it finds there.
    const auto registration = registrar_.registerHotkey(shortcut.keyCode, carbonModifiers(shortcut.modifiers),
                                                        HotkeyIdentifier{signature_, nextID_});
    if (registration.status != HotkeyStatusCode::noError || !registration.ref) {
        throw HotkeyError::registrationFailed(registration.status);
    }
    handlers_.insert(nextID_, std::move(handler));
    actionIDsByHotkeyID_.insert(nextID_, actionID);
    hotkeyIDsByActionID_.insert(actionID, nextID_);
    shortcutsByHotkeyID_.insert(nextID_, shortcut);
    hotkeyRefs_.insert(actionID, *registration.ref);
    // Advanced only after success, so a refused registration leaves its number for the next
    // attempt.
    ++nextID_;
}

void HotkeyService::unregisterAll()
{
    for (const auto ref : std::as_const(hotkeyRefs_)) {
        registrar_.unregisterHotkey(ref);
    }
    hotkeyRefs_.clear();
    handlers_.clear();
    actionIDsByHotkeyID_.clear();
    hotkeyIDsByActionID_.clear();
    shortcutsByHotkeyID_.clear();
    lastInvocationByActionID_.clear();
    if (eventHandlerRef_) {
        registrar_.removePressHandler(*eventHandlerRef_);
        // Clearing the ref makes a second call harmless and lets the destructor skip the work.
        eventHandlerRef_.reset();
    }
}

bool HotkeyService::isRegistered(const QString& actionID, const Shortcut& shortcut) const
{
    const auto id = hotkeyIDsByActionID_.constFind(actionID);
    if (id == hotkeyIDsByActionID_.constEnd()) {
        return false;
    }
    const auto registered = shortcutsByHotkeyID_.constFind(*id);
    return registered != shortcutsByHotkeyID_.constEnd() && *registered == shortcut;
}

HotkeyStatus HotkeyService::handleHotKeyEvent(const HotkeyPressEvent& event)
{
    HotkeyIdentifier identifier;
    const HotkeyStatus status = GlobalHotkeyRegistrar::readHotkeyIdentifier(event, identifier);
    if (status != HotkeyStatusCode::noError) {
        return status;
    }
    // Answering for another owner's key would swallow it before that owner's handler sees it.
    if (identifier.signature != signature_ || !actionIDsByHotkeyID_.contains(identifier.id)) {
        return HotkeyStatusCode::eventNotHandled;
    }
    // The action never runs inside the event callback; it runs in a later turn of the main thread.
    const std::optional<std::uint32_t> pressTimeMs = event.pressTimeMs;
    // The identifier and time are captured by value because the event belongs to the callback.
    // With this as context, Qt drops the queued call if the service is destroyed first.
    QMetaObject::invokeMethod(
        this, [this, identifier, pressTimeMs] { handlePressedHotKey(identifier, pressTimeMs); }, Qt::QueuedConnection);
    return HotkeyStatusCode::noError;
}

void HotkeyService::handlePressedHotKey(HotkeyIdentifier identifier, std::optional<std::uint32_t> pressTimeMs)
{
    if (identifier.signature != signature_) {
        return;
    }
    const auto action = actionIDsByHotkeyID_.constFind(identifier.id);
    // unregisterAll may have run while the press was queued; its number is then unknown and the
    // press is dropped.
    if (action == actionIDsByHotkeyID_.constEnd()) {
        return;
    }
    fireAction(*action, pressTimeMs);
}

void HotkeyService::fireAction(const QString& actionID, std::optional<std::uint32_t> pressTimeMs)
{
    const double now = clock_();
    const auto last = lastInvocationByActionID_.constFind(actionID);
    // Example of the wrap: a press at 4294967200 ms followed by one at 100 ms gives 196 ms, or
    // 0.196 s, and is dropped as a repeat. If either press lacks a time, the service's own clock
    // is used for both.
    if (last != lastInvocationByActionID_.constEnd()) {
        // Server milliseconds wrap after 49 days: their difference is taken modulo 2^32.
        const double elapsed = pressTimeMs && last->pressTimeMs
                                   ? std::uint32_t(*pressTimeMs - *last->pressTimeMs) / 1000.0
                                   : now - last->seconds;
        if (elapsed < duplicateSuppressionInterval) {
            return;
        }
    }
    const auto id = hotkeyIDsByActionID_.constFind(actionID);
    if (id == hotkeyIDsByActionID_.constEnd()) {
        return;
    }
    // Only accepted presses are recorded, so dropped ones do not extend the wait: of presses at 0,
    // 0.2 and 0.4 s, the first and the third run.
    lastInvocationByActionID_.insert(actionID, Invocation{now, pressTimeMs});
    const auto handler = handlers_.constFind(*id);
    if (handler != handlers_.constEnd() && *handler) {
        const Handler run = *handler;  // the handler may unregister this service
        // Must stay the last step: the handler may clear the maps, and actionID can be a reference
        // into one of them.
        run();
    }
}

} // namespace tavrinox
