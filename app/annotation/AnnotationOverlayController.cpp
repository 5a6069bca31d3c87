/*
 * Runs one annotation session as a coroutine. edit registers a session, builds a model and a
 * window for each screen, then suspends on a shared Outcome until finish or cancel delivers into
 * it. Both of those take the session out of the registry first, so whichever comes first decides
 * the outcome and later calls do nothing. Callbacks carry the session's ID and check it against
 * the registry, because they can fire after that session has ended. Colour picking and text
 * recognition suspend too, and look again at the controller and the session once they resume.
 */
#include "app/annotation/AnnotationOverlayController.h"

#include "platform/KeyboardLayout.h"

#include <QGuiApplication>
#include <QScreen>

#include <coroutine>
#include <stdexcept>

#include "app/capture/overlay/OverlayDismissal.h"
#include "app/capture/overlay/OverlayEscapeKeyMonitor.h"
#include "app/foundation/PerformanceSignposts.h"
#include "core/geometry/SelectionCoordinateMapper.h"

namespace tavrinox {

namespace {

using Result = AnnotationOverlayResult;
using Session = OverlayContinuationSession<Result>;

// The one-shot answer of a session, resumed from the event loop so the caller never runs
// inside the handler that finished the editor.
struct Outcome {
    // Empty until the session ends. Index 0 holds the result and index 1 the exception to throw.
    std::optional<OverlayOutcome<Result>> value;
    // Set only while a caller is suspended. Null means nobody waits yet, or the resumption is
    // already queued.
    std::coroutine_handle<> waiting;

    // Works in either order: if the answer comes before anyone waits, it is only stored and
    // await_ready then skips the suspension.
    void deliver(OverlayOutcome<Result> outcome)
    {
        value = std::move(outcome);
        // The exchange clears the handle, so a second delivery cannot resume the same coroutine
        // again.
        if (std::coroutine_handle<> handle = std::exchange(waiting, nullptr)) {
            // Queued on the application object rather than on the controller, so a cancellation
            // sent from the controller's destructor can still reach the waiting caller.
            QMetaObject::invokeMethod(qApp, [handle] { handle.resume(); }, Qt::QueuedConnection);
        }
    }
};

// Shares ownership of the outcome with the session's callback, so the stored answer lives until
// both are done with it.
struct OutcomeAwaiter {
    std::shared_ptr<Outcome> outcome;

    bool await_ready() const noexcept { return outcome->value.has_value(); }
    void await_suspend(std::coroutine_handle<> handle) noexcept { outcome->waiting = handle; }
    Result await_resume()
    {
        OverlayOutcome<Result> answer = std::move(*outcome->value);
        if (answer.index() == 1) {
            std::rethrow_exception(std::get<1>(answer));
        }
        return std::move(std::get<0>(answer));
    }
};

// Area shared by two rectangles, in the square of their units. For example, an overlap 200 wide
// and 50 high gives 10000, and a null intersection gives 0.
double overlapArea(const Rect& a, const Rect& b)
{
    const Rect i = a.intersection(b);
    if (i.isNull()) {
        return 0;
    }
    return std::max(i.width(), 0.0) * std::max(i.height(), 0.0);
}

// Stands in for a recognition once the controller is gone. It rethrows the given error, or a
// general one when there is none.
QCoro::Task<QString> failedRecognition(std::exception_ptr error)
{
    if (error) {
        std::rethrow_exception(error);
    }
    throw std::runtime_error("The annotation editor is closed.");
    // Never reached, but it makes this function a coroutine, so the throws above end up in the
    // returned task and surface where it is awaited, not at the call.
    co_return QString();
}

QCoro::Task<std::optional<ColorSample>> noSample() { co_return std::nullopt; }

// A capture whose source is "window" is shown without the selection frame; other sources keep the
// full presentation.
AnnotationOverlayPresentation presentationFor(const QString& sourceName)
{
    AnnotationOverlayPresentation presentation = allAnnotationOverlayPresentation();
    if (sourceName == QLatin1String("window")) {
        presentation.setFlag(AnnotationOverlayPresentationOption::selectionFrame, false);
    }
    return presentation;
}

} // namespace

QString AnnotationOverlayError::description() const
{
    return QStringLiteral("No screen is available to show the annotation editor on.");
}

const char* AnnotationOverlayError::what() const noexcept { return "AnnotationOverlayError.noScreen"; }

AnnotationOverlayController::AnnotationOverlayController(Environment environment, QObject* parent)
    : QObject(parent), environment_(std::move(environment))
{
    // The defaults are filled in here because edit and closeWindows call these two functions
    // without checking them.
    if (!environment_.screens) {
        environment_.screens = &AnnotationOverlayController::qtScreens;
    }
    if (!environment_.dismiss) {
        environment_.dismiss = [](const QList<QWidget*>& windows, bool animated) {
            dismissOverlayWindows(windows, animated);
        };
    }
    // Without a registrar the monitor stays null, so each use of it has to test for that.
    if (environment_.hotkeyRegistrar) {
        escapeKeyMonitor_ = std::make_unique<OverlayEscapeKeyMonitor>(*environment_.hotkeyRegistrar);
    }
    keyboardCoordinator_.setKeyboardLayout(environment_.keyboardLayout);
    // A monitor that goes away takes its frozen image's place with it: the windows no longer
    // match the screens, so the session ends as a cancellation rather than show a wrong desktop.
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(gui, &QGuiApplication::screenRemoved, this, [this] {
            // With no windows open nothing can mismatch the screens, so an edit left waiting by
            // closeWindows is not cancelled here.
            if (windows_.isEmpty()) {
                return;
            }
            if (const std::shared_ptr<OverlayCancellableSession> session = sessions_.activeSession()) {
                cancel(session->id());
            }
        });
    }
}

