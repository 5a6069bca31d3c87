#pragma once

namespace tavrinox {

// The whole program: one instance per user session, resident in the tray with no window until
// one is asked for. Returns the process's exit code.
int runTavrinoxProgram(int argc, char** argv);

} // namespace tavrinox
