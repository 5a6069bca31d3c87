/*
 * Keeps one process-wide privacy probe behind a mutex and turns probe answers into authorization
 * states. A provider asks its own probe if it has one, otherwise the process's.
 */
#include "app/permissions/PermissionFlow/PermissionStatusProviders.h"

#include <mutex>

namespace tavrinox {

namespace {
std::mutex& probeLock()
{
    static std::mutex lock;
    return lock;
}
std::shared_ptr<const PrivacyAccessProbe>& processProbe()
{
    static std::shared_ptr<const PrivacyAccessProbe> probe;
    return probe;
}
} // namespace

void setPrivacyAccessProbe(std::shared_ptr<const PrivacyAccessProbe> probe)
{
    const std::lock_guard guard(probeLock());
    processProbe() = std::move(probe);
}

// The copy keeps the probe alive for the caller after the lock is released, even if another thread
// installs a new one meanwhile.
std::shared_ptr<const PrivacyAccessProbe> privacyAccessProbe()
{
    const std::lock_guard guard(probeLock());
    return processProbe();
}

PermissionAuthorizationState permissionAuthorizationState(PrivacyAccessAnswer answer)
{
    switch (answer) {
    case PrivacyAccessAnswer::granted: return PermissionAuthorizationState::granted;
    case PrivacyAccessAnswer::notGranted: return PermissionAuthorizationState::notGranted;
    case PrivacyAccessAnswer::unknown: break;
    }
    return PermissionAuthorizationState::unknown;
}

PermissionAuthorizationState ProbedPermissionStatusProvider::authorizationState() const
{
    // The process's probe is fetched at each read, so providers made before it was installed still
    // see it.
    const std::shared_ptr<const PrivacyAccessProbe> probe = probe_ ? probe_ : privacyAccessProbe();
    return probe ? permissionAuthorizationState(probe->answer(resource_)) : PermissionAuthorizationState::unknown;
}

void ProbedPermissionStatusProvider::requestAccess(const PermissionRequestCompletion& completion) const
{
    if (completion) {
        // The call is virtual, so a subclass that narrows the state, as full disk access does,
        // reports its own result here.
        completion(authorizationState());
    }
}

void CalendarPermissionStatusProvider::requestEventKitAccess(CalendarEntityType entityType,
                                                             const PermissionRequestCompletion& completion)
{
    CalendarPermissionStatusProvider(entityType).requestAccess(completion);
}

} // namespace tavrinox
