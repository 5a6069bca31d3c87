/*
 * Builds one error-level log entry from a caught exception, starting from the screen layout
 * metadata and adding the details of the failure.
 */
#include "app/capture/flow/CaptureFailureLog.h"

#include "app/capture/CaptureLogMetadata.h"
#include "app/foundation/DebugLogStore.h"
#include "app/foundation/errors/AppErrorKinds.h"
#include "core/logging/LogMetadataSanitizer.h"

namespace tavrinox {

namespace {

constexpr int kMaxLoggedDescription = 500;

} // namespace

// The caller passes the grant state in, so this function needs no access to the permission
// controller.
void logCaptureFailure(DebugLogStore& log, const std::exception_ptr& error, const QString& context,
                       bool screenCaptureGranted)
{
    LogMetadata metadata = screenLayoutLogMetadata();
    metadata.insert(QStringLiteral("context"), context);
    // Sanitised and bounded before it enters the metadata, so the raw error text is not handed to
    // the log.
    metadata.insert(QStringLiteral("error"),
                    LogMetadataSanitizer::sanitizeErrorDescription(errorDescription(error), kMaxLoggedDescription));
    metadata.insert(QStringLiteral("screenCapture"),
                    screenCaptureGranted ? QStringLiteral("granted") : QStringLiteral("notGranted"));
    log.log(DebugLogLevel::error, QStringLiteral("capture failed"), metadata);
}

} // namespace tavrinox
