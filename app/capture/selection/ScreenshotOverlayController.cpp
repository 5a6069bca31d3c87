/*
 * Lets the user pick a region or a window on panels laid over the screens, and hands the answer to
 * a waiting coroutine. A pick gets an id and a session, present() builds the panels, and the
 * coroutine sleeps until a view's callback completes or cancels the session. Callbacks carry the
 * id and do nothing once it differs from activePresentationID_. After an answer the panels stay
 * up, frozen, until they are dismissed or the next pick begins. windows_ holds the panels in use,
 * while pool_ also keeps closed ones for reuse.
 */
#include "app/capture/selection/ScreenshotOverlayController.h"

#include "app/capture/DevicePixels.h"
#include "app/capture/ResumeOnce.h"
#include "app/capture/overlay/OverlayDismissal.h"
#include "app/capture/selection/WindowCandidateList.h"
#include "core/capture/CaptureDisplaySelector.h"
#include "app/foundation/PerformanceSignposts.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace tavrinox {

namespace {

// Window-system frame of a toolkit screen the platform does not know: flipped against the
// primary screen's bottom edge.
WindowSystemScreen windowSystemScreenOf(const QScreen& screen)
{
    // With a primary screen of 1920×1080 at the origin, a 1280×720 screen at (1920, 0) gets y =
    // 1080 − 720 = 360: its top edge lines up, and its bottom edge lies 360 above the primary's.
    // Without a primary screen, the screen is its own reference and lands at the origin.
    const QScreen* primary = QGuiApplication::primaryScreen();
    const QRect p = primary ? primary->geometry() : screen.geometry();
    const QRect g = screen.geometry();
    return WindowSystemScreen{std::nullopt,
                              Rect(g.x() - p.x(), (p.y() + p.height()) - (g.y() + g.height()), g.width(), g.height()),
                              screen.devicePixelRatio()};
}

// The frozen image the window system may show for a view: only one it shows pixel for pixel
// (the toolkit stretches any other); none when the view shows no backdrop.
QImage shownBackdrop(const ScreenshotOverlayView& view, const QImage& image, const QScreen& screen)
{
    const bool pixelForPixel = isFrameAtScale(image.size(), QSizeF(view.size()), screen.devicePixelRatio());
    return view.presentation().contains(ScreenshotOverlayPresentation::backdrop) && pixelForPixel ? image : QImage();
}

std::optional<QColor> veilOf(ScreenshotOverlayPresentation presentation)
{
    return presentation.contains(ScreenshotOverlayPresentation::dimming)
               ? std::optional<QColor>(ScreenshotSelectionLayers::dimmingColor())
               : std::nullopt;
}

// A session receives this error when it is made, because its cancel() takes no argument.
std::exception_ptr cancellationError() { return std::make_exception_ptr(ScreenshotOverlayError::cancelled()); }

} // namespace

ScreenshotOverlayController::ScreenshotOverlayController(std::shared_ptr<ScreenCaptureProvider> provider,
                                                         GlobalHotkeyRegistrar& registrar, QObject* parent)
    : QObject(parent), provider_(std::move(provider)), escapeKeyMonitor_(registrar)
{
    // A monitor plugged in or out while a pick is open leaves panels on the wrong screens.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // With this object as the receiver, Qt drops the connection when the controller is
        // destroyed.
        connect(app, &QGuiApplication::screenAdded, this, &ScreenshotOverlayController::screensChanged);
        connect(app, &QGuiApplication::screenRemoved, this, &ScreenshotOverlayController::screensChanged);
    }
}

ScreenshotOverlayController::~ScreenshotOverlayController()
{
    // A caller still waiting is answered before the panels go. The dismiss() after it also stops
    // the Escape monitor when there was neither a session nor a panel to close.
    cancelActiveSession();
    dismiss(false);
    // The pool owns its panels, which have no parent. An entry already destroyed is null, and
    // deleting null does nothing.
    for (const auto& window : pool_) {
        delete window.data();
    }
}

