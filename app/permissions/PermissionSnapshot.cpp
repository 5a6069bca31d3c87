/*
 * Turns permission facts into text metadata for the log, writing booleans as words.
 */
#include "app/permissions/PermissionSnapshot.h"

namespace tavrinox {

namespace {
QString flag(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
} // namespace

LogMetadata PermissionSnapshot::logMetadata() const
{
    return {
        {QStringLiteral("screenCapture"), screenCaptureGranted ? QStringLiteral("granted") : QStringLiteral("notGranted")},
        {QStringLiteral("bundleID"), bundleIdentifier},
        {QStringLiteral("bundlePath"), bundlePath},
        {QStringLiteral("executable"), executablePath},
        {QStringLiteral("os"), operatingSystemVersion},
    };
}

// Keeps "not asked" apart from "refused": with before true and no request, requestResult reads
// "notRequested" and after reads "true", while a request that returned false reads "false".
LogMetadata permissionProbeMetadata(bool before, bool didRequest, std::optional<bool> requestResult, bool after)
{
    return {
        {QStringLiteral("before"), flag(before)},
        {QStringLiteral("didRequest"), flag(didRequest)},
        {QStringLiteral("requestResult"), requestResult ? flag(*requestResult) : QStringLiteral("notRequested")},
        {QStringLiteral("after"), flag(after)},
    };
}

} // namespace tavrinox
