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
#include "program/ProgramTaskbarPresence.h"
#include "app/foundation/program/SingleInstance.h"
#include "app/foundation/program/TerminationSignalNotifier.h"
#include "app/foundation/state/AppState.h"

namespace tavrinox {

int runTavrinoxProgram(int argc, char** argv)
{
    useOneAllocatorArena();
    QApplication application(argc, argv);
    QApplication::setApplicationName(ProductInfo::name());
    QApplication::setApplicationVersion(ProductInfo::version());
    QGuiApplication::setDesktopFileName(QStringLiteral("tavrinox"));
    // A tray program: closing its last window never ends it.
    QApplication::setQuitOnLastWindowClosed(false);

    const LaunchOptions options = LaunchOptions::fromArguments(QCoreApplication::arguments());

    SingleInstance instance(QDBusConnection::sessionBus());
    const SingleInstance::Result claim = instance.claim(launchRequests(options));
    switch (claim.claim) {
    case SingleInstance::Claim::handedOver:
        return 0;
    case SingleInstance::Claim::handOverFailed:
        std::fprintf(stderr, "Tavrinox is already running in this session but did not answer: %s\n",
                     qPrintable(claim.detail));
        return 1;
    case SingleInstance::Claim::noSessionBus:
        std::fprintf(stderr, "Tavrinox: no session bus (%s); a second start will not find this one.\n",
                     qPrintable(claim.detail));
        break;
    case SingleInstance::Claim::primary:
        break;
    }

    const std::unique_ptr<TaskbarPresence> taskbar = makeProgramTaskbarPresence();
    AppState& state = AppState::shared();
    routePermissionSettings(state);
    AppDelegate delegate(state, options, *taskbar);
    QObject::connect(&instance, &SingleInstance::requestsReceived, &delegate, &AppDelegate::handleLaunchRequests);
    // Logout and shutdown end the program as the tray's Quit does.
    TerminationSignalNotifier termination;
    QObject::connect(&termination, &TerminationSignalNotifier::terminationRequested, &delegate,
                     [&delegate] { delegate.requestQuit(QStringLiteral("SIGTERM")); });
    delegate.applicationWillFinishLaunching();
    delegate.applicationDidFinishLaunching();
    return QApplication::exec();
}

} // namespace tavrinox
