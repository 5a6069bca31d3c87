/*
 * Runs one colour pick at a time, from photographs of the screens to the colour handed back.
 * selectColor ends any earlier pick, obtains the snapshots, registers a session under a fresh id,
 * shows a panel on each screen and suspends until the session is answered. The panels' signals
 * carry that id to the complete, fail, cancel and encoding methods. finishSession takes the
 * session out of the store, fades the panels and only then resumes the caller.
 */
#include "app/color/ColorPickerOverlayController.h"

#include <QColorSpace>

#include "app/capture/FrozenScreenCaptureService.h"
#include "app/capture/ResumeOnce.h"
#include "app/capture/overlay/OverlayDismissal.h"
#include "app/color/ColorPickerOverlayError.h"

#include <QCoro/QCoroFuture>
#include <QCursor>
#include <QFuture>
#include <QGuiApplication>
#include <QMutex>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

namespace tavrinox {

namespace {

std::exception_ptr cancellationError() { return std::make_exception_ptr(ColorPickerOverlayError::cancelled()); }

// Resumes in a later turn of the event loop, after the window system has been told what the
// current turn did (panels unmapped).
QCoro::Task<void> nextEventLoopTurn()
{
    const ResumeOnce<bool> turn;
    QTimer::singleShot(0, [turn] { turn.resume(true); });
    co_await turn;
}

} // namespace

ColorPickerOverlayController::ColorPickerOverlayController(std::shared_ptr<ScreenCaptureProvider> provider,
                                                           GlobalHotkeyRegistrar& registrar,
                                                           SnapshotSource snapshotSource, QObject* parent)
    : QObject(parent), provider_(std::move(provider)), snapshotSource_(std::move(snapshotSource)),
      escapeKeyMonitor_(registrar)
{
}

// Ends a running pick so that its caller is answered instead of staying suspended.
ColorPickerOverlayController::~ColorPickerOverlayController() { cancelActiveSession(); }

QCoro::Task<ColorSample> ColorPickerOverlayController::selectColor(ColorEncoding encoding, AppStrings strings,
                                                                   std::optional<SnapshotMap> given)
{
    const QUuid id = QUuid::createUuid();
    // Lets the coroutine notice, after a suspension, that the controller has been destroyed.
    const QPointer<ColorPickerOverlayController> self(this);
    cancelActiveSession();
    takeOffLeavingPanels();
    // Must follow cancelActiveSession, which clears the id. From here a newer call or a cancel is
    // recognised by this value having changed.
    activeSessionID_ = id;
    // Also when the caller closed the old pick's panels just before asking for this one.
    if (std::exchange(panelsJustClosed_, false)) {
        // The new photographs must not show the old panels.
        auto unmapped = nextEventLoopTurn();
        co_await std::move(unmapped);
    }
    SnapshotMap snapshots;
    if (given) {
        snapshots = std::move(*given);
    } else {
        auto capture = snapshotSource_ ? snapshotSource_() : captureScreenSnapshots();
        snapshots = co_await std::move(capture);
    }
    // `self` is tested first because the id is a member. A pick replaced or cancelled during the
    // waits stops here, before it shows panels.
    if (!self || activeSessionID_ != id) {
        throw ColorPickerOverlayError::cancelled();
    }

    const ResumeOnce<ColorSample> answer;
    // Registered before the panels appear, so that their first answer already finds a session.
    // Until this point the pick exists only as activeSessionID_.
    sessions_.registerSession(std::make_shared<OverlayContinuationSession<ColorSample>>(
        id, cancellationError(), [answer](OverlayOutcome<ColorSample> outcome) {
            // Alternative 1 of the outcome holds the error and alternative 0 the colour.
            if (outcome.index() == 1) {
                answer.fail(std::get<1>(outcome));
            } else {
                answer.resume(std::move(std::get<0>(outcome)));
            }
        }));
    encoding_ = encoding;
    presentWindows(snapshots, strings, id);
    snapshots.clear();  // the views hold the images they show
    ColorSample sample = co_await answer;
    co_return sample;
}

QCoro::Task<ColorPickerOverlayController::SnapshotMap> ColorPickerOverlayController::captureScreenSnapshots() const
{
    const ScreenCaptureKitService service(provider_);
    // The pointer is never part of a picker photograph: it would be sampled in place of the
    // pixel under it.
    const QList<FrozenScreenCaptureRequest> requests = FrozenScreenCaptureService(service, {}).requests();
    struct Collected {
        QMutex mutex;
        SnapshotMap snapshots;
    };
    // Shared with the workers, so the map and its mutex live until the last of them is done, even
    // if this coroutine is destroyed earlier.
    auto collected = std::make_shared<Collected>();
    QList<QFuture<void>> children;
    for (const FrozenScreenCaptureRequest& request : requests) {
        // Captures work on whole pixels, and a frame that is empty after rounding is left out.
        const Rect rect = request.captureFrame.standardized().integral();
        if (rect.isNull() || rect.width() <= 0 || rect.height() <= 0) {
            continue;
        }
        children.append(QtConcurrent::run([service, request, rect, collected] {
            try {
                QImage image = service.supportsImageInRect()
                                   ? service.captureImageInRectSync(rect)
                                   : service.captureRegionSync(rect, {}, false, std::nullopt);
                // The display then has no entry, and presentWindows treats it like one whose
                // capture threw.
                if (image.isNull()) {
                    return;
                }
                // The X server hands out the framebuffer's bytes with no colour space: they are
                // the sRGB the desktop draws in, and the picker's encodings convert from there.
                if (!image.colorSpace().isValid()) {
                    image.setColorSpace(QColorSpace(QColorSpace::SRgb));
                }
                // Held for the insertion alone, so the slow captures can run side by side.
                QMutexLocker lock(&collected->mutex);
                collected->snapshots.insert(request.displayID, std::move(image));
            } catch (...) {
                // A screen that cannot be photographed gets a panel without a loupe.
            }
        }));
    }
    for (QFuture<void>& child : children) {
        // The workers are all started before the first wait, so waiting in turn takes about as
        // long as the slowest one. They catch their own exceptions, so one failed screen does not
        // end the pick.
        co_await child;
    }
    co_return collected->snapshots;
}

void ColorPickerOverlayController::presentWindows(const SnapshotMap& snapshots, const AppStrings& strings,
                                                  const QUuid& id)
{
    // Has to come before the new panels are stored and the Escape monitor is started, since it
    // clears the one and stops the other.
    closeWindows(false);
    const QPointer<ColorPickerOverlayController> self(this);
    QList<ColorPickerOverlayWindow*> panels;
    for (QScreen* screen : QGuiApplication::screens()) {
        // Stays null when the screen has no display id or no photograph; the screen still gets its
        // panel.
        QImage snapshot;
        if (const std::optional<std::uint32_t> displayID = provider_->displayID(*screen)) {
            snapshot = snapshots.value(*displayID);
        }
        auto* view = new ColorPickerOverlayView(snapshot, encoding_, strings, provider_);
        // The id is captured by value, so a late signal from a panel that is fading out refers to
        // its own pick and not to a newer one.
        connect(view, &ColorPickerOverlayView::selected, this,
                [this, id](const ColorSample& sample) { completeSession(id, sample); });
        connect(view, &ColorPickerOverlayView::cancelled, this, [this, id] { cancelSession(id); });
        connect(view, &ColorPickerOverlayView::encodingChangeRequested, this,
                [this, id](ColorEncoding encoding) { updateEncoding(encoding, id); });
        connect(view, &ColorPickerOverlayView::failed, this,
                [this, id](std::exception_ptr error) { failSession(id, std::move(error)); });
        auto* window = new ColorPickerOverlayWindow(screen);
        window->setContentView(view);
        panels.append(window);
    }
    // Stored before anything is shown, so that closeWindows finds the panels if an answer arrives
    // meanwhile. The loops below use the local list, which such a call leaves alone.
    windows_ = panels;
    for (ColorPickerOverlayWindow* window : panels) {
        window->show();
        window->raise();
    }
    if (!panels.isEmpty()) {
        // The first panel takes the keyboard only if no panel contains the pointer.
        ColorPickerOverlayWindow* key = panels.first();
        const QPoint pointer = QCursor::pos();
        for (ColorPickerOverlayWindow* window : panels) {
            if (window->geometry().contains(pointer)) {
                key = window;
                break;
            }
        }
        key->raise();
        key->activateWindow();
        if (ColorPickerOverlayView* view = key->contentView()) {
            view->takeKeyboard();
        }
    }
    escapeKeyMonitor_.start([self, id] {
        if (self) {
            self->cancelSession(id);
        }
    });
}

void ColorPickerOverlayController::closeWindows(bool animated, std::function<void()> completion)
{
    escapeKeyMonitor_.stop();
    // Emptying the member first means a nested call finds nothing left to close.
    const QList<ColorPickerOverlayWindow*> panels = std::exchange(windows_, {});
    QList<QWidget*> widgets;
    QList<QPointer<ColorPickerOverlayWindow>> owned;
    for (ColorPickerOverlayWindow* window : panels) {
        if (ColorPickerOverlayView* view = window->contentView()) {
            // A fading panel stays visible for a while but must no longer sample.
            view->stopSampling();
        }
        widgets.append(window);
        owned.append(window);
    }
    if (animated) {
        // Entries for deleted windows are dropped, then these are added, so that
        // takeOffLeavingPanels can remove them if a new pick starts during the fade.
        leaving_.removeAll(nullptr);
        leaving_.append(owned);
    }
    dismissOverlayWindows(widgets, animated, [owned, completion = std::move(completion)] {
        for (const auto& window : owned) {
            // The guarded pointers cover windows deleted before the dismissal ends. deleteLater is
            // used because the call can stem from a signal of the window's own view.
            if (window) {
                window->deleteLater();
            }
        }
        if (completion) {
            completion();
        }
    });
}

void ColorPickerOverlayController::takeOffLeavingPanels()
{
    QList<QWidget*> visible;
    // The list is emptied in any case; panels whose fade has ended are no longer visible and need
    // no action.
    for (const auto& window : std::exchange(leaving_, {})) {
        if (window && window->isVisible()) {
            visible.append(window.data());
        }
    }
    if (!visible.isEmpty()) {
        closeOverlayWindowsImmediately(visible);
        // Makes selectColor wait one turn of the event loop before it photographs the screens.
        panelsJustClosed_ = true;
    }
}

void ColorPickerOverlayController::finishSession(
    const QUuid& id, std::function<void(OverlayContinuationSession<ColorSample>&)> resume)
{
    // Taking the session out is what limits a pick to one answer: a second click or an Escape
    // during the fade finds none and returns.
    const auto session = sessions_.takeContinuationSession<ColorSample>(id);
    if (!session) {
        return;
    }
    activeSessionID_.reset();
    // The caller is resumed from the completion, after the panels have been dismissed; the
    // captured pointer keeps the session alive until then.
    closeWindows(true, [session, resume = std::move(resume)] { resume(*session); });
}

void ColorPickerOverlayController::completeSession(const QUuid& id, const ColorSample& sample)
{
    finishSession(id, [sample](OverlayContinuationSession<ColorSample>& session) { session.complete(sample); });
}

void ColorPickerOverlayController::failSession(const QUuid& id, std::exception_ptr error)
{
    finishSession(id, [error](OverlayContinuationSession<ColorSample>& session) { session.fail(error); });
}

void ColorPickerOverlayController::cancelSession(const QUuid& id)
{
    // Without a registered session the pick is still gathering its snapshots. Clearing the id is
    // then enough, because selectColor compares it after the waits and throws the cancellation.
    if (sessions_.activeSession()) {
        finishSession(id, [](OverlayContinuationSession<ColorSample>& session) { session.cancel(); });
    } else if (activeSessionID_ == id) {
        activeSessionID_.reset();
        closeWindows(true);
    }
}

void ColorPickerOverlayController::cancelActiveSession()
{
    std::shared_ptr<OverlayCancellableSession> session;
    if (const auto& active = sessions_.activeSession()) {
        // Taken out before the panels close, so nothing else can answer it before the completion
        // below cancels it.
        session = sessions_.takeSession(active->id());
    }
    activeSessionID_.reset();
    // At once, not faded: a pick that replaces this one photographs the screens next.
    panelsJustClosed_ = panelsJustClosed_ || !windows_.isEmpty();
    // This empties windows_, so the flag above has to be worked out first. That flag also keeps an
    // earlier true value until selectColor uses it up.
    closeWindows(false, [session] {
        if (session) {
            session->cancel();
        }
    });
}

void ColorPickerOverlayController::updateEncoding(ColorEncoding encoding, const QUuid& id)
{
    // A request from a panel of an earlier pick must not change the current one.
    if (activeSessionID_ != id) {
        return;
    }
    encoding_ = encoding;
    for (ColorPickerOverlayWindow* window : windows_) {
        ColorPickerOverlayView* view = window->contentView();
        // Panels that already show the encoding are skipped, so the switch is applied once per
        // view.
        if (view && view->encoding() != encoding) {
            view->switchEncoding(encoding);
        }
    }
}

} // namespace tavrinox