AnnotationOverlayController::~AnnotationOverlayController()
{
    // Windows go first, while the coordinator their models point to still exists; members are
    // destroyed only after this body has run.
    closeWindows(false);
    sessions_.cancelActiveSession();
    // Windows still waiting for their deferred deletion would wait for an event loop that may
    // never run again (the program ending): they go with the controller that made them.
    for (const QPointer<AnnotationOverlayWindow>& window : std::as_const(closingWindows_)) {
        // A window already deleted by its timer reads as null here, and deleting null does
        // nothing.
        delete window.data();
    }
}

QList<AnnotationOverlayScreen> AnnotationOverlayController::qtScreens()
{
    QList<AnnotationOverlayScreen> result;
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary) {
        return result;
    }
    // Qt counts y downwards from the top, so each frame is flipped against the primary's bottom
    // edge. With a 1920x1080 primary at (0, 0), a 1280x1024 screen at (1920, 0) gets the origin
    // (1920, 1080 - 1024) = (1920, 56).
    const QRect main = primary->geometry();
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect g = screen->geometry();
        WindowSystemScreen ws;
        ws.frame = Rect(g.x() - main.x(), (main.y() + main.height()) - (g.y() + g.height()), g.width(), g.height());
        ws.backingScaleFactor = screen->devicePixelRatio();
        result.append({ws, g});
    }
    return result;
}

std::optional<qsizetype> AnnotationOverlayController::primaryScreenIndex(const QList<AnnotationOverlayScreen>& screens,
                                                                         const Rect& selectionRect)
{
    if (screens.isEmpty()) {
        return std::nullopt;
    }
    qsizetype best = 0;
    double bestArea = overlapArea(screens[0].screen.frame, selectionRect);
    for (qsizetype i = 1; i < screens.size(); ++i) {
        const double area = overlapArea(screens[i].screen.frame, selectionRect);
        // The strict comparison keeps the earlier screen on equal areas: overlaps of 0, 300 and
        // 300 choose index 1.
        if (area > bestArea) {
            best = i;
            bestArea = area;
        }
    }
    return best;
}