QCoro::Task<RegionSelection> ScreenshotOverlayController::selectRegion(AppStrings strings,
                                                                        std::optional<FrozenScreenCapture> frozenCapture)
{
    const QUuid id = QUuid::createUuid();
    // The session's closure holds a copy of this object while the coroutine waits on the local
    // one; the answer given to the copy is what wakes the coroutine.
    const ResumeOnce<RegionSelection> answer;
    auto session = std::make_shared<OverlayContinuationSession<RegionSelection>>(
        id, cancellationError(), [answer](OverlayOutcome<RegionSelection> outcome) {
            // Index 1 of the outcome is the error, index 0 the selection.
            if (outcome.index() == 1) {
                answer.fail(std::get<1>(outcome));
            } else {
                answer.resume(std::move(std::get<0>(outcome)));
            }
        });
    present(ScreenshotOverlayMode::region, id, std::move(session), strings, frozenCapture, {});
    frozenCapture.reset();  // the panels hold the images they show
    RegionSelection selection = co_await answer;
    co_return selection;
}

// onPendingCaptureCancel matters after the answer: the panels are still up while the caller
// captures the chosen window, and an Escape in that time reaches it through cancel().
QCoro::Task<WindowCandidate> ScreenshotOverlayController::selectWindow(AppStrings strings,
                                                                        std::optional<FrozenScreenCapture> frozenCapture,
                                                                        std::function<void()> onPendingCaptureCancel)
{
    const QUuid id = QUuid::createUuid();
    const ResumeOnce<WindowCandidate> answer;
    auto session = std::make_shared<OverlayContinuationSession<WindowCandidate>>(
        id, cancellationError(), [answer](OverlayOutcome<WindowCandidate> outcome) {
            if (outcome.index() == 1) {
                answer.fail(std::get<1>(outcome));
            } else {
                answer.resume(std::move(std::get<0>(outcome)));
            }
        });
    present(ScreenshotOverlayMode::window, id, std::move(session), strings, frozenCapture,
            std::move(onPendingCaptureCancel));
    // Otherwise the coroutine's frame would hold the frozen images for as long as the pick stays
    // open.
    frozenCapture.reset();
    WindowCandidate window = co_await answer;
    co_return window;
}

void ScreenshotOverlayController::present(ScreenshotOverlayMode mode, const QUuid& id,
                                          std::shared_ptr<OverlayCancellableSession> session,
                                          const AppStrings& strings,
                                          const std::optional<FrozenScreenCapture>& frozenCapture,
                                          std::function<void()> onPendingCaptureCancel)
{
    // Session and id are in place before the Escape monitor and the panels exist, since either may
    // call back with this id.
    sessions_.registerSession(std::move(session));
    activePresentationID_ = id;
    QList<WindowCandidate> candidates;
    if (mode == ScreenshotOverlayMode::window) {
        candidates = windowCandidates(frozenCapture);
    }

    PerformanceSignposter& signposter = performanceSignposter();
    // Begins after the window list was read, so the interval covers the panels and not the
    // listing.
    const SignpostIntervalState interval =
        signposter.beginInterval(SignpostInterval::selectionOverlayPresent, PerformanceSignposter::exclusiveID);

    // Closes panels an earlier pick left up, which makes them free for panelFor() to hand out
    // again. It also stops the Escape monitor and so has to come before the start() below.
    dismiss(false);
    // If the last pick's window stayed here, updateHoveredWindow() would take a hover over the
    // same window for no change, and the new views would not highlight it.
    selectedWindow_.reset();
    pendingWindowCaptureCancellation_ = nullptr;

    // Escape is taken before the panels are mapped, so a press as soon as they show cancels.
    if (activePresentationID_) {
        escapeKeyMonitor_.start([self = QPointer(this), id] {
            if (self) {
                self->cancel(id);
            }
        });
    }
    QList<ScreenshotOverlayWindow*> panels;
    // windows_ is empty during this loop, so panelFor() tells free panels apart by their screen;
    // that is enough because panelScreens() names a screen once.
    for (const PanelScreen& screen : panelScreens()) {
        panels.append(buildPanel(screen, mode, id, strings, candidates, frozenCapture));
    }
    windows_ = panels;
    focusPanelUnderPointer();
    signposter.endInterval(SignpostInterval::selectionOverlayPresent, interval);
    if (mode == ScreenshotOverlayMode::window) {
        // Has to follow dismiss(), which clears it. A region pick keeps none, so a cancel after
        // its answer just closes the panels.
        pendingWindowCaptureCancellation_ = std::move(onPendingCaptureCancel);
    }
}

