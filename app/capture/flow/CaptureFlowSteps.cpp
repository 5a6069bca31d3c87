/*
 * Runs the opening of a capture: a cancellable wait, then a picture of the whole desktop handed
 * back by value with one log entry. A flow awaits the delay first and the freeze second, so the
 * picture shows the screen as it is when the wait ends. A picture taken earlier for a menu can be
 * passed into the second step, which then skips its own freeze. Both waiting steps are coroutines,
 * so their callers check their own state again after each await.
 */
#include "app/capture/flow/CaptureFlowSteps.h"

#include "app/capture/CaptureLogMetadata.h"
#include "app/foundation/concurrency/TaskCancellation.h"
#include "app/output/CaptureStatusTexts.h"
#include "app/output/ExportPreferences.h"
#include "app/settings/AppSettings.h"

namespace tavrinox {

CaptureFlowSteps::CaptureFlowSteps(const AppSettingsStore& settingsStore, const AppSettings& settings,
                                   DebugLogStore& log, const FrozenScreenCaptureService& frozenScreen, Hooks hooks,
                                   QObject* parent)
    : QObject(parent),
      settingsStore_(settingsStore),
      settings_(settings),
      log_(log),
      frozenScreen_(frozenScreen),
      hooks_(std::move(hooks))
{
}

QCoro::Task<> CaptureFlowSteps::waitForCaptureDelay(CaptureAction action, std::stop_token stopToken)
{
    const std::optional<int> seconds = settingsStore_.captureDelay();
    // An unset, zero or negative delay returns without looking at the stop token; a stop already
    // requested is left to the caller's check. Past this line the value is positive, so the
    // unsigned cast below cannot wrap.
    if (!seconds || *seconds <= 0) {
        co_return;
    }
    emit statusChanged(capturingInStatus(std::uint64_t(*seconds), settings_.language()));
    log_.log(DebugLogLevel::info, QStringLiteral("Capture delay started"),
             LogMetadata{{QStringLiteral("action"), rawValue(action)}, {QStringLiteral("seconds"), QString::number(*seconds)}});
    // Whole seconds widen to nanoseconds without loss: 3 becomes 3,000,000,000.
    const std::chrono::nanoseconds duration = std::chrono::seconds(*seconds);
    if (hooks_.sleep) {
        QCoro::Task<> sleeping = hooks_.sleep(duration, stopToken);
        co_await sleeping;
    } else {
        QCoro::Task<> sleeping = cancellableSleep(duration, stopToken);
        co_await sleeping;
    }
    // A replaced sleep may return normally after a stop, and a stop may arrive just as the wait
    // ends; both become a cancellation here.
    if (stopToken.stop_requested()) {
        throw TaskCancelledError();
    }
}

std::shared_ptr<const FrozenScreenCapture> CaptureFlowSteps::freezeBeforeMenu() const
{
    const std::optional<int> delay = settingsStore_.captureDelay();
    // With a delay of 5, for example, the null result makes captureFrozenScreen take its own
    // picture once the 5 seconds are over.
    if (delay && *delay > 0) {
        return nullptr;
    }
    emit pinnedCaptureExclusionRequested(settings_.excludePinnedImages());
    try {
        return std::make_shared<const FrozenScreenCapture>(frozenScreen_.freezeDesktopNow({}));
    } catch (const std::exception& error) {
        // The capture freezes when it starts, as without a menu.
        log_.log(DebugLogLevel::info, QStringLiteral("Screen before the menu not frozen"),
                 {{QStringLiteral("reason"), QString::fromUtf8(error.what())}});
        return nullptr;
    }
}

QCoro::Task<FrozenScreenCapture> CaptureFlowSteps::captureFrozenScreen(
    QString context, std::shared_ptr<const FrozenScreenCapture> seenBeforeMenu) const
{
    const bool excludePinned = settings_.excludePinnedImages();
    FrozenScreenCapture capture;
    if (seenBeforeMenu) {
        // Copies the shared picture and leaves the original untouched. Nothing suspends on this
        // path, so it needs no lifetime check.
        capture = *seenBeforeMenu;
    } else {
        emit pinnedCaptureExclusionRequested(excludePinned);
        // The program may end while the displays are read: then nothing of these steps is left.
        const std::weak_ptr<const bool> alive = alive_;
        QCoro::Task<FrozenScreenCapture> freezing = frozenScreen_.freezeDesktop({});
        capture = co_await freezing;
        // Must come before any member is used: the log and hooks below are reached through this
        // object. The weak pointer lives in the coroutine's own frame, so it stays readable after
        // the object is gone.
        if (alive.expired()) {
            throw TaskCancelledError();
        }
    }

    LogMetadata metadata{{QStringLiteral("context"), context},
                         {QStringLiteral("screens"), QString::number(capture.snapshots.size())},
                         {QStringLiteral("excludePinnedImages"),
                          excludePinned ? QStringLiteral("true") : QStringLiteral("false")}};
    if (seenBeforeMenu) {
        metadata.insert(QStringLiteral("frozenBeforeMenu"), QStringLiteral("true"));
    }
    const LogMetadata layout = hooks_.screenLayout ? hooks_.screenLayout() : screenLayoutLogMetadata();
    for (auto it = layout.cbegin(); it != layout.cend(); ++it) {
        // The step's own fields win: a layout field with the same key, such as "screens", is
        // dropped.
        if (!metadata.contains(it.key())) {
            metadata.insert(it.key(), it.value());
        }
    }
    log_.log(DebugLogLevel::info, QStringLiteral("Frozen screen capture succeeded"), metadata);
    co_return capture;
}

} // namespace tavrinox
