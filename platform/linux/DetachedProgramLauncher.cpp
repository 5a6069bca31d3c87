#include "platform/linux/DetachedProgramLauncher.h"

#include <QProcess>
#include <QStandardPaths>

namespace tavrinox {

bool DetachedProgramLauncher::startDetached(const QString& program, const QStringList& arguments)
{
    // Only a bare program name is accepted, resolved on PATH: nothing here chooses a path.
    if (program.isEmpty() || program.contains(QLatin1Char('/'))) {
        return false;
    }
    const QString executable = QStandardPaths::findExecutable(program);
    if (executable.isEmpty()) {
        return false;
    }
    return QProcess::startDetached(executable, arguments);
}

} // namespace tavrinox
