/*
 * Gathers who the running program is and joins that with the capture permission into a
 * PermissionSnapshot.
 */
#include "app/permissions/PermissionService.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QSysInfo>

namespace tavrinox {

ApplicationIdentity ApplicationIdentity::current()
{
    ApplicationIdentity identity;
    // The desktop id is read only from a GUI application; without an application object, or with a
    // plain QCoreApplication, the cast yields null and the id becomes "-".
    const QString desktopId = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                  ? QGuiApplication::desktopFileName()
                                  : QString();
    identity.identifier = desktopId.isEmpty() ? QStringLiteral("-") : desktopId;
    const QString executable = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
    identity.executablePath = executable.isEmpty() ? QStringLiteral("-") : executable;
    // Unlike the other fields, this falls back to the working directory, not to "-".
    identity.installPath = executable.isEmpty() ? QDir::currentPath() : QCoreApplication::applicationDirPath();
    identity.operatingSystemVersion =
        QStringLiteral("%1 (kernel %2)").arg(QSysInfo::prettyProductName(), QSysInfo::kernelVersion());
    return identity;
}

PermissionSnapshot PermissionService::snapshot(bool captureAccessVerified) const
{
    const ApplicationIdentity who = identity();
    // The values are matched by position, and four are strings, so a swapped pair would still
    // compile. A true captureAccessVerified skips preflight altogether.
    return PermissionSnapshot{
        captureAccessVerified || preflight(),
        who.identifier,
        who.installPath,
        who.executablePath,
        who.operatingSystemVersion,
    };
}

} // namespace tavrinox
