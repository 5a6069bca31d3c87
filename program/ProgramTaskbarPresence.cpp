/*
 * Gives the program its TaskbarPresence as a new X11TaskbarPresence at each call.
 */
#include "program/ProgramTaskbarPresence.h"

#include "platform/linux/X11TaskbarPresence.h"

namespace tavrinox {

std::unique_ptr<TaskbarPresence> makeProgramTaskbarPresence() { return std::make_unique<X11TaskbarPresence>(); }

} // namespace tavrinox
