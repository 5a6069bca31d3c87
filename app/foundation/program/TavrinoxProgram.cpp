#include "app/foundation/program/TavrinoxProgram.h"

#include "app/foundation/memory/IdleMemoryRelease.h"

#include <QApplication>
#include <QDBusConnection>

#include <cstdio>

#include "app/foundation/ProductInfo.h"
#include "app/foundation/program/AppDelegate.h"
#include "app/foundation/program/LaunchOptions.h"
#include "app/foundation/program/LaunchRequest.h"
#include "app/foundation/program/PermissionRoutes.h"
#include "app/foundation/program/SingleInstance.h"
#include "app/foundation/program/TerminationSignalNotifier.h"
#include "app/foundation/state/AppState.h"
#include "platform/TaskbarPresence.h"

namespace tavrinox {

TavrinoxProgram::TavrinoxProgram(int& argc, char** argv)
{
    useOneAllocatorArena();
    application_ = std::make_unique<QApplication>(argc, argv);
    QApplication::setApplicationName(ProductInfo::name());
    QApplication::setApplicationVersion(ProductInfo::version());
    QGuiApplication::setDesktopFileName(QStringLiteral("tavrinox"));
    // A tray program: closing its last window never ends it.
    QApplication::setQuitOnLastWindowClosed(false);

    options_ = std::make_unique<LaunchOptions>(LaunchOptions::fromArguments(QCoreApplication::arguments()));

    instance_ = std::make_unique<SingleInstance>(QDBusConnection::sessionBus());
    const SingleInstance::Result claim = instance_->claim(launchRequests(*options_));
    switch (claim.claim) {
    case SingleInstance::Claim::handedOver:
        handedOverExitCode_ = 0;
        break;
    case SingleInstance::Claim::handOverFailed:
        std::fprintf(stderr, "Tavrinox is already running in this session but did not answer: %s\n",
                     qPrintable(claim.detail));
        handedOverExitCode_ = 1;
        break;
    case SingleInstance::Claim::noSessionBus:
        std::fprintf(stderr, "Tavrinox: no session bus (%s); a second start will not find this one.\n",
                     qPrintable(claim.detail));
        break;
    case SingleInstance::Claim::primary:
        break;
    }
}

TavrinoxProgram::~TavrinoxProgram() = default;

int TavrinoxProgram::run(AppServices services, std::unique_ptr<TaskbarPresence> taskbar)
{
    // Outlives the delegate, and goes before the application object: the state owns windows (pinned panels,
    // the editor), and a widget deleted after the application's own teardown crashes the program on its way out.
    const auto state = std::make_unique<AppState>(std::move(services), AppStateOptions::current());
    routePermissionSettings(state->systemSettings());
    AppDelegate delegate(*state, *options_, *taskbar);
    QObject::connect(instance_.get(), &SingleInstance::requestsReceived, &delegate,
                     &AppDelegate::handleLaunchRequests);
    // Logout and shutdown end the program as the tray's Quit does.
    TerminationSignalNotifier termination;
    QObject::connect(&termination, &TerminationSignalNotifier::terminationRequested, &delegate,
                     [&delegate] { delegate.requestQuit(QStringLiteral("SIGTERM")); });
    delegate.applicationWillFinishLaunching();
    delegate.applicationDidFinishLaunching();
    return QApplication::exec();
}

} // namespace tavrinox
