#pragma once

// A change signal handed to a view that does not know its sender's type: called with a receiver
// and a reaction, it connects the two as QObject::connect does, for as long as the receiver
// lives. The wiring that knows the sender makes it with noticeOf.

#include <QObject>

#include <functional>
#include <utility>

namespace tavrinox {

template <typename... Args>
using Notice = std::function<void(const QObject* receiver, std::function<void(Args...)> reaction)>;
using ChangeNotice = Notice<>;

// One or more change signals of `sender`; the sender must outlive every receiver.
template <typename... Args, typename Sender, typename... Signals>
Notice<Args...> noticeOf(const Sender* sender, Signals... changes)
{
    return [sender, changes...](const QObject* receiver, std::function<void(Args...)> reaction) {
        (QObject::connect(sender, changes, receiver, reaction), ...);
    };
}

// Joins `reaction` to `notice`; an empty notice (a view built without that source) joins nothing.
template <typename... Args, typename Reaction>
void listen(const Notice<Args...>& notice, const QObject* receiver, Reaction&& reaction)
{
    if (notice) {
        notice(receiver, std::function<void(Args...)>(std::forward<Reaction>(reaction)));
    }
}

} // namespace tavrinox
