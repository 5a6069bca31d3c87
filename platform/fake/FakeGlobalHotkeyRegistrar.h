#pragma once

#include <QList>
#include <QSet>

#include <deque>
#include <utility>

#include "platform/GlobalHotkeyRegistrar.h"

namespace tavrinox {

// An in-memory window system for hot keys. Combinations can be marked as held by another
// program, the window system can be switched off, and presses are delivered synchronously,
// the way a real key event reaches the registrar.
class FakeGlobalHotkeyRegistrar final : public GlobalHotkeyRegistrar {
public:
    using Combination = std::pair<quint32, quint32>;  // key code, modifier mask

    void setAvailable(bool available) { available_ = available; }
    void holdByOtherProgram(quint32 keyCode, quint32 modifierMask) { others_.insert({keyCode, modifierMask}); }
    // The next acquisitions fail with these statuses, in order.
    void failNextAcquisitions(QList<HotkeyStatus> statuses) { forced_.assign(statuses.cbegin(), statuses.cend()); }

    // A key press of the combination, as the window system reports it.
    HotkeyStatus press(quint32 keyCode, quint32 modifierMask, std::optional<std::uint32_t> pressTimeMs = std::nullopt)
    {
        return dispatchPress(keyCode, modifierMask, pressTimeMs);
    }
    // A press event as it is, e.g. one whose identifier cannot be read.
    HotkeyStatus deliver(const HotkeyPressEvent& event) { return dispatchEvent(event); }

    bool isAvailable() const override { return available_; }
    // What this program holds at the window system.
    const QSet<Combination>& acquired() const { return acquired_; }
    int acquireCount() const { return acquireCount_; }
    int releaseCount() const { return releaseCount_; }

protected:
    HotkeyStatus acquire(quint32 keyCode, quint32 modifierMask) override
    {
        ++acquireCount_;
        if (!forced_.empty()) {
            const HotkeyStatus status = forced_.front();
            forced_.pop_front();
            return status;
        }
        if (!available_) {
            return HotkeyStatusCode::windowSystemUnavailable;
        }
        if (others_.contains({keyCode, modifierMask})) {
            return HotkeyStatusCode::hotkeyExists;
        }
        acquired_.insert({keyCode, modifierMask});
        return HotkeyStatusCode::noError;
    }

    void release(quint32 keyCode, quint32 modifierMask) override
    {
        ++releaseCount_;
        acquired_.remove({keyCode, modifierMask});
    }

private:
    bool available_ = true;
    QSet<Combination> others_;
    QSet<Combination> acquired_;
    std::deque<HotkeyStatus> forced_;
    int acquireCount_ = 0;
    int releaseCount_ = 0;
};

} // namespace tavrinox
