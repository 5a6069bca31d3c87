#include "app/permissions/SystemPermissionService.h"

#include "app/foundation/concurrency/OffThread.h"

namespace tavrinox {

QCoro::Task<bool> SystemPermissionService::verifyCaptureAccess()
{
    // A Wayland session's X server lists its displays, yet shows only X11 windows on them.
    if (!preflight()) {
        co_return false;
    }
    std::shared_ptr<ScreenCaptureProvider> provider = provider_;
    auto work = [provider] { return !provider->shareableContent().displays.isEmpty(); };
    QCoro::Task<bool> listing = runOffThread(std::move(work));  // named: see OffThread.h
    co_return co_await listing;
}

} // namespace tavrinox
