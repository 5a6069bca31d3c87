/*
 * Holds the current shortcuts and keeps the registered hotkeys, conflict reports and error texts
 * in step with them. A change is first checked against a copy of the map; a blocking conflict ends
 * it there, otherwise it is stored, the reports are refreshed and the hotkeys are registered
 * again. The outcome of each registration comes back through signals of the runtime controller.
 * While recorders are active, a counter holds registration back until the last one ends.
 */
#include "app/foundation/shortcuts/ShortcutBindings.h"


#include "app/foundation/DebugLogStore.h"
#include "app/foundation/hotkeys/HotkeyService.h"
#include "app/foundation/localization/AppStrings.h"
#include "app/foundation/shortcuts/ShortcutConflictMessages.h"
#include "app/foundation/shortcuts/ShortcutRuntimeController.h"
#include "app/foundation/shortcuts/ShortcutActionTexts.h"
#include "core/logging/LogMetadataSanitizer.h"
#include "core/shortcuts/ShortcutConflictDetector.h"
#include "core/shortcuts/ShortcutStore.h"

namespace tavrinox {

namespace {

// Limits the error description that goes into both the log and the text shown to the user.
constexpr int kMaxLoggedDescription = 500;

// Takes the first blocking conflict in report order. Conflicts of other severities are passed
// over, so a report holding just those gives no result.
std::optional<ShortcutConflict> firstBlocking(const ShortcutConflictReport& report)
{
    for (const ShortcutConflict& conflict : report.conflicts) {
        if (conflict.severity == ShortcutConflictSeverity::blocking) {
            return conflict;
        }
    }
    return std::nullopt;
}

} // namespace

// The shortcuts are loaded through runtime_, because the parameter is empty after the move. This
// requires runtime_ to be declared before shortcuts_ in the class, as members are initialised in
// declaration order.
ShortcutBindings::ShortcutBindings(std::unique_ptr<ShortcutRuntimeController> runtime, const AppStrings& strings,
                                   DebugLogStore& log, QObject* parent)
    : QObject(parent), runtime_(std::move(runtime)), strings_(strings), log_(log),
      shortcuts_(runtime_->shortcutStore().loadShortcuts())
{
    // Each specific signal also raises the general one, so a listener can follow either and the
    // emitting code names just the specific signal.
    for (auto change : {&ShortcutBindings::shortcutsChanged, &ShortcutBindings::reportsChanged,
                        &ShortcutBindings::probeMessagesChanged, &ShortcutBindings::updateErrorsChanged}) {
        connect(this, change, this, &ShortcutBindings::changed);
    }
    connect(runtime_.get(), &ShortcutRuntimeController::hotkeyPressed, this, &ShortcutBindings::actionTriggered);
    connect(runtime_.get(), &ShortcutRuntimeController::registered, this, &ShortcutBindings::noteRegistered);
    connect(runtime_.get(), &ShortcutRuntimeController::registrationFailed, this,
            &ShortcutBindings::noteRegistrationFailed);
}

ShortcutBindings::~ShortcutBindings() { unregisterHotkeys(); }

// Tells whether a hotkey service exists, not whether each shortcut was accepted; single failures
// arrive through noteRegistrationFailed.
bool ShortcutBindings::areHotkeysRegistered() const { return runtime_->hotkeyService() != nullptr; }

void ShortcutBindings::unregisterHotkeys()
{
    if (HotkeyService* service = runtime_->hotkeyService()) {
        service->unregisterAll();
    }
    runtime_->dropHotkeyService();
}

void ShortcutBindings::removeUpdateError(const QString& actionID)
{
    if (updateErrors_.remove(actionID) > 0) {
        emit updateErrorsChanged();
    }
}

// Both kinds of earlier error for this action are cleared first, so a message about the previous
// attempt does not outlive the new one.
void ShortcutBindings::update(const QString& actionID, const Shortcut& shortcut)
{
    removeUpdateError(actionID);
    registrationFailures_.remove(actionID);

    // The check runs on a copy that already contains the new shortcut. If it is refused,
    // shortcuts_ still holds the old one.
    ShortcutMap candidates = shortcuts_;
    candidates.insert(actionID, shortcut);
    const ShortcutConflictReport report = ShortcutConflictDetector::report(shortcut, candidates, actionID);
    const AppLanguage language = strings_.language;
    if (const std::optional<ShortcutConflict> blocking = firstBlocking(report)) {
        const QString text = ShortcutActionTexts::refusal(
            shortcut.displayString(),
            shortcutConflictMessage(ShortcutConflictSeverity::blocking, *blocking, shortcut, language), language);
        emit statusReported(text);
        updateErrors_.insert(actionID, text);
        emit updateErrorsChanged();
        log_.log(DebugLogLevel::warning, QStringLiteral("Shortcut update blocked"),
                 {{QStringLiteral("action"), actionID},
                  {QStringLiteral("shortcut"), shortcut.displayString()},
                  {QStringLiteral("reason"), blocking->message}});
        // Recording may have released the hotkeys. After a refusal the old set has to work again,
        // though registerHotkeys does nothing while a recorder is still active.
        if (!areHotkeysRegistered()) {
            registerHotkeys();
        }
        return;
    }

    shortcuts_ = runtime_->shortcutStore().updateShortcut(actionID, shortcut);
    emit shortcutsChanged();
    // Released before the refresh, so the reports are made while this object holds no hotkeys of
    // its own.
    unregisterHotkeys();
    refreshReports();
    // An action without a report counts as not blocked. At this point the shortcut is stored
    // either way; the result just selects the status text.
    const std::optional<ShortcutConflict> stillBlocking =
        reports_.contains(actionID) ? firstBlocking(reports_.value(actionID)) : std::nullopt;
    if (stillBlocking) {
        emit statusReported(ShortcutActionTexts::storedButBlocked(
            shortcutConflictMessage(ShortcutConflictSeverity::blocking, *stillBlocking, shortcut, language), language));
    } else {
        emit statusReported(ShortcutActionTexts::updated(shortcut.displayString(), language));
    }
    registerHotkeys();
}

void ShortcutBindings::registerHotkeys()
{
    // A recorder still listening needs every combination; its end registers them.
    if (activeRecorders_ > 0) {
        return;
    }
    // The old set is dropped first, so the map is registered as a whole and no replaced
    // combination stays behind.
    unregisterHotkeys();
    runtime_->registerAll(shortcuts_);
}

void ShortcutBindings::noteRegistered(CaptureAction action, const Shortcut& shortcut)
{
    const QString actionID = rawValue(action);
    // Clears the error only if it came from a failed registration. After a refused update the old
    // shortcut is registered again and lands here; its action is not in registrationFailures_, so
    // the refusal text stays visible.
    if (registrationFailures_.remove(actionID)) {
        removeUpdateError(actionID);
    }
    log_.log(DebugLogLevel::info, QStringLiteral("Hotkey registered"),
             {{QStringLiteral("action"), actionID}, {QStringLiteral("shortcut"), shortcut.displayString()}});
}

void ShortcutBindings::noteRegistrationFailed(CaptureAction action, const Shortcut& shortcut, const HotkeyError& error)
{
    const QString actionID = rawValue(action);
    const QString description =
        LogMetadataSanitizer::sanitizeErrorDescription(error.description(), kMaxLoggedDescription);
    const QString text =
        ShortcutActionTexts::registrationFailed(shortcut.displayString(), description, strings_.language);
    emit statusReported(text);
    // Marks the error as a registration failure, which is what lets a later success remove it.
    registrationFailures_.insert(actionID);
    updateErrors_.insert(actionID, text);
    emit updateErrorsChanged();
    log_.log(DebugLogLevel::error, QStringLiteral("Hotkey registration failed"),
             {{QStringLiteral("action"), actionID},
              {QStringLiteral("shortcut"), shortcut.displayString()},
              {QStringLiteral("error"), description}});
}

void ShortcutBindings::refreshReports()
{
    ShortcutRuntimeController::ShortcutReports refreshed =
        runtime_->refreshShortcutRegistrations(shortcuts_, strings_.language);
    reports_ = std::move(refreshed.conflictReports);
    emit reportsChanged();
    probeMessages_ = std::move(refreshed.availabilityTexts);
    emit probeMessagesChanged();
}

// Counts recorders instead of keeping a flag. With two of them the count goes 1, 2, then 1 when
// the first ends, and hotkeys return when the second brings it to 0.
void ShortcutBindings::setRecording(bool recording)
{
    if (recording) {
        ++activeRecorders_;
        emit activeRecorderCountChanged();
        unregisterHotkeys();
        emit statusReported(strings_.text(AppStringKey::typeShortcut));
        return;
    }
    if (activeRecorders_ == 0) {
        // A recorder reporting its end twice: ignoring it keeps the count true, so a second
        // recorder still listening keeps every key combination.
        log_.log(DebugLogLevel::warning, QStringLiteral("Shortcut recording ended without a start"));
        return;
    }
    --activeRecorders_;
    emit activeRecorderCountChanged();
    // If the hotkeys are already registered, they are not torn down and registered a second time.
    if (activeRecorders_ == 0 && !areHotkeysRegistered()) {
        registerHotkeys();
    }
}

} // namespace tavrinox