// Builds the model for one screen. Each model gets the same selection and strings, but only the
// primary one gets the image, the existing annotations and the right to act on keyboard commands,
// so a command is not carried out once per screen.
std::unique_ptr<AnnotationEditorModel> AnnotationOverlayController::makeModel(const QUuid& sessionID,
                                                                              const AnnotationEditRequest& request,
                                                                              const AnnotationOverlayScreen& screen,
                                                                              bool primary, bool translucentPanels)
{
    AnnotationEditorInputs inputs;
    inputs.screenFrame = screen.screen.frame;
    if (primary) {
        inputs.image = request.image;
        inputs.initialAnnotations = request.initialAnnotations;
    }
    if (request.frozenCapture) {
        // A screen without a snapshot in the frozen capture leaves the input at its default.
        if (const auto snapshot = request.frozenCapture->snapshot(screen.screen.displayID)) {
            inputs.screenSnapshot = snapshot->image;
        }
    }
    inputs.selectionRect = request.selectionRect;
    inputs.sourceName = request.sourceName;
    inputs.strings = request.strings;
    inputs.isSelectionEditable = primary && request.isSelectionEditable;
    inputs.acceptsKeyboardCommands = primary;
    inputs.backingScaleFactor = screen.screen.backingScaleFactor;
    inputs.presentation = presentationFor(request.sourceName);
    // Panels can be moved, and show their drag handles, only for a "window" source, the same case
    // that drops the selection frame.
    inputs.enablesPanelRepositioning = request.sourceName == QLatin1String("window");
    inputs.showsPanelDragHandles = inputs.enablesPanelRepositioning;
    inputs.initialColorSample = request.initialColorSample;
    inputs.initialRecentColorSamples = request.initialRecentColorSamples;
    inputs.translucentPanels = translucentPanels;

    // The services are stored in the model and may be called when the controller no longer exists,
    // so they hold a guarded pointer instead of this.
    QPointer<AnnotationOverlayController> self(this);
    AnnotationEditorServices services;
    if (request.onRecognizeText) {
        // The cancellation factory is copied into the lambda because environment_ cannot be
        // reached once self is null.
        services.onRecognizeText = [self, sessionID, recognize = request.onRecognizeText,
                                    makeCancelled = environment_.cancellationError](Rect rect) {
            return self ? self->recognizeText(sessionID, recognize, rect)
                        : failedRecognition(makeCancelled ? makeCancelled() : nullptr);
        };
    }
    // Without a picker the service stays empty, which is how the model can tell that sampling is
    // unavailable.
    if (environment_.colorPicker) {
        services.onSampleColor = [self, sessionID, strings = request.strings,
                                  screens = request.frozenCapture](ColorEncoding encoding) {
            return self ? self->sampleScreenColor(sessionID, encoding, strings, screens) : noSample();
        };
    }
    auto model = std::make_unique<AnnotationEditorModel>(std::move(inputs), std::move(services), &keyboardCoordinator_);
    // The ID is captured by value, so a late signal from a replaced editor finds no session in
    // finish and cannot end the newer one.
    connect(model.get(), &AnnotationEditorModel::finished, this,
            [this, sessionID](const Result& result) { finish(sessionID, result); });
    connect(model.get(), &AnnotationEditorModel::cancelRequested, this, [this, sessionID] { cancel(sessionID); });
    // Only the colours of the session still waiting reach the flow that asked.
    const auto whileActive = [this, sessionID](auto report) {
        // The check runs at each signal, not at connection time, since the session can end while
        // its model still lives. An empty callback is skipped.
        return [this, sessionID, report = std::move(report)](const ColorSample& sample) {
            if (report && sessions_.isActive(sessionID)) {
                report(sample);
            }
        };
    };
    connect(model.get(), &AnnotationEditorModel::colorSampleCommitted, this, whileActive(request.onColorSampleSelected));
    connect(model.get(), &AnnotationEditorModel::colorSamplePicked, this, whileActive(request.onColorSamplePicked));
    return model;
}

// The request is taken by value because the coroutine frame must own it across the suspension.
QCoro::Task<AnnotationOverlayResult> AnnotationOverlayController::edit(AnnotationEditRequest request)
{
    const QUuid sessionID = QUuid::createUuid();
    auto outcome = std::make_shared<Outcome>();
    const std::exception_ptr cancelled = cancellationError();
    // Registered before the old windows close, so that a replaced edit gets its cancellation. That
    // caller resumes later from the event loop, not in the middle of this setup.
    sessions_.registerSession(std::make_shared<Session>(
        sessionID, cancelled, [outcome](OverlayOutcome<Result> answer) { outcome->deliver(std::move(answer)); }));

    auto& signposter = performanceSignposter();
    // Measures only the opening of the editor: it ends on the no-screen path or once Escape is
    // armed, before the wait for the user.
    const SignpostIntervalState interval =
        signposter.beginInterval(SignpostInterval::annotationOverlayPresent, PerformanceSignposter::exclusiveID);
    closeWindows(false);
    // Has to follow closeWindows, which resets this name.
    activeSourceName_ = request.sourceName;
    keyboardCoordinator_.setTextEditing(false);
    keyboardCoordinator_.clearLatestCommand();

    const QList<AnnotationOverlayScreen> screens = environment_.screens();
    const std::optional<qsizetype> primary = primaryScreenIndex(screens, request.selectionRect);
    if (!primary) {
        // Nothing could ever finish this session: end it now rather than wait forever.
        sessions_.takeSession(sessionID);
        activeSourceName_.reset();
        signposter.endInterval(SignpostInterval::annotationOverlayPresent, interval);
        throw AnnotationOverlayError(AnnotationOverlayError::Code::noScreen);
    }

    // Asked once per edit, so the panels on all screens agree.
    const bool translucentPanels = environment_.translucencyComposited && environment_.translucencyComposited();
    for (qsizetype i = 0; i < screens.size(); ++i) {
        const bool isPrimary = i == *primary;
        auto* window = new AnnotationOverlayWindow(makeModel(sessionID, request, screens[i], isPrimary, translucentPanels),
                                                   screens[i].qtGeometry, isPrimary, environment_.panels);
        connect(window, &AnnotationOverlayWindow::cancelRequested, this, [this, sessionID] { cancel(sessionID); });
        windows_.append(window);
    }
    // Windows are shown only after all of them have been built, and the primary is activated last
    // so that it ends up with the keyboard.
    for (const QPointer<AnnotationOverlayWindow>& window : windows_) {
        window->show();
        window->raise();
    }
    if (AnnotationOverlayWindow* key = windows_[*primary]) {
        key->activateWindow();
        if (AnnotationCanvasWidget* canvas = key->canvas()) {
            canvas->setFocus();
        }
    }
    if (request.onPresented) {
        request.onPresented();
    }
    // Comes after onPresented, which may already have ended the session; armEscape then does
    // nothing.
    armEscape(sessionID);
    signposter.endInterval(SignpostInterval::annotationOverlayPresent, interval);
    OutcomeAwaiter answer{outcome};
    // Nothing after this await touches the controller, so the coroutine can finish even if the
    // controller was destroyed meanwhile.
    Result result = co_await answer;
    co_return result;
}

