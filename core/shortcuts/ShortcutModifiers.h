#pragma once

#include <QJsonValue>
#include <QStringList>
#include <QtGlobal>

#include <initializer_list>

#include "core/json/JsonDecoding.h"

namespace tavrinox {

// The modifier keys of a shortcut as an option set over a 64-bit raw value. Unknown bits are
// kept as they are, so a set read from storage is written back unchanged.
class ShortcutModifiers {
public:
    constexpr ShortcutModifiers() = default;
    constexpr explicit ShortcutModifiers(qint64 rawValue) : rawValue_(rawValue) {}
    constexpr ShortcutModifiers(std::initializer_list<ShortcutModifiers> members)
    {
        for (ShortcutModifiers m : members) {
            rawValue_ |= m.rawValue_;
        }
    }

    static const ShortcutModifiers control;  // 1
    static const ShortcutModifiers option;   // 2
    static const ShortcutModifiers shift;    // 4
    static const ShortcutModifiers command;  // 8

    constexpr qint64 rawValue() const { return rawValue_; }
    constexpr bool isEmpty() const { return rawValue_ == 0; }
    // True when every bit of the given set is present.
    constexpr bool contains(ShortcutModifiers members) const
    {
        return (rawValue_ & members.rawValue_) == members.rawValue_;
    }

    constexpr ShortcutModifiers unite(ShortcutModifiers other) const
    {
        return ShortcutModifiers(rawValue_ | other.rawValue_);
    }
    constexpr ShortcutModifiers intersect(ShortcutModifiers other) const
    {
        return ShortcutModifiers(rawValue_ & other.rawValue_);
    }
    constexpr ShortcutModifiers subtract(ShortcutModifiers other) const
    {
        return ShortcutModifiers(rawValue_ & ~other.rawValue_);
    }
    constexpr void insert(ShortcutModifiers members) { rawValue_ |= members.rawValue_; }
    constexpr void remove(ShortcutModifiers members) { rawValue_ &= ~members.rawValue_; }

    friend constexpr ShortcutModifiers operator|(ShortcutModifiers a, ShortcutModifiers b) { return a.unite(b); }
    friend constexpr ShortcutModifiers operator&(ShortcutModifiers a, ShortcutModifiers b) { return a.intersect(b); }
    friend constexpr bool operator==(ShortcutModifiers, ShortcutModifiers) = default;

    // The names printed on PC keyboards, "Ctrl", "Alt", "Shift", "Super", for the members
    // present, always in that order and the same in every language.
    QStringList displayNames() const;

    // A bare JSON integer: the raw value.
    QJsonValue toJson() const { return QJsonValue(rawValue_); }
    static ShortcutModifiers fromJson(const JsonValueReader& value);

private:
    qint64 rawValue_ = 0;
};

inline constexpr ShortcutModifiers ShortcutModifiers::control(qint64(1));
inline constexpr ShortcutModifiers ShortcutModifiers::option(qint64(2));
inline constexpr ShortcutModifiers ShortcutModifiers::shift(qint64(4));
inline constexpr ShortcutModifiers ShortcutModifiers::command(qint64(8));

inline size_t qHash(ShortcutModifiers m, size_t seed = 0) { return ::qHash(m.rawValue(), seed); }

} // namespace tavrinox
