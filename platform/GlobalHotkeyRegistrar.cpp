/*
 * Keeps the combinations this process holds and the handlers that hear their presses. A
 * registration passes the table check, then acquire, and only then is recorded. A press goes from
 * key code and mask to the held identifier, then down the handler chain. Nothing here locks, so
 * calls must stay on one thread.
 */
#include "platform/GlobalHotkeyRegistrar.h"

#include <algorithm>

namespace tavrinox {

GlobalHotkeyRegistrar::~GlobalHotkeyRegistrar() = default;

GlobalHotkeyRegistrar::HandlerRef GlobalHotkeyRegistrar::installPressHandler(HotkeyPressHandler handler)
{
    // The counter is shared with registrations and starts at 1, so 0 is never handed out at first
    // and a handler and a hot key get different numbers.
    const HandlerRef ref = nextRef_++;
    handlers_.emplace_back(ref, std::move(handler));
    return ref;
}

void GlobalHotkeyRegistrar::removePressHandler(HandlerRef ref)
{
    std::erase_if(handlers_, [ref](const auto& entry) { return entry.first == ref; });
}

const GlobalHotkeyRegistrar::Held* GlobalHotkeyRegistrar::findHeld(quint32 keyCode, quint32 modifierMask) const
{
    // Other bits are dropped, so 0x10100 is looked up as 0x100; registerHotkey cuts the masks it
    // stores the same way.
    modifierMask &= HotkeyModifierMask::all;
    for (const auto& [ref, held] : registrations_) {
        if (held.keyCode == keyCode && held.modifierMask == modifierMask) {
            return &held;
        }
    }
    return nullptr;
}

std::optional<HotkeyIdentifier> GlobalHotkeyRegistrar::heldIdentifier(quint32 keyCode, quint32 modifierMask) const
{
    const Held* held = findHeld(keyCode, modifierMask);
    return held ? std::optional(held->identifier) : std::nullopt;
}

GlobalHotkeyRegistrar::Registration GlobalHotkeyRegistrar::registerHotkey(quint32 keyCode, quint32 modifierMask,
                                                                          HotkeyIdentifier identifier)
{
    modifierMask &= HotkeyModifierMask::all;
    if (findHeld(keyCode, modifierMask)) {
        return {HotkeyStatusCode::hotkeyExists, std::nullopt};
    }
    // A refusal here leaves no entry behind and uses up no reference.
    const HotkeyStatus status = acquire(keyCode, modifierMask);
    if (status != HotkeyStatusCode::noError) {
        return {status, std::nullopt};
    }
    const HotkeyRef ref = nextRef_++;
    registrations_.emplace(ref, Held{keyCode, modifierMask, identifier});
    return {HotkeyStatusCode::noError, ref};
}

HotkeyStatus GlobalHotkeyRegistrar::unregisterHotkey(HotkeyRef ref)
{
    const auto it = registrations_.find(ref);
    if (it == registrations_.end()) {
        return HotkeyStatusCode::hotkeyInvalid;
    }
    // Copied because erase destroys the entry whose values release still needs.
    const Held held = it->second;
    registrations_.erase(it);
    release(held.keyCode, held.modifierMask);
    return HotkeyStatusCode::noError;
}

HotkeyStatus GlobalHotkeyRegistrar::readHotkeyIdentifier(const HotkeyPressEvent& event, HotkeyIdentifier& identifier)
{
    // On this path the caller's identifier keeps its old value.
    if (!event.hotkeyID) {
        return HotkeyStatusCode::parameterNotFound;
    }
    identifier = *event.hotkeyID;
    return HotkeyStatusCode::noError;
}

HotkeyStatus GlobalHotkeyRegistrar::dispatchPress(quint32 keyCode, quint32 modifierMask,
                                                  std::optional<std::uint32_t> pressTimeMs)
{
    // With no live registration for the combination, no handler runs.
    const Held* held = findHeld(keyCode, modifierMask);
    if (!held) {
        return HotkeyStatusCode::eventNotHandled;
    }
    return dispatchEvent(HotkeyPressEvent{held->identifier, pressTimeMs});
}

HotkeyStatus GlobalHotkeyRegistrar::dispatchEvent(const HotkeyPressEvent& event)
{
    // A handler may install or remove handlers while it runs: walk a snapshot, newest first,
    // skipping any that were removed meanwhile.
    const auto snapshot = handlers_;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
        const HandlerRef ref = it->first;
        // Checked against the live list before each call; a handler installed during the walk
        // first hears the next press.
        const bool stillInstalled = std::any_of(handlers_.cbegin(), handlers_.cend(),
                                                [ref](const auto& entry) { return entry.first == ref; });
        if (!stillInstalled) {
            continue;
        }
        // The snapshot owns a copy of the function, so a handler may remove itself while running.
        const HotkeyStatus status = it->second(event);
        // An error status ends the walk too, not just noError.
        if (status != HotkeyStatusCode::eventNotHandled) {
            return status;
        }
    }
    return HotkeyStatusCode::eventNotHandled;
}

} // namespace tavrinox
