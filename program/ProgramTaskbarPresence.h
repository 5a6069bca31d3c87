#pragma once

#include <memory>

#include "platform/TaskbarPresence.h"

namespace tavrinox {

// The desktop's taskbar presence for the program (the one place that picks its implementation).
std::unique_ptr<TaskbarPresence> makeProgramTaskbarPresence();

} // namespace tavrinox