QList<ScreenshotOverlayController::PanelScreen> ScreenshotOverlayController::panelScreens() const
{
    // Pairs the platform's screens with the toolkit's by display id. The platform's order comes
    // first and sets the order of the panels; toolkit screens left over follow with a calculated
    // frame.
    QList<PanelScreen> result;
    QList<QScreen*> unmatched = QGuiApplication::screens();
    for (const WindowSystemScreen& screen : provider_->screens()) {
        // Without an id there is nothing to match on; a toolkit screen behind this entry is picked
        // up by the second loop.
        if (!screen.displayID) {
            continue;
        }
        const auto match = std::find_if(unmatched.begin(), unmatched.end(), [&](QScreen* s) {
            return provider_->displayID(*s) == screen.displayID;
        });
        if (match != unmatched.end()) {
            result.append(PanelScreen{*match, screen});
            // Taken out so that the second loop does not give the same screen another panel.
            unmatched.erase(match);
        }
    }
    for (QScreen* screen : unmatched) {
        result.append(PanelScreen{screen, windowSystemScreenOf(*screen)});
    }
    return result;
}

ScreenshotOverlayWindow* ScreenshotOverlayController::panelFor(QScreen* screen)
{
    // Entries of panels destroyed elsewhere have turned null, and the loop below dereferences
    // without a check.
    pool_.removeAll(nullptr);
    for (const auto& window : pool_) {
        // A panel of the current pick is in use and must not be handed out twice, even for the
        // same screen.
        if (window->targetScreen() == screen && !windows_.contains(window.data())) {
            return window.data();
        }
    }
    auto* window = new ScreenshotOverlayWindow(screen);
    pool_.append(window);
    return window;
}

void ScreenshotOverlayController::preparePanels()
{
    // The panels made here wait in the pool until buildPanel() asks for one on the same screen.
    for (const PanelScreen& screen : panelScreens()) {
        ScreenshotOverlayWindow* window = panelFor(screen.screen);
        window->windowNumber();  // makes the native window
    }
    // The first text drawn loads the fonts, which costs more than a whole warm presentation.
    QImage scratch(64, 64, QImage::Format_ARGB32_Premultiplied);
    scratch.fill(Qt::transparent);
    ScreenshotSelectionLayers layers;
    layers.update(Rect(8, 8, 20, 20), true, true,
                  ScreenshotOverlayView::instructionText(ScreenshotOverlayMode::region, AppLanguage::system),
                  QRectF(scratch.rect()), 6, 1);
    QPainter painter(&scratch);
    layers.paint(painter);
}

void ScreenshotOverlayController::releaseIdleMemory()
{
    // The panels themselves stay in the pool, so the next pick still finds its windows made; those
    // of the current pick keep their pixels because they are showing them.
    for (const auto& window : pool_) {
        if (window && !windows_.contains(window.data())) {
            window->releasePixels();
        }
    }
}

ScreenshotOverlayWindow* ScreenshotOverlayController::buildPanel(const PanelScreen& screen, ScreenshotOverlayMode mode,
                                                                 const QUuid& id, const AppStrings& strings,
                                                                 const QList<WindowCandidate>& candidates,
                                                                 const std::optional<FrozenScreenCapture>& frozenCapture)
{
    // The view stores these closures, and the controller may be gone when one of them runs.
    const QPointer<ScreenshotOverlayController> self(this);
    ScreenshotOverlayView::Callbacks callbacks;
    callbacks.onRegionSelected = [self, id](const QRect& pixels, ScreenshotOverlayView&) {
        if (self) {
            self->finishRegionSelection(pixels, id);
        }
    };
    callbacks.onWindowSelected = [self, id](const WindowCandidate& window) {
        if (self) {
            self->finishWindowSelection(window, id);
        }
    };
    callbacks.onWindowHover = [self, id](const std::optional<WindowCandidate>& window) {
        if (self) {
            self->updateHoveredWindow(window, id);
        }
    };
    callbacks.onCancel = [self, id] {
        if (self) {
            self->cancel(id);
        }
    };
    callbacks.onRegionDragged = [self, id](const std::optional<QRect>& pixels, ScreenshotOverlayView& view) {
        if (self) {
            self->updateRegionDrag(pixels, view, id);
        }
    };

    ScreenshotOverlayWindow* window = panelFor(screen.screen);
    // A pooled panel may date from before its screen was moved or resized, so it is placed anew at
    // each use.
    window->placeOnScreen();
    const QSize size = screen.screen->geometry().size();
    // The frame is in points and the size in toolkit units, and their ratio is the panel's scale:
    // a frame 1920 points wide over 1536 units gives 1.25 points a unit.
    const OverlayPanelGeometry geometry{screen.windowSystem.frame, Size{double(size.width()), double(size.height())}};
    auto* view = new ScreenshotOverlayView(mode, screen.windowSystem.displayID, strings,
                                           mode == ScreenshotOverlayMode::window ? candidates : QList<WindowCandidate>{},
                                           ScreenshotOverlayPresentation{}, std::move(callbacks), geometry);
    // Stays null when nothing was frozen or the frozen capture has no snapshot for this display.
    QImage image;
    if (frozenCapture) {
        if (const auto snapshot = frozenCapture->snapshot(screen.windowSystem.displayID)) {
            image = snapshot->image;
        }
    }
    view->setSnapshot(image);
    // Backdrop, veil and content are in place before show(), so that the panel does not come up
    // empty.
    window->showBackdrop(*provider_, shownBackdrop(*view, image, *screen.screen), veilOf(view->presentation()));
    window->setContentView(view);
    window->show();
    window->raise();
    return window;
}

