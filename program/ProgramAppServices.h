#pragma once

#include <QString>

#include <optional>

#include "app/foundation/services/AppServices.h"

namespace tavrinox {

// The real services of this desktop session, with null stand-ins where one is missing: the one
// place that picks the Linux implementation of each. No settings file means the user's standard
// one. Call it once the application object exists.
AppServices makeProgramAppServices(const std::optional<QString>& settingsFile = std::nullopt);

} // namespace tavrinox
