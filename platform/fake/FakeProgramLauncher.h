#pragma once

#include "platform/ProgramLauncher.h"

#include <QList>
#include <QPair>

namespace tavrinox {

// Records every start; `starts` decides the answer.
class FakeProgramLauncher final : public ProgramLauncher {
public:
    bool starts = true;
    QList<QPair<QString, QStringList>> launches;

    bool startDetached(const QString& program, const QStringList& arguments) override
    {
        launches.append({program, arguments});
        return starts;
    }
};

} // namespace tavrinox