void ScreenshotOverlayController::focusPanelUnderPointer()
{
    for (ScreenshotOverlayWindow* window : windows_) {
        window->raise();
    }
    if (windows_.isEmpty()) {
        return;
    }
    const QPoint pointer = QCursor::pos();
    // Serves when the pointer is over no panel, so that one of them still takes the keyboard.
    ScreenshotOverlayWindow* chosen = windows_.first();
    for (ScreenshotOverlayWindow* window : windows_) {
        if (window->geometry().contains(pointer)) {
            chosen = window;
            break;
        }
    }
    // Raised again after the loop above, which left the last panel on top.
    chosen->raise();
    // activateWindow() makes the panel the active window, and setFocus() then chooses the widget
    // inside it that gets the keys.
    chosen->activateWindow();
    if (ScreenshotOverlayView* view = chosen->contentView()) {
        view->setFocus(Qt::OtherFocusReason);
    }
}

QList<ScreenshotOverlayView*> ScreenshotOverlayController::views() const
{
    QList<ScreenshotOverlayView*> result;
    for (ScreenshotOverlayWindow* window : windows_) {
        // Panels without a content view are skipped, so an index into this list need not fit
        // windows_.
        if (ScreenshotOverlayView* view = window->contentView()) {
            result.append(view);
        }
    }
    return result;
}

QList<WindowCandidate> ScreenshotOverlayController::windowCandidates(
    const std::optional<FrozenScreenCapture>& frozenCapture) const
{
    QList<WindowSystemScreen> screens;
    for (const PanelScreen& screen : panelScreens()) {
        screens.append(screen.windowSystem);
    }
    const std::int32_t ownProcess = std::int32_t(QCoreApplication::applicationPid());
    // The list frozen together with the images is preferred, since windows may have moved since
    // and would no longer lie where the picture shows them.
    if (frozenCapture && frozenCapture->windows) {
        // The namespace is spelled out because the member of the same name hides the free function
        // here.
        return tavrinox::windowCandidates(*frozenCapture->windows, desktopUnionFrame(screens), ownProcess);
    }
    try {
        const ShareableContent content = provider_->shareableContent();
        return tavrinox::windowCandidates(content.windows, desktopUnionFrame(screens), ownProcess);
    } catch (const std::exception&) {
        // An unreadable window list offers nothing; the pick can then only be cancelled.
        return {};
    }
}

void ScreenshotOverlayController::finishRegionSelection(const QRect& pixels, const QUuid& sessionID)
{
    // The id outlives the session, so this test stops events of another pick, while the session
    // taken below stops a second answer to this one.
    if (activePresentationID_ != sessionID) {
        return;
    }
    // Only the part the capture keeps is selected: the share on the screen holding most of it.
    const std::optional<KeptPart> kept = keptPart(pixels);
    // A click without a drag, or a tiny drag, cancels exactly as Escape does.
    if (!kept || kept->viewRect.width() < 4 || kept->viewRect.height() < 4 || !kept->view->parentWidget()) {
        // The threshold is 4 view units on both sides: 200 by 3 cancels, 4 by 4 is accepted. A
        // view without a parent is no longer in a panel and cancels too.
        cancel(sessionID);
        return;
    }
    const Rect appKitRect = kept->view->panelGeometry().toWindowSystem(kept->viewRect);
    // Taking the session removes it, so from here on neither a second selection nor a cancel can
    // answer the same caller.
    const auto session = sessions_.takeContinuationSession<RegionSelection>(sessionID);
    if (!session) {
        return;
    }
    QList<WindowSystemScreen> screens;
    for (const PanelScreen& screen : panelScreens()) {
        screens.append(screen.windowSystem);
    }
    RegionSelection selection;
    selection.appKitRect = appKitRect;
    // The flip is against the union of all screens and not the selected one: with a union from 0
    // to 1080, a selection from y = 200 to 500 starts at 1080 − 500 = 580.
    selection.captureRect = flippedInDesktop(appKitRect, desktopUnionFrame(screens));
    for (ScreenshotOverlayWindow* window : windows_) {
        selection.excludedWindowIDs.append(window->windowNumber());
    }
    // Comes before complete(), which may let the caller continue, and the caller may then dismiss
    // these panels or begin another pick.
    freezeRegionSelection(appKitRect);
    session->complete(selection);
}