QList<AnnotationOverlayWindow*> AnnotationOverlayController::windows() const
{
    QList<AnnotationOverlayWindow*> result;
    for (const QPointer<AnnotationOverlayWindow>& window : windows_) {
        if (window) {
            result.append(window);
        }
    }
    return result;
}

// Takes down windows and input state but leaves the session registered; finish and cancel take the
// session themselves before calling this.
void AnnotationOverlayController::closeWindows(bool animated)
{
    // Ends a running pick first, since its coroutine would otherwise keep waiting for a colour for
    // windows that are going away.
    if (environment_.colorPicker) {
        environment_.colorPicker->cancelActiveSession();
    }
    if (escapeKeyMonitor_) {
        escapeKeyMonitor_->stop();
    }
    // Copied and cleared before anything is dismissed, so a nested call or a removed screen finds
    // no open windows and returns early.
    const QList<AnnotationOverlayWindow*> taken = windows();
    windows_.clear();
    activeSourceName_.reset();
    keyboardCoordinator_.setTextEditing(false);
    keyboardCoordinator_.clearLatestCommand();
    if (taken.isEmpty()) {
        return;
    }
    QList<QWidget*> widgets;
    for (AnnotationOverlayWindow* window : taken) {
        window->releaseEditorKeyboard();
        window->model().disappear();
        // A window that is still fading out must not take clicks meant for what lies beneath it.
        window->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        widgets.append(window);
    }
    environment_.dismiss(widgets, animated);
    // Drops entries whose windows are already deleted, so the list does not grow with each edit.
    closingWindows_.removeIf([](const QPointer<AnnotationOverlayWindow>& window) { return window.isNull(); });
    for (AnnotationOverlayWindow* window : taken) {
        // After the fade, if any: the dismissal closes them first.
        QTimer::singleShot(kOverlayDismissFadeMilliseconds * 3, window, &QObject::deleteLater);
        closingWindows_.append(window);
    }
}

void AnnotationOverlayController::finish(const QUuid& sessionID, AnnotationOverlayResult result)
{
    const std::shared_ptr<Session> session = sessions_.takeContinuationSession<Result>(sessionID);
    if (!session) {
        return;
    }
    // The source name is read for the argument before closeWindows clears it. Only a "window"
    // source fades out; others vanish at once.
    closeWindows(activeSourceName_ == QLatin1String("window"));
    // Completed last, so the windows are already dismissed when the caller receives the result.
    session->complete(std::move(result));
}

void AnnotationOverlayController::cancel(const QUuid& sessionID)
{
    const std::shared_ptr<OverlayCancellableSession> session = sessions_.takeSession(sessionID);
    if (!session) {
        return;
    }
    closeWindows(false);
    session->cancel();
}

// Gives the environment's error, or a plain "cancelled" one, so a cancelled session has an
// exception to end with.
std::exception_ptr AnnotationOverlayController::cancellationError() const
{
    return environment_.cancellationError ? environment_.cancellationError()
                                          : std::make_exception_ptr(std::runtime_error("cancelled"));
}

QList<quint32> AnnotationOverlayController::overlayWindowNumbers() const
{
    QList<quint32> numbers;
    for (AnnotationOverlayWindow* window : windows()) {
        // winId() creates the native window if there is none yet, so this is more than a plain
        // read.
        numbers.append(quint32(window->winId()));
    }
    return numbers;
}

