#pragma once

// The permission service of the running session: access as the session grants it, verified
// by asking the capture layer for its displays and a pixel of the first.

#include "app/permissions/PermissionService.h"
#include "platform/ScreenCaptureAccess.h"
#include "platform/ScreenCaptureProvider.h"

#include <memory>

namespace tavrinox {

class SystemPermissionService final : public PermissionService {
public:
    SystemPermissionService(std::shared_ptr<ScreenCaptureAccess> access, std::shared_ptr<ScreenCaptureProvider> provider)
        : access_(std::move(access)), provider_(std::move(provider))
    {
    }

    bool preflight() const override { return access_->preflight().granted; }
    // With the reason why not, for the diagnostics.
    ScreenCaptureAccessState accessState() const { return access_->preflight(); }
    bool requestAccess() override { return access_->request(); }
    // The display list and the pixel are read on the thread pool: the layer blocks on the server.
    // Throws the layer's error unchanged.
    QCoro::Task<bool> verifyCaptureAccess() override;

private:
    std::shared_ptr<ScreenCaptureAccess> access_;
    std::shared_ptr<ScreenCaptureProvider> provider_;
};

} // namespace tavrinox
