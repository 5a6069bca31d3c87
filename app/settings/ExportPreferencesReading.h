#pragma once

// The export preferences as the next capture reads them, after the migrations that rewrite
// stored values. Read afresh at each call, so a changed setting applies to the next capture.

#include "app/output/ExportPreferences.h"
#include "platform/UserDefaults.h"

namespace tavrinox {

// Runs the format migration and the legacy template rewrite, then reads every export setting.
ExportPreferences loadExportPreferences(UserDefaults& defaults, bool isSandboxed);
// Once per defaults domain: a stored "jpg" format becomes "png", then the migration flag is set.
void migratePNGDefaultFormat(UserDefaults& defaults);
// A stored frame, else the older Mac-frame switch.
ExportDeviceFrame loadDeviceFramePreference(const UserDefaults& defaults);

} // namespace tavrinox
