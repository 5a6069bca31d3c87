#pragma once

// Runs one colour pick over the whole desktop: photographs every screen, covers each with a
// picker panel over its photograph, and hands exactly one sample (or error) to the caller once
// the panels have closed. A new pick, Escape or cancelActiveSession() ends the open one with
// ColorPickerOverlayError::cancelled. One instance per owner (the application state, each
// annotation editor); GUI thread only.

#include "app/capture/ScreenCaptureKitService.h"
#include "app/capture/overlay/OverlayEscapeKeyMonitor.h"
#include "app/capture/overlay/OverlaySessionRegistry.h"
#include "app/color/ColorPickerOverlayView.h"
#include "app/color/ColorPickerOverlayWindow.h"
#include "app/foundation/localization/AppStrings.h"
#include "core/color/ColorModel.h"
#include "platform/GlobalHotkeyRegistrar.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUuid>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace tavrinox {

class ColorPickerOverlayController : public QObject {
    Q_OBJECT
public:
    // The screens' frozen images by display number.
    using SnapshotMap = QHash<std::uint32_t, QImage>;
    // Photographs the screens; a screen whose capture fails has no entry.
    using SnapshotSource = std::function<QCoro::Task<SnapshotMap>()>;

    // The registrar carries the Escape grab and must outlive the controller. Without a snapshot
    // source the screens are captured through the provider.
    ColorPickerOverlayController(std::shared_ptr<ScreenCaptureProvider> provider, GlobalHotkeyRegistrar& registrar,
                                 SnapshotSource snapshotSource = {}, QObject* parent = nullptr);
    ~ColorPickerOverlayController() override;

    // The confirmed sample, in the encoding in force when the user confirmed. Throws
    // ColorPickerOverlayError::cancelled or ::emptyImage (confirmed where nothing was read).
    // `snapshots`: the screens' images to pick from; none: photographed now.
    QCoro::Task<ColorSample> selectColor(ColorEncoding encoding, AppStrings strings,
                                         std::optional<SnapshotMap> snapshots = std::nullopt);
    // Ends the open pick at once (its caller gets `cancelled` after the panels are gone); safe
    // when idle.
    void cancelActiveSession();

    // Session handlers, each bound to its request.
    void completeSession(const QUuid& id, const ColorSample& sample);
    void failSession(const QUuid& id, std::exception_ptr error);
    void cancelSession(const QUuid& id);
    void updateEncoding(ColorEncoding encoding, const QUuid& id);

    const QList<ColorPickerOverlayWindow*>& windows() const { return windows_; }
    ColorEncoding encoding() const { return encoding_; }
    const std::optional<QUuid>& activeSessionID() const { return activeSessionID_; }
    bool hasPendingSession() const { return bool(sessions_.activeSession()); }
    OverlayEscapeKeyMonitor& escapeKeyMonitor() { return escapeKeyMonitor_; }

private:
    QCoro::Task<SnapshotMap> captureScreenSnapshots() const;
    void presentWindows(const SnapshotMap& snapshots, const AppStrings& strings, const QUuid& id);
    // Takes the panels off the screen; `completion` runs once they are closed.
    void closeWindows(bool animated, std::function<void()> completion = {});
    void takeOffLeavingPanels();
    void finishSession(const QUuid& id, std::function<void(OverlayContinuationSession<ColorSample>&)> resume);

    std::shared_ptr<ScreenCaptureProvider> provider_;
    SnapshotSource snapshotSource_;
    QList<ColorPickerOverlayWindow*> windows_;
    OverlaySessionRegistry sessions_;
    std::optional<QUuid> activeSessionID_;
    ColorEncoding encoding_ = ColorEncoding::sRGB;
    // Panels were closed at once by a cancellation; the next pick lets them leave the screen
    // before it photographs it.
    bool panelsJustClosed_ = false;
    // Panels of an answered pick, fading out; a new pick takes them off before its photographs.
    QList<QPointer<ColorPickerOverlayWindow>> leaving_;
    OverlayEscapeKeyMonitor escapeKeyMonitor_;
};

} // namespace tavrinox
