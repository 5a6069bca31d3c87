#include "app/permissions/SystemPermissionService.h"

#include "app/capture/OffThread.h"

namespace tavrinox {

QCoro::Task<bool> SystemPermissionService::verifyCaptureAccess()
{
    std::shared_ptr<ScreenCaptureProvider> provider = provider_;
    auto work = [provider] { return !provider->shareableContent().displays.isEmpty(); };
    co_return co_await runOffThread(std::move(work));
}

} // namespace tavrinox
