#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

#include "core/shortcuts/Shortcut.h"
#include "platform/GlobalHotkeyRegistrar.h"

namespace tavrinox {

// One pass of system-wide hot-key registrations. Each action's shortcut is registered under the
// signature "SHOT" and a number; a press is handed to the main thread and runs the action's
// handler, unless the same action was accepted less than a quarter of a second before.
// The owner calls unregisterAll() when the pass ends and then drops the service.
class HotkeyService : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void()>;  // runs on the main thread
    using Clock = std::function<double()>;  // seconds on a monotonic clock

    static constexpr double duplicateSuppressionInterval = 0.25;

    // Installs the service's press handler on the registrar, which must outlive the service.
    // Without a clock the monotonic clock of the process is used.
    explicit HotkeyService(GlobalHotkeyRegistrar& registrar, Clock clock = {}, QObject* parent = nullptr);
    // Releases whatever is still registered, so no grab or handler outlives the service.
    ~HotkeyService() override;

    // Throws HotkeyError when the window system refuses the combination; nothing is recorded then.
    void registerHotkey(const QString& actionID, const Shortcut& shortcut, Handler handler);
    void unregisterAll();
    // True when the action is registered here with an equal shortcut (label included).
    bool isRegistered(const QString& actionID, const Shortcut& shortcut) const;

    // The press handler given to the registrar: takes presses of this service's own hot keys,
    // hands them to the main thread and answers at once; passes every other press on.
    HotkeyStatus handleHotKeyEvent(const HotkeyPressEvent& event);
    // `pressTimeMs`: the window system's time of the press, when it gives one.
    void handlePressedHotKey(HotkeyIdentifier identifier, std::optional<std::uint32_t> pressTimeMs = std::nullopt);
    void fireAction(const QString& actionID, std::optional<std::uint32_t> pressTimeMs = std::nullopt);

    static quint32 carbonModifiers(ShortcutModifiers modifiers);
    static double monotonicSeconds();

    quint32 signature() const { return signature_; }
    quint32 nextID() const { return nextID_; }
    bool hasEventHandler() const { return eventHandlerRef_.has_value(); }

private:
    GlobalHotkeyRegistrar& registrar_;
    Clock clock_;

    std::optional<GlobalHotkeyRegistrar::HandlerRef> eventHandlerRef_;
    QHash<QString, GlobalHotkeyRegistrar::HotkeyRef> hotkeyRefs_;
    QHash<quint32, Handler> handlers_;
    QHash<quint32, QString> actionIDsByHotkeyID_;
    QHash<QString, quint32> hotkeyIDsByActionID_;
    QHash<quint32, Shortcut> shortcutsByHotkeyID_;
    // The last press that ran, per action: by the window system's time where it gave one (a busy
    // main thread can run two presses half a second apart within 0.25 s of each other), else by
    // the clock; the two clocks are never compared.
    struct Invocation {
        double seconds = 0;
        std::optional<std::uint32_t> pressTimeMs;
    };
    QHash<QString, Invocation> lastInvocationByActionID_;
    quint32 nextID_ = 1;
    quint32 signature_;
};

} // namespace tavrinox
