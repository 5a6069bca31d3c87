#include "app/foundation/program/TavrinoxProgram.h"
#include "program/ProgramAppServices.h"
#include "program/ProgramTaskbarPresence.h"

int main(int argc, char** argv)
{
    tavrinox::TavrinoxProgram program(argc, argv);
    if (const std::optional<int> exitCode = program.handedOverExitCode()) {
        return *exitCode;
    }
    // Built only in the session's one instance: a start that hands over opens no X connection.
    std::unique_ptr<tavrinox::TaskbarPresence> taskbar = tavrinox::makeProgramTaskbarPresence();
    tavrinox::AppServices services = tavrinox::makeProgramAppServices();
    return program.run(std::move(services), std::move(taskbar));
}