void ScreenshotOverlayController::freezeRegionSelection(const Rect& appKitRect)
{
    for (ScreenshotOverlayView* v : views()) {
        // Mouse events now pass the view by, so no new drag can start while the frozen panels
        // remain up.
        v->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        v->clearDragPoints();
        // The kept part lies on one screen, so the view that contains it shows the selection and
        // the others show none.
        v->setFrozenSelection(v->panelGeometry().screenFrame.contains(appKitRect)
                                  ? std::optional<Rect>(v->panelGeometry().toView(appKitRect))
                                  : std::nullopt);
        v->setCursor(Qt::ArrowCursor);
        v->redrawCanvas();
    }
}

std::optional<ScreenshotOverlayController::KeptPart> ScreenshotOverlayController::keptPart(const QRect& pixels) const
{
    // Shares are weighed in pixels, as the frozen screen's crop weighs them: a screen of twice
    // the scale holds four times the pixels of the same points.
    const QList<ScreenshotOverlayView*> shown = views();
    QList<Rect> screenPixels;
    // Both lists are filled in the same order, so the position of a frame found below is also that
    // of its view.
    for (ScreenshotOverlayView* v : shown) {
        const QRect frame = pixelFrame(v->screenAtScale());
        screenPixels.append(Rect(frame.x(), frame.y(), frame.width(), frame.height()));
    }
    // With two 1920×1080 screens side by side, a drag from x = 1800 to 2400 has 120 columns on the
    // first and 480 on the second, so the second one's share is kept.
    const std::optional<Rect> part = CaptureDisplaySelector::keptPart(
        Rect(pixels.x(), pixels.y(), pixels.width(), pixels.height()), screenPixels);
    if (!part) {
        return std::nullopt;
    }
    // The part comes back without its screen, which is found again as the frame that contains it.
    const auto holder = std::find_if(screenPixels.cbegin(), screenPixels.cend(),
                                     [&](const Rect& frame) { return frame.contains(*part); });
    if (holder == screenPixels.cend()) {
        return std::nullopt;
    }
    ScreenshotOverlayView* view = shown[holder - screenPixels.cbegin()];
    // Clipped to the view, so that a conversion that comes out slightly larger cannot reach past
    // its edge.
    const Rect viewRect = view->viewRectOf(QRect(int(part->minX()), int(part->minY()), int(part->width()),
                                                 int(part->height())))
                              .intersection(Rect(0, 0, view->width(), view->height()));
    return KeptPart{view, viewRect};
}

void ScreenshotOverlayController::updateRegionDrag(const std::optional<QRect>& pixels, ScreenshotOverlayView& view,
                                                   const QUuid& sessionID)
{
    if (activePresentationID_ != sessionID) {
        return;
    }
    // Only what the capture will keep shows, on its own screen; the rest of a drag across
    // screens is veiled like everything else.
    const std::optional<KeptPart> kept = pixels ? keptPart(*pixels) : std::nullopt;
    // Each view is set at each move: when the larger share passes to another screen, the former
    // one has to lose its selection. As finishRegionSelection() uses the same keptPart(), what
    // shows during the drag is what gets selected.
    for (ScreenshotOverlayView* v : views()) {
        if (kept) {
            v->setDragSelection(v == kept->view ? std::optional<Rect>(kept->viewRect) : std::nullopt);
        } else {
            // Nothing kept yet (a press without movement): the point pressed, where it was.
            v->setDragSelection(v == &view && pixels ? std::optional<Rect>(view.viewRectOf(*pixels)) : std::nullopt);
        }
    }
}

