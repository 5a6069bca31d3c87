#pragma once

// Starts a program found on PATH as a detached process, with its arguments passed as they are.

#include "platform/ProgramLauncher.h"

namespace tavrinox {

class DetachedProgramLauncher final : public ProgramLauncher {
public:
    bool startDetached(const QString& program, const QStringList& arguments) override;
};

} // namespace tavrinox
