/*
 * Keeps two cached flags in step with the controller. Each change or refresh goes to the
 * controller first, and takeControllerFlags then reads back what it reports and signals the
 * differences.
 */
#include "app/foundation/models/LaunchAtLoginModel.h"

#include "app/foundation/LaunchAtLoginController.h"

namespace tavrinox {

LaunchAtLoginModel::LaunchAtLoginModel(std::unique_ptr<LaunchAtLoginController> controller, QObject* parent)
    : QObject(parent), controller_(std::move(controller))
{
    takeControllerFlags();
}

// Defined here because the header only declares LaunchAtLoginController, and unique_ptr needs the
// complete type to delete it.
LaunchAtLoginModel::~LaunchAtLoginModel() = default;

void LaunchAtLoginModel::setLaunchAtLogin(bool enabled)
{
    if (controller_) {
        controller_->setLaunchAtLogin(enabled);
        // The request is not assumed to have worked: if the controller still reports false after
        // true was asked for, the flag stays false without a signal.
        takeControllerFlags();
    }
}

void LaunchAtLoginModel::setLaunchAtLoginSilently(bool silently)
{
    if (controller_) {
        controller_->setLaunchAtLoginSilently(silently);
        takeControllerFlags();
    }
}

void LaunchAtLoginModel::refresh()
{
    if (controller_) {
        controller_->refreshLaunchAtLoginState();
        takeControllerFlags();
    }
}

void LaunchAtLoginModel::takeControllerFlags()
{
    const bool enabled = controller_ && controller_->launchAtLogin();
    const bool silently = controller_ && controller_->launchAtLoginSilently();
    if (launchAtLogin_ != enabled) {
        launchAtLogin_ = enabled;
        emit launchAtLoginChanged();
    }
    if (launchAtLoginSilently_ != silently) {
        launchAtLoginSilently_ = silently;
        emit launchAtLoginSilentlyChanged();
    }
}

} // namespace tavrinox
