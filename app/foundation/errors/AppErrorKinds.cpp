/*
 * Finds the text for an exception of unknown type and tells cancellations from real failures. Both
 * functions rethrow the stored exception and let the catch clauses sort it by type, so the order
 * of the clauses decides which text wins. Neither lets the exception escape to the caller.
 */
#include "app/foundation/errors/AppErrorKinds.h"

#include "app/capture/FrozenScreenCapture.h"
#include "app/capture/ScreenCaptureKitCaptureError.h"
#include "app/capture/selection/ScreenshotOverlayError.h"
#include "app/foundation/SecurityScopedBookmarkStore.h"
#include "app/foundation/hotkeys/HotkeyError.h"
#include "app/output/CaptureOutputPipeline.h"
#include "app/output/CapturedImageLoader.h"
#include "app/output/FileSystemError.h"
#include "app/output/ImageExportError.h"
#include "core/concurrency/Cancellation.h"
#include "platform/PlatformError.h"

namespace tavrinox {

namespace {

// Errors whose description() is their user-facing text.
template <typename First, typename... Rest>
std::optional<QString> describedBy(const std::exception& error)
{
    // Tries the listed types from left to right; the first one the error is, or derives from,
    // supplies the text.
    if (const auto* typed = dynamic_cast<const First*>(&error)) {
        return typed->description();
    }
    // Ends the recursion at compile time, since describedBy cannot be instantiated with an empty
    // list.
    if constexpr (sizeof...(Rest) > 0) {
        return describedBy<Rest...>(error);
    } else {
        return std::nullopt;
    }
}

} // namespace

QString errorDescription(const std::exception_ptr& error)
{
    // Rethrowing a null pointer is undefined, so no error gives an empty text here and counts as
    // no cancellation below.
    if (!error) {
        return {};
    }
    try {
        std::rethrow_exception(error);
    } catch (const DescribedError& described) {
        return described.description();
    } catch (const PlatformError& platform) {
        return platform.localizedDescription();
    } catch (const std::exception& any) {
        if (auto text = describedBy<ScreenCaptureKitCaptureError, HotkeyError, FileSystemError, ImageExportError,
                                    SecurityScopedBookmarkError, SaveDirectoryRevealError, CapturedImageLoadError,
                                    PasteboardCopyError, FrozenScreenCaptureError>(any)) {
            return *text;
        }
        if (const auto* described = dynamic_cast<const DescribedError*>(&any)) {
            return described->description();
        }
        // Last resort for standard exceptions that carry no text of their own for the user.
        return QString::fromUtf8(any.what());
    } catch (...) {
        return QStringLiteral("An unknown error occurred.");
    }
}

bool isUserCancellation(const std::exception_ptr& error)
{
    if (!error) {
        return false;
    }
    try {
        std::rethrow_exception(error);
    } catch (const CancellationError&) {
        return true;
    } catch (const UserCancellationError&) {
        return true;
    } catch (const ScreenshotOverlayError&) {
        // The type alone decides: whatever a ScreenshotOverlayError reports, it counts as a
        // cancellation.
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace tavrinox
