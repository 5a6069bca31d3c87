#pragma once

#include <QObject>

#include <functional>
#include <optional>

#include "platform/GlobalHotkeyRegistrar.h"

namespace tavrinox {

// Calls back when Escape is pressed while an overlay is up: inside the application through an
// application-wide event filter that swallows the key, and system-wide through an exclusive
// hot key for Escape under the signature "OVLY" (overlay windows often never get keyboard
// focus, and while the grab is held the key does not reach our windows at all). The callback
// always runs in a later turn of the event loop, never inside event handling. If the hot key
// cannot be had, the in-application path keeps working; nothing is reported. Main thread only.
class OverlayEscapeKeyMonitor : public QObject {
    Q_OBJECT
public:
    // The registrar must outlive the monitor.
    explicit OverlayEscapeKeyMonitor(GlobalHotkeyRegistrar& registrar, QObject* parent = nullptr);
    // Stops, so no handler or grab outlives the monitor.
    ~OverlayEscapeKeyMonitor() override;

    // Replaces any earlier registration of this monitor.
    void start(std::function<void()> onEscape);
    // Safe when not started.
    void stop();

    static quint32 signature();  // "OVLY"
    static constexpr quint32 hotkeyNumber = 1;

    bool isStarted() const { return localMonitorInstalled_; }
    bool hasEventHandler() const { return eventHandlerRef_.has_value(); }
    bool hasHotkey() const { return hotkeyRef_.has_value(); }

    // The press handler given to the registrar; passes presses of other signatures on.
    HotkeyStatus handleHotKeyEvent(const HotkeyPressEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void scheduleEscape();
    void runOnEscape();

    GlobalHotkeyRegistrar& registrar_;
    bool localMonitorInstalled_ = false;
    std::optional<GlobalHotkeyRegistrar::HandlerRef> eventHandlerRef_;
    std::optional<GlobalHotkeyRegistrar::HotkeyRef> hotkeyRef_;
    std::function<void()> onEscape_;
};

} // namespace tavrinox
