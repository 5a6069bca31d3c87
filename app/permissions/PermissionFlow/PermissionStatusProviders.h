#pragma once

// Status providers: each tells, without prompting, whether one privacy permission is granted.
// On Linux they read the session's privacy access probe (platform/PrivacyAccessProbe.h); a
// provider made without a probe reads the process's probe, installed at start-up.

#include "app/permissions/PermissionFlow/PermissionAuthorizationState.h"
#include "platform/PrivacyAccessProbe.h"

#include <functional>
#include <memory>

namespace tavrinox {

class PermissionStatusProviding {
public:
    virtual ~PermissionStatusProviding() = default;
    virtual PermissionStatusCapability capability() const = 0;
    // Synchronous; never prompts; any thread.
    virtual PermissionAuthorizationState authorizationState() const = 0;
};

using PermissionRequestCompletion = std::function<void(PermissionAuthorizationState)>;

// The process's probe; none answers unknown for everything.
void setPrivacyAccessProbe(std::shared_ptr<const PrivacyAccessProbe> probe);
std::shared_ptr<const PrivacyAccessProbe> privacyAccessProbe();

PermissionAuthorizationState permissionAuthorizationState(PrivacyAccessAnswer answer);

// A provider over one resource of a probe.
class ProbedPermissionStatusProvider : public PermissionStatusProviding {
public:
    PermissionStatusCapability capability() const override { return PermissionStatusCapability::preflightSupported; }
    PermissionAuthorizationState authorizationState() const override;
    // No prompt exists on this desktop: completes at once, on the caller's thread, with the
    // state read afresh.
    void requestAccess(const PermissionRequestCompletion& completion) const;

protected:
    ProbedPermissionStatusProvider(PrivacyResource resource, std::shared_ptr<const PrivacyAccessProbe> probe)
        : resource_(resource), probe_(std::move(probe))
    {
    }

private:
    PrivacyResource resource_;
    std::shared_ptr<const PrivacyAccessProbe> probe_;
};

// Reading and following other programs' windows: the X display is reachable.
class AccessibilityPermissionStatusProvider final : public ProbedPermissionStatusProvider {
public:
    explicit AccessibilityPermissionStatusProvider(std::shared_ptr<const PrivacyAccessProbe> probe = {})
        : ProbedPermissionStatusProvider(PrivacyResource::windowList, std::move(probe))
    {
    }
};

enum class CalendarEntityType { event, reminder };

class CalendarPermissionStatusProvider final : public ProbedPermissionStatusProvider {
public:
    explicit CalendarPermissionStatusProvider(CalendarEntityType entityType,
                                              std::shared_ptr<const PrivacyAccessProbe> probe = {})
        : ProbedPermissionStatusProvider(entityType == CalendarEntityType::event ? PrivacyResource::calendars
                                                                                 : PrivacyResource::reminders,
                                         std::move(probe)),
          entityType_(entityType)
    {
    }
    CalendarEntityType entityType() const { return entityType_; }
    // True exactly when the store is reachable (full access).
    bool hasFullAccess() const { return authorizationState() == PermissionAuthorizationState::granted; }
    // The shared request of the permission button; completes exactly once.
    static void requestEventKitAccess(CalendarEntityType entityType, const PermissionRequestCompletion& completion);

private:
    CalendarEntityType entityType_;
};

class RemindersPermissionStatusProvider final : public PermissionStatusProviding {
public:
    explicit RemindersPermissionStatusProvider(std::shared_ptr<const PrivacyAccessProbe> probe = {})
        : provider_(CalendarEntityType::reminder, std::move(probe))
    {
    }
    PermissionStatusCapability capability() const override { return provider_.capability(); }
    PermissionAuthorizationState authorizationState() const override { return provider_.authorizationState(); }
    bool hasFullAccess() const { return provider_.hasFullAccess(); }
    void requestAccess(const PermissionRequestCompletion& completion) const { provider_.requestAccess(completion); }
    const CalendarPermissionStatusProvider& provider() const { return provider_; }

private:
    CalendarPermissionStatusProvider provider_;
};

class MicrophonePermissionStatusProvider final : public ProbedPermissionStatusProvider {
public:
    explicit MicrophonePermissionStatusProvider(std::shared_ptr<const PrivacyAccessProbe> probe = {})
        : ProbedPermissionStatusProvider(PrivacyResource::microphone, std::move(probe))
    {
    }
};

// Not in the registry's first table: the camera pane reads "Open" until its button is pressed.
class CameraPermissionStatusProvider final : public ProbedPermissionStatusProvider {
public:
    explicit CameraPermissionStatusProvider(std::shared_ptr<const PrivacyAccessProbe> probe = {})
        : ProbedPermissionStatusProvider(PrivacyResource::camera, std::move(probe))
    {
    }
};

// Never unknown: files outside the user's own are readable or not.
class FullDiskAccessPermissionStatusProvider final : public ProbedPermissionStatusProvider {
public:
    explicit FullDiskAccessPermissionStatusProvider(std::shared_ptr<const PrivacyAccessProbe> probe = {})
        : ProbedPermissionStatusProvider(PrivacyResource::allFiles, std::move(probe))
    {
    }
    PermissionAuthorizationState authorizationState() const override
    {
        return ProbedPermissionStatusProvider::authorizationState() == PermissionAuthorizationState::granted
                   ? PermissionAuthorizationState::granted
                   : PermissionAuthorizationState::notGranted;
    }
};

class ScreenRecordingPermissionStatusProvider final : public ProbedPermissionStatusProvider {
public:
    explicit ScreenRecordingPermissionStatusProvider(std::shared_ptr<const PrivacyAccessProbe> probe = {})
        : ProbedPermissionStatusProvider(PrivacyResource::screen, std::move(probe))
    {
    }
};

class UnsupportedPermissionStatusProvider final : public PermissionStatusProviding {
public:
    PermissionStatusCapability capability() const override { return PermissionStatusCapability::unsupported; }
    PermissionAuthorizationState authorizationState() const override { return PermissionAuthorizationState::unknown; }
};

} // namespace tavrinox
