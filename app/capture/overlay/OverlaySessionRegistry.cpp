#include "app/capture/overlay/OverlaySessionRegistry.h"

namespace tavrinox {

void OverlaySessionRegistry::registerSession(std::shared_ptr<OverlayCancellableSession> session)
{
    // A loop: a cancelled caller may register a session of its own meanwhile, and that one must
    // not be dropped without its caller being resumed.
    while (auto previous = std::exchange(activeSession_, nullptr)) {
        previous->cancel();
    }
    activeSession_ = std::move(session);
}

bool OverlaySessionRegistry::isActive(const QUuid& id) const
{
    return activeSession_ && activeSession_->id() == id;
}

std::shared_ptr<OverlayCancellableSession> OverlaySessionRegistry::takeSession(const QUuid& id)
{
    if (!isActive(id)) {
        return nullptr;
    }
    return std::exchange(activeSession_, nullptr);
}

bool OverlaySessionRegistry::cancelActiveSession()
{
    auto session = std::exchange(activeSession_, nullptr);
    return session && session->cancel();
}

} // namespace tavrinox