// Parameters are taken by value because references could dangle while the coroutine is suspended.
QCoro::Task<QString> AnnotationOverlayController::recognizeText(
    QUuid sessionID, std::function<QCoro::Task<QString>(QList<quint32>, Rect)> recognize, Rect rect)
{
    if (!sessions_.isActive(sessionID)) {
        std::rethrow_exception(cancellationError());
    }
    QPointer<AnnotationOverlayController> self(this);
    QCoro::Task<QString> recognition = recognize(overlayWindowNumbers(), rect);
    QString text = co_await recognition;
    // Both checks are needed: the controller may be gone, or still exist with this session ended
    // or replaced. Members are reached only through self from here on.
    if (!self || !self->sessions_.isActive(sessionID)) {
        // The editor ended while reading: the result belongs to no one.
        std::rethrow_exception(self ? self->cancellationError() : std::make_exception_ptr(std::runtime_error("cancelled")));
    }
    co_return text;
}

// Called when the editor opens and again after a colour pick, which had given Escape another
// action.
void AnnotationOverlayController::armEscape(const QUuid& sessionID)
{
    if (!escapeKeyMonitor_ || !sessions_.isActive(sessionID)) {
        return;
    }
    QPointer<AnnotationOverlayController> self(this);
    escapeKeyMonitor_->start([self, sessionID] {
        if (self) {
            self->postEscapeCommand(sessionID);
        }
    });
}

QCoro::Task<std::optional<ColorSample>> AnnotationOverlayController::sampleScreenColor(
    QUuid sessionID, ColorEncoding encoding, AppStrings strings, std::optional<FrozenScreenCapture> screens)
{
    if (!sessions_.isActive(sessionID) || !environment_.colorPicker) {
        co_return std::nullopt;
    }
    QPointer<AnnotationOverlayController> self(this);
    // A local share of the picker keeps it alive through the pick, even if the controller is
    // destroyed meanwhile.
    const std::shared_ptr<AnnotationColorPicking> picker = environment_.colorPicker;
    hideWindowsForColorSampling(sessionID);
    std::optional<ColorSample> sample;
    try {
        QCoro::Task<ColorSample> pick = picker->selectColor(encoding, strings, std::move(screens));
        sample = co_await pick;
    } catch (...) {
        // Swallowing the error lets control reach the restore below, so the editor comes back
        // after a failed pick as well.
        sample.reset();  // a cancelled or failed pick is no pick
    }
    if (!self) {
        co_return std::nullopt;
    }
    self->restoreWindowsAfterColorSampling(sessionID);
    // A colour picked for a session that has since ended is dropped.
    co_return self->sessions_.isActive(sessionID) ? sample : std::nullopt;
}

void AnnotationOverlayController::hideWindowsForColorSampling(const QUuid& sessionID)
{
    if (sessions_.isActive(sessionID) && escapeKeyMonitor_) {
        // While the picker shows, Escape ends the pick, not the editor.
        QPointer<AnnotationOverlayController> self(this);
        escapeKeyMonitor_->start([self, sessionID] {
            if (self && self->sessions_.isActive(sessionID) && self->environment_.colorPicker) {
                self->environment_.colorPicker->cancelActiveSession();
            }
        });
    }
    // Hidden, not closed: the windows and their models keep the annotations for the return.
    for (AnnotationOverlayWindow* window : windows()) {
        window->hide();
    }
}

void AnnotationOverlayController::restoreWindowsAfterColorSampling(const QUuid& sessionID)
{
    // An ended session's windows must not reappear, nor may this take Escape away from a newer
    // session.
    if (!sessions_.isActive(sessionID)) {
        return;
    }
    const QList<AnnotationOverlayWindow*> shown = windows();
    for (AnnotationOverlayWindow* window : shown) {
        window->show();
        window->raise();
    }
    // A second pass, after all windows are raised, so that focus settles on the first one that
    // accepts input.
    for (AnnotationOverlayWindow* window : shown) {
        if (window->acceptsInput()) {
            window->activateWindow();
            if (AnnotationCanvasWidget* canvas = window->canvas()) {
                canvas->setFocus();
            }
            break;
        }
    }
    armEscape(sessionID);
}

// Goes through the coordinator, so a system-wide Escape takes the same path as one typed in an
// editor window.
void AnnotationOverlayController::postEscapeCommand(const QUuid& sessionID)
{
    if (sessions_.isActive(sessionID)) {
        keyboardCoordinator_.post(AnnotationOverlayKeyCommand::of(AnnotationOverlayKeyCommand::Kind::escape));
    }
}

} // namespace tavrinox
