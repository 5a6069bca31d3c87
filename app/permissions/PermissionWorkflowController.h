#pragma once

// The application's hold on the screen-capture permission: the permission service, and the
// guide that opens the guidance on the screen-recording pane. Made once at start-up.

#include "app/permissions/PermissionFlow/PermissionFlowController.h"
#include "app/permissions/PermissionService.h"

#include <memory>

namespace tavrinox {

class ScreenRecordingPermissionGuiding {
public:
    virtual ~ScreenRecordingPermissionGuiding() = default;
    virtual void updateLocaleIdentifier(const std::optional<QString>& identifier) = 0;
    // `sourceFrame`: toolkit coordinates the guidance panel flies in from.
    virtual void openScreenRecordingGuidance(const std::optional<Rect>& sourceFrame) = 0;
    // Access has just been granted: a guidance still shown for it has nothing left to ask.
    virtual void endScreenRecordingGuidance() = 0;
};

class ScreenRecordingPermissionGuide final : public ScreenRecordingPermissionGuiding {
public:
    explicit ScreenRecordingPermissionGuide(std::unique_ptr<PermissionFlowController> controller)
        : controller_(std::move(controller))
    {
    }

    void updateLocaleIdentifier(const std::optional<QString>& identifier) override
    {
        controller_->setLocaleIdentifier(identifier);
    }
    void openScreenRecordingGuidance(const std::optional<Rect>& sourceFrame) override;
    void endScreenRecordingGuidance() override;

    PermissionFlowController& controller() { return *controller_; }

private:
    std::unique_ptr<PermissionFlowController> controller_;
};

class PermissionWorkflowController {
public:
    PermissionWorkflowController(PermissionService& permissionService,
                                 std::unique_ptr<ScreenRecordingPermissionGuiding> screenRecordingGuide)
        : permissionService_(&permissionService), screenRecordingGuide_(std::move(screenRecordingGuide))
    {
    }

    PermissionService& permissionService() const { return *permissionService_; }
    ScreenRecordingPermissionGuiding& screenRecordingGuide() const { return *screenRecordingGuide_; }

private:
    PermissionService* permissionService_;
    std::unique_ptr<ScreenRecordingPermissionGuiding> screenRecordingGuide_;
};

// This program's desktop entry where the desktop finds it (tavrinox.desktop in the
// applications folders); an empty URL when it is not installed.
QUrl ownDesktopEntryURL();

// The controller of the application's guide: its own desktop entry as the one program to grant.
std::unique_ptr<PermissionWorkflowController> makePermissionWorkflowController(PermissionService& permissionService,
                                                                               PermissionFlowEnvironment environment);

} // namespace tavrinox
