#pragma once

// Lets the user point at what to capture: one panel per screen over that screen's frozen image,
// a dragged region or a clicked window, and the answer handed to the waiting caller exactly
// once. The panels stay up, showing the answer, until the caller dismisses them. One instance
// for the life of the process; GUI thread only.

#include "app/capture/FrozenScreenCapture.h"
#include "app/capture/overlay/OverlayEscapeKeyMonitor.h"
#include "app/capture/overlay/OverlaySessionRegistry.h"
#include "app/capture/selection/RegionSelection.h"
#include "app/capture/selection/ScreenshotOverlayError.h"
#include "app/capture/selection/ScreenshotOverlayMode.h"
#include "app/capture/selection/ScreenshotOverlayView.h"
#include "app/capture/selection/ScreenshotOverlayWindow.h"
#include "app/foundation/localization/AppStrings.h"
#include "core/capture/WindowCandidate.h"
#include "platform/GlobalHotkeyRegistrar.h"
#include "platform/ScreenCaptureProvider.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class QScreen;

namespace tavrinox {

class ScreenshotOverlayController : public QObject {
    Q_OBJECT
public:
    // A screen as the panels see it: the toolkit's screen and the same screen in window-system
    // coordinates with its display number.
    struct PanelScreen {
        QScreen* screen = nullptr;
        WindowSystemScreen windowSystem;
    };

    // The provider lists the screens and the windows; the registrar carries the Escape grab.
    // Both must outlive the controller.
    ScreenshotOverlayController(std::shared_ptr<ScreenCaptureProvider> provider, GlobalHotkeyRegistrar& registrar,
                                QObject* parent = nullptr);
    ~ScreenshotOverlayController() override;

    // Throws ScreenshotOverlayError::cancelled on Escape, a region under 4 x 4 points, a newer
    // pick or cancelActiveSession().
    QCoro::Task<RegionSelection> selectRegion(AppStrings strings, std::optional<FrozenScreenCapture> frozenCapture);
    // `onPendingCaptureCancel` runs when Escape is pressed after a window was chosen, while the
    // caller is still capturing it.
    QCoro::Task<WindowCandidate> selectWindow(AppStrings strings, std::optional<FrozenScreenCapture> frozenCapture,
                                              std::function<void()> onPendingCaptureCancel);

    // Cancels whatever pick is open and removes the panels; safe at any time.
    void cancelActiveSession();
    // Removes the panels and stops listening for Escape; leaves the session alone.
    void dismiss(bool animated);
    // For a flow that is done with the panels: removes them unless a newer pick is open.
    void dismissIfIdle();

    // Handlers of the panels' views, each bound to its presentation.
    void finishRegionSelection(const QRect& pixels, const QUuid& sessionID);
    void finishWindowSelection(const WindowCandidate& window, const QUuid& sessionID);
    void updateHoveredWindow(const std::optional<WindowCandidate>& window, const QUuid& sessionID);
    void updateRegionDrag(const std::optional<QRect>& pixels, ScreenshotOverlayView& view, const QUuid& sessionID);
    void cancel(const QUuid& sessionID);

    // The pickable windows, front to back, without this process's own windows: from the list
    // read with the frozen screen when it has one, else from the layer now.
    QList<WindowCandidate> windowCandidates(const std::optional<FrozenScreenCapture>& frozenCapture) const;
    // The screens in the platform's order (primary first), then any the platform does not know.
    QList<PanelScreen> panelScreens() const;

    // Makes the native panels of the current screens ahead of the first pick.
    void preparePanels();
    // Lets the hidden panels give back their pixels; the panels themselves stay for reuse.
    void releaseIdleMemory();

    const QList<ScreenshotOverlayWindow*>& windows() const { return windows_; }
    const std::optional<QUuid>& activePresentationID() const { return activePresentationID_; }
    const std::optional<WindowCandidate>& selectedWindow() const { return selectedWindow_; }
    OverlaySessionRegistry& sessions() { return sessions_; }
    OverlayEscapeKeyMonitor& escapeKeyMonitor() { return escapeKeyMonitor_; }
    bool hasPendingWindowCaptureCancellation() const { return bool(pendingWindowCaptureCancellation_); }

private:
    void present(ScreenshotOverlayMode mode, const QUuid& id, std::shared_ptr<OverlayCancellableSession> session,
                 const AppStrings& strings, const std::optional<FrozenScreenCapture>& frozenCapture,
                 std::function<void()> onPendingCaptureCancel);
    ScreenshotOverlayWindow* buildPanel(const PanelScreen& screen, ScreenshotOverlayMode mode, const QUuid& id,
                                        const AppStrings& strings, const QList<WindowCandidate>& candidates,
                                        const std::optional<FrozenScreenCapture>& frozenCapture);
    ScreenshotOverlayWindow* panelFor(QScreen* screen);
    void focusPanelUnderPointer();
    // The answer stays on screen, on the screen that holds it (window-system coordinates).
    void freezeRegionSelection(const Rect& appKitRect);
    struct KeptPart {
        ScreenshotOverlayView* view = nullptr;
        Rect viewRect;  // the view's coordinates, whole points
    };
    // The part of a dragged rectangle (desktop pixels) that a capture keeps: the share on the
    // panel screen holding most of its pixels.
    std::optional<KeptPart> keptPart(const QRect& pixels) const;
    void screensChanged();
    QList<ScreenshotOverlayView*> views() const;

    std::shared_ptr<ScreenCaptureProvider> provider_;
    QList<ScreenshotOverlayWindow*> windows_;
    OverlaySessionRegistry sessions_;
    std::optional<QUuid> activePresentationID_;
    std::optional<WindowCandidate> selectedWindow_;
    OverlayEscapeKeyMonitor escapeKeyMonitor_;
    std::function<void()> pendingWindowCaptureCancellation_;
    // Every panel ever made, in use or resting hidden; owned here.
    QList<QPointer<ScreenshotOverlayWindow>> pool_;
};

} // namespace tavrinox
