/*
 * Hands out pending notices first in, first out; the list changes before the signals go out, so a
 * connected slot reads the new count.
 */
#include "app/foundation/WindowNotices.h"

namespace tavrinox {

std::optional<WindowNotice> WindowNotices::take()
{
    if (pending_.isEmpty()) {
        return std::nullopt;
    }
    const WindowNotice notice = pending_.takeFirst();
    emit pendingCountChanged();
    return notice;
}

void WindowNotices::add(const WindowNotice& notice)
{
    pending_.append(notice);
    emit pendingCountChanged();
    emit added();
}

} // namespace tavrinox
