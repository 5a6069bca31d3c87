#include "app/permissions/SystemPermissionService.h"

#include "app/foundation/concurrency/OffThread.h"

namespace tavrinox {

QCoro::Task<bool> SystemPermissionService::verifyCaptureAccess()
{
    std::shared_ptr<ScreenCaptureProvider> provider = provider_;
    auto work = [provider] { return !provider->shareableContent().displays.isEmpty(); };
    QCoro::Task<bool> listing = runOffThread(std::move(work));  // named: see OffThread.h
    co_return co_await listing;
}

} // namespace tavrinox
