// The pick-colour action and the colour state: current colour, recent colours, encoding.

#include "app/foundation/state/AppState.h"

#include "app/capture/FrontmostApplicationRestorer.h"
#include "app/capture/flow/CaptureFlowController.h"
#include "app/capture/flow/CaptureTaskSession.h"
#include "app/color/ColorPickerOverlayController.h"
#include "app/color/ColorPickerOverlayError.h"
#include "app/foundation/models/ColorHistoryModel.h"
#include "app/foundation/errors/AppErrorKinds.h"
#include "core/color/RecentColorSamples.h"
#include "platform/ApplicationWorkspace.h"
#include "platform/Pasteboard.h"

#include <QPointer>

namespace tavrinox {

namespace {

// Joins name, hex and RGB forms with single spaces.
QString colorStatusText(const ColorSample& sample)
{
    return sample.nearestName + QLatin1Char(' ') + sample.color.hexString() + QLatin1Char(' ')
           + sample.color.rgbString();
}

// The picker's cancellation is the user's, like any overlay's.
std::exception_ptr asUserCancellation(std::exception_ptr error)
{
    // Rethrowing is the way to learn the type behind an exception_ptr. Errors other than the
    // picker's cancellation fall out of the try block and are returned unchanged.
    try {
        std::rethrow_exception(error);
    } catch (const ColorPickerOverlayError& pickerError) {
        if (pickerError.code() == ColorPickerOverlayError::Code::cancelled) {
            return std::make_exception_ptr(UserCancellationError());
        }
    } catch (...) {
    }
    return error;
}

} // namespace

ColorPickerOverlayController& AppState::colorPickerOverlayController()
{
    // Built on first use and kept, so later picks share one controller.
    if (!colorPickerOverlayController_) {
        colorPickerOverlayController_ = std::make_shared<ColorPickerOverlayController>(
            services_.screenCaptureProvider, *services_.hotkeyRegistrar);
    }
    return *colorPickerOverlayController_;
}

void AppState::requestColorPicker(CaptureOrigin origin)
{
    std::shared_ptr<OwnWindowsLeftOut> hidden = captureFlow_->leaveOutOwnWindows(origin);
    setLastStatus(strings().text(AppStringKey::colorPicker));
    log(DebugLogLevel::info, QStringLiteral("Color picker requested"));
    // Has to be read before the picker takes the focus, so that runColorPick can bring this
    // application back afterwards.
    std::optional<RunningApplication> remembered = frontmostApplicationRestorer_->rememberFrontmostApplication();
    // The pick is a capture session of its own: it ends a running capture or pick, and a newer
    // capture or pick supersedes it, which then reports nothing.
    const QUuid session = beginCaptureSession();
    // Set before the coroutine starts, because it runs at once up to its first wait and compares
    // its own session with this member.
    colorPickSession_ = session;
    runColorPick(session, std::move(remembered), std::move(hidden));
}

// Waits until the own windows are out of the way, lets the user pick, and then reports the colour
// or the failure. The session is compared after each wait, so a pick replaced by a newer one
// leaves the status line and the focus alone.
QCoro::Task<void> AppState::runColorPick(QUuid session, std::optional<RunningApplication> remembered,
                                         std::shared_ptr<OwnWindowsLeftOut> hidden)
{
    const QPointer<AppState> self(this);
    probeScreenCapturePermission(QStringLiteral("colorPicker"));
    std::optional<ColorSample> sample;
    std::exception_ptr failure;
    try {
        QCoro::Task<> uncovering = CaptureFlowController::waitForOwnWindowsUncovered(captureFlow_.get(), hidden, {});
        co_await uncovering;
        if (!self || colorPickSession_ != session) {
            co_return;
        }
        auto pick = colorPickerOverlayController().selectColor(colorEncoding(), strings());
        sample = co_await std::move(pick);
    } catch (...) {
        failure = std::current_exception();
    }
    if (self) {
        // Placed before the session test, so a superseded pick also schedules the release of
        // memory.
        idleMemoryRelease_->schedule();
    }
    if (!self || colorPickSession_ != session || !self->captureTaskSession().isActiveCaptureSession(session)) {
        co_return;
    }
    // The pick is closed before its outcome is handled, so the code called below no longer finds
    // it running.
    colorPickSession_.reset();
    captureTaskSession().finishCaptureSession(session);
    if (sample) {
        handlePickedColorSample(*sample);
    } else {
        handleError(asUserCancellation(failure));
    }
    ApplicationWorkspace& workspace = *services_.applicationWorkspace;
    // Done for a failed or cancelled pick as well; an application that has quit meanwhile is not
    // activated.
    if (remembered && !workspace.isTerminated(*remembered)) {
        workspace.activate(*remembered);
    }
    hidden.reset();  // the windows show again once the last capture holding them is done
}

// Stores the colour before the clipboard is touched, so it stays in the history even without a
// pasteboard. The clipboard receives only the hex form, while the status line shows the full text.
void AppState::handlePickedColorSample(const ColorSample& sample)
{
    const QString hex = sample.color.hexString();
    log(DebugLogLevel::info, QStringLiteral("Color picker sample selected"), {{QStringLiteral("hex"), hex}});
    recordColorSample(sample);
    if (services_.pasteboard) {
        services_.pasteboard->clearContents();
        services_.pasteboard->setString(hex);
    }
    setLastStatus(colorStatusText(sample) + QLatin1Char(' ') + strings().text(AppStringKey::copiedColor));
}

// Makes the sample current, adopts its encoding and adds it to the recent colours within their
// limit. Saving comes last because persistColorState reads these values back from the state.
void AppState::recordColorSample(const ColorSample& sample)
{
    setColorEncoding(sample.encoding);
    setLastColorSample(sample);
    setRecentColorSamples(insertingRecentColorSample(sample, recentColorSamples(), kRecentColorSampleLimit));
    persistColorState();
}

void AppState::selectRecentColorSample(const ColorSample& sample) { colorHistory_->selectRecentSample(sample); }

// Saves and reports the choice without reordering the recent colours or writing to the clipboard.
void AppState::announceRecentColorSample(const ColorSample& sample)
{
    persistColorState();
    setLastStatus(colorStatusText(sample));
    log(DebugLogLevel::info, QStringLiteral("Recent color sample selected"),
        {{QStringLiteral("hex"), sample.color.hexString()}});
}

void AppState::persistColorState()
{
    PersistedColorState state;
    state.selectedSample = lastColorSample();
    state.recentSamples = recentColorSamples();
    appSettingsStore_->saveColorState(state);
}

} // namespace tavrinox
