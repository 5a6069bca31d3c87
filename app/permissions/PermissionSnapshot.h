#pragma once

// What the application knows about its screen-capture permission and its own identity, as shown
// on the diagnostics pages and in the debug report.

#include "app/foundation/DebugLogStore.h"

#include <QString>

#include <optional>

namespace tavrinox {

struct PermissionSnapshot {
    bool screenCaptureGranted = false;
    QString bundleIdentifier;
    QString bundlePath;
    QString executablePath;
    QString operatingSystemVersion;

    // {"screenCapture": "granted"/"notGranted", "bundleID", "bundlePath", "executable", "os"}.
    LogMetadata logMetadata() const;

    friend bool operator==(const PermissionSnapshot&, const PermissionSnapshot&) = default;
};

// Metadata of one screen-capture permission probe; a request result of none means "notRequested".
LogMetadata permissionProbeMetadata(bool before, bool didRequest, std::optional<bool> requestResult, bool after);

} // namespace tavrinox