void ScreenshotOverlayController::finishWindowSelection(const WindowCandidate& window, const QUuid& sessionID)
{
    if (activePresentationID_ != sessionID) {
        return;
    }
    // activePresentationID_ stays set although the session is gone, and cancel() relies on that to
    // reach the caller's running capture.
    const auto session = sessions_.takeContinuationSession<WindowCandidate>(sessionID);
    if (!session) {
        return;
    }
    for (ScreenshotOverlayView* v : views()) {
        // Unlike a region, a window may reach over several screens, so each view gets the whole
        // frame in its own coordinates, even where parts lie outside it.
        v->setFrozenSelection(v->panelGeometry().toView(window.appKitFrame));
        v->clearDragPoints();
        v->setCursor(Qt::ArrowCursor);
        v->redrawCanvas();
    }
    session->complete(window);
}

void ScreenshotOverlayController::updateHoveredWindow(const std::optional<WindowCandidate>& window,
                                                      const QUuid& sessionID)
{
    // The pointer reports the same window many times while it moves over it; those repeats end
    // here and do not touch the views.
    if (activePresentationID_ != sessionID || selectedWindow_ == window) {
        return;
    }
    selectedWindow_ = window;
    // Views of other screens are told as well, because the window may extend onto them or the
    // hover may have left them.
    for (ScreenshotOverlayView* v : views()) {
        v->setHoveredWindow(window);
    }
}

void ScreenshotOverlayController::cancel(const QUuid& sessionID)
{
    if (activePresentationID_ != sessionID) {
        return;
    }
    activePresentationID_.reset();
    const std::shared_ptr<OverlayCancellableSession> session = sessions_.takeSession(sessionID);
    std::function<void()> pending;
    // Copied out of the member, which is cleared before the call.
    if (!session) {
        // The window was already chosen and the caller is capturing it.
        pending = pendingWindowCaptureCancellation_;
    }
    pendingWindowCaptureCancellation_ = nullptr;
    // The panels close before the caller hears of the cancel. In the other order, a new pick
    // started in response would have its panels closed by this call.
    dismiss(false);
    if (session) {
        session->cancel();
    } else if (pending) {
        pending();
    }
}

void ScreenshotOverlayController::cancelActiveSession()
{
    activePresentationID_.reset();
    const bool delivered = sessions_.cancelActiveSession();
    // Panels can be up without a session, since they remain after an answer; they are closed here
    // as well.
    if (delivered || !windows_.isEmpty()) {
        dismiss(false);
    }
}

void ScreenshotOverlayController::dismiss(bool animated)
{
    // The monitor is stopped ahead of the early return, so that Escape is released even if no
    // panel was made.
    escapeKeyMonitor_.stop();
    pendingWindowCaptureCancellation_ = nullptr;
    // Emptied before the closing begins, so code that runs meanwhile no longer sees these panels
    // as in use.
    const QList<ScreenshotOverlayWindow*> panels = std::exchange(windows_, {});
    if (panels.isEmpty()) {
        return;
    }
    QList<QWidget*> widgets;
    for (ScreenshotOverlayWindow* window : panels) {
        widgets.append(window);
    }
    if (animated) {
        // A fading panel must not be reused: its fade would close the next pick's panel.
        for (ScreenshotOverlayWindow* window : panels) {
            pool_.removeAll(window);
        }
        // Out of the pool, the panels are left to this closure, which deletes them when the fade
        // ends. The QPointers cover a panel destroyed before that.
        const QList<QPointer<ScreenshotOverlayWindow>> fading(panels.cbegin(), panels.cend());
        dismissOverlayWindows(widgets, true, [fading] {
            for (const auto& window : fading) {
                if (window) {
                    window->deleteLater();
                }
            }
        });
        return;
    }
    // Here the panels stay in the pool, ready for the next pick on their screens.
    dismissOverlayWindows(widgets, false);
}

void ScreenshotOverlayController::dismissIfIdle()
{
    // An open session means that a caller is still waiting for an answer, and without panels the
    // user could not give one. With none open, what remains is a frozen pick already answered.
    if (sessions_.activeSession()) {
        return;
    }
    activePresentationID_.reset();
    dismiss(false);
}

void ScreenshotOverlayController::screensChanged()
{
    if (activePresentationID_) {
        cancel(*activePresentationID_);
    }
    // Panels of screens that are gone cannot be reused.
    for (const auto& window : pool_) {
        // Deletion is deferred, so the pool's size does not change during the loop; the entry
        // turns null later and panelFor() removes it.
        if (window && !window->targetScreen() && !windows_.contains(window.data())) {
            window->deleteLater();
        }
    }
}

} // namespace tavrinox
