#pragma once

// Starts another program with a fixed argument list, detached from ours; never through a shell.

#include <QString>
#include <QStringList>

namespace tavrinox {

class ProgramLauncher {
public:
    virtual ~ProgramLauncher() = default;
    // Whether the program could be started; returns at once.
    virtual bool startDetached(const QString& program, const QStringList& arguments) = 0;
};

} // namespace tavrinox
