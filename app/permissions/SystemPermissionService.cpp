#include "app/permissions/SystemPermissionService.h"

#include "app/foundation/concurrency/OffThread.h"

namespace tavrinox {

QCoro::Task<bool> SystemPermissionService::verifyCaptureAccess()
{
    std::shared_ptr<ScreenCaptureProvider> provider = provider_;
    auto work = [provider] {
        const QList<CaptureDisplay> displays = provider->shareableContent().displays;
        if (displays.isEmpty()) {
            return false;
        }
        // A pixel read too: a Wayland session's X server lists its displays, yet the layer
        // refuses to read them, since they show only the X11 programs' windows.
        const Rect frame = displays.constFirst().frame;
        (void)provider->captureImageInRect(Rect(frame.minX(), frame.minY(), 1, 1));
        return true;
    };
    QCoro::Task<bool> listing = runOffThread(std::move(work));  // named: see OffThread.h
    co_return co_await listing;
}

} // namespace tavrinox
