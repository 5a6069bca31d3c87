/*
 * Connects the screen-recording guidance to the flow controller that runs it, and builds the whole
 * chain. makePermissionWorkflowController nests the parts by ownership: the flow controller goes
 * into the guide, the guide into the workflow controller. The permission service is only
 * referenced, so it must outlive the result.
 */
#include "app/permissions/PermissionWorkflowController.h"

#include <QGuiApplication>
#include <QStandardPaths>

namespace tavrinox {

void ScreenRecordingPermissionGuide::openScreenRecordingGuidance(const std::optional<Rect>& sourceFrame)
{
    controller_->open(PermissionFlowPane::screenRecording, controller_->configuration().requiredAppURLs, sourceFrame);
}

void ScreenRecordingPermissionGuide::endScreenRecordingGuidance()
{
    // Both tests are needed: a grant of screen recording must not close guidance that shows
    // another pane or belongs to another flow controller.
    if (controller_->currentPane() == PermissionFlowPane::screenRecording
        && PermissionFlowController::activeController() == controller_.get()) {
        controller_->endGuidance(false);
    }
}

QUrl ownDesktopEntryURL()
{
    // Qt's desktop file name carries no ".desktop" suffix, so it is added below.
    const QString id = QGuiApplication::desktopFileName().isEmpty() ? QStringLiteral("tavrinox")
                                                                      : QGuiApplication::desktopFileName();
    const QString path = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, id + QStringLiteral(".desktop"));
    return path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path);
}

std::unique_ptr<PermissionWorkflowController> makePermissionWorkflowController(PermissionService& permissionService,
                                                                               PermissionFlowEnvironment environment)
{
    PermissionFlowConfiguration configuration;
    // Must be read before the environment is moved away below; an empty URL is not valid and
    // leaves requiredAppURLs at its default.
    if (environment.ownDesktopEntry.isValid()) {
        configuration.requiredAppURLs = {environment.ownDesktopEntry};
    }
    auto controller = std::make_unique<PermissionFlowController>(configuration, std::move(environment));
    auto guide = std::make_unique<ScreenRecordingPermissionGuide>(std::move(controller));
    return std::make_unique<PermissionWorkflowController>(permissionService, std::move(guide));
}

} // namespace tavrinox
