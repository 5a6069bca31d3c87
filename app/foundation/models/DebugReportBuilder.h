#pragma once

// The plain-text diagnostic summary the user copies into a support request: identity and
// permission state, the log file's location and the recent log lines, all sanitised.

#include "app/foundation/DebugLogStore.h"
#include "app/permissions/PermissionSnapshot.h"

#include <QString>

namespace tavrinox {

struct DebugReportBuilder {
    QString makeReport(const PermissionSnapshot& snapshot, const DebugLogStore& store) const;
};

} // namespace tavrinox
