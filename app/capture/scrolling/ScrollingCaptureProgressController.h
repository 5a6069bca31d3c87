#pragma once

// Owns the progress panel of the one running scrolling capture: shows it at the top centre of
// the screen that holds most of the region (elsewhere when that would cover the region), feeds
// it progress, signals Finish and Cancel (and Escape, through the overlay Escape monitor) and
// takes it away. While shown, the panel is listed in the capture exclusions. One instance for the life
// of the process; GUI thread only.

#include "app/capture/overlay/OverlayEscapeKeyMonitor.h"
#include "app/capture/scrolling/ScrollingCaptureProgressPanel.h"
#include "app/capture/scrolling/ScrollingCaptureTypes.h"
#include "app/foundation/localization/AppStrings.h"
#include "core/geometry/Geometry.h"
#include "platform/GlobalHotkeyRegistrar.h"
#include "platform/ScreenCaptureProvider.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QRect>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

namespace tavrinox {

class CaptureExclusionRegistry;
class FloatingWindowHints;

class ScrollingCaptureProgressController : public QObject {
    Q_OBJECT
public:
    // The registrar must outlive the controller; hints and exclusions may be absent.
    ScrollingCaptureProgressController(GlobalHotkeyRegistrar& registrar, std::shared_ptr<FloatingWindowHints> hints,
                                       std::shared_ptr<CaptureExclusionRegistry> exclusions, QObject* parent = nullptr);
    ~ScrollingCaptureProgressController() override;

    // `near`: the selected region in capture coordinates.
    void show(const AppStrings& strings, const Rect& near);
    // A report that nothing joins (repeating or unaligned content) is shown in the warning colour
    // until something new is joined.
    // Resumes once the panel is on the screen, so that the capture layer lists it and a grab can
    // leave it out (the first one included); after `limit` at the latest, or at once while hidden.
    QCoro::Task<> whenShown(std::chrono::milliseconds limit);
    void update(int frameCount, int outputHeight, int maximumOutputHeight, ScrollingCaptureProgressPhase phase);
    // finishRequested() and cancelRequested() while shown; nothing otherwise.
    void requestFinish();
    void requestCancel();
    // Safe at any time.
    void dismiss();

    ScrollingCaptureProgressPanel* panel() const { return panel_; }
    // The panel's window number; 0 while hidden.
    std::uint32_t windowNumber() const;
    const OverlayEscapeKeyMonitor& escapeKeyMonitor() const { return escapeKeyMonitor_; }

    // Top left of the panel in toolkit coordinates: centred 24 below the top of the available
    // area of the screen holding most of the region (capture coordinates), unless that covers the
    // region; then the next place off it (ScrollingProgressPanelPlacement); none without screens.
    static std::optional<QPoint> panelOrigin(const Rect& region);

signals:
    // The user's Finish, and Cancel or Escape, while the panel shows.
    void finishRequested();
    void cancelRequested();

private:
    QPointer<ScrollingCaptureProgressPanel> panel_;
    bool shown_ = false;  // from show() to dismiss()
    OverlayEscapeKeyMonitor escapeKeyMonitor_;
    std::shared_ptr<FloatingWindowHints> hints_;
    std::shared_ptr<CaptureExclusionRegistry> exclusions_;
    AppStrings strings_;
    std::optional<ScrollingCaptureProgressPhase> notice_;
};

} // namespace tavrinox
