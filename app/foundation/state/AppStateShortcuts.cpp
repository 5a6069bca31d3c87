// Shortcut actions of AppState: changing one shortcut, the registration pass, the conflict and
// availability texts, the recorders switching hot keys off, and the action of a pressed hot key.

#include "app/foundation/state/AppState.h"

#include <QPointer>

#include "app/foundation/hotkeys/HotkeyService.h"
#include "app/foundation/shortcuts/ShortcutConflictMessages.h"
#include "app/foundation/shortcuts/ShortcutRuntimeController.h"
#include "app/foundation/state/ShortcutActionTexts.h"
#include "core/logging/LogMetadataSanitizer.h"
#include "core/shortcuts/ShortcutConflictDetector.h"
#include "core/shortcuts/ShortcutStore.h"

namespace tavrinox {

namespace {

constexpr int kMaxLoggedDescription = 500;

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


bool AppState::areHotkeysRegistered() const
{
    return shortcutRuntime_->hotkeyService() != nullptr;
}

void AppState::unregisterHotkeys()
{
    if (!shortcutRuntime_) {
        return;
    }
    if (HotkeyService* service = shortcutRuntime_->hotkeyService()) {
        service->unregisterAll();
    }
    shortcutRuntime_->dropHotkeyService();
}

void AppState::updateShortcut(const QString& actionID, const Shortcut& shortcut)
{
    if (shortcutUpdateErrors_.remove(actionID) > 0) {
        emit shortcutUpdateErrorsChanged();
    }
    shortcutRegistrationFailures_.remove(actionID);

    ShortcutMap candidates = shortcuts_;
    candidates.insert(actionID, shortcut);
    const ShortcutConflictReport report = ShortcutConflictDetector::report(shortcut, candidates, actionID);
    const AppLanguage language = strings_.language;
    if (const std::optional<ShortcutConflict> blocking = firstBlocking(report)) {
        const QString text = ShortcutActionTexts::refusal(
            shortcut.displayString(),
            shortcutConflictMessage(ShortcutConflictSeverity::blocking, *blocking, shortcut, language), language);
        setLastStatus(text);
        shortcutUpdateErrors_.insert(actionID, text);
        emit shortcutUpdateErrorsChanged();
        log(DebugLogLevel::warning, QStringLiteral("Shortcut update blocked"),
            {{QStringLiteral("action"), actionID},
             {QStringLiteral("shortcut"), shortcut.displayString()},
             {QStringLiteral("reason"), blocking->message}});
        if (!areHotkeysRegistered()) {
            registerHotkeys();
        }
        return;
    }

    shortcuts_ = shortcutRuntime_->shortcutStore().updateShortcut(actionID, shortcut);
    emit shortcutsChanged();
    unregisterHotkeys();
    refreshShortcutReports();
    const std::optional<ShortcutConflict> stillBlocking =
        shortcutReports_.contains(actionID) ? firstBlocking(shortcutReports_.value(actionID)) : std::nullopt;
    if (stillBlocking) {
        setLastStatus(ShortcutActionTexts::storedButBlocked(
            shortcutConflictMessage(ShortcutConflictSeverity::blocking, *stillBlocking, shortcut, language), language));
    } else {
        setLastStatus(ShortcutActionTexts::updated(shortcut.displayString(), language));
    }
    registerHotkeys();
}

void AppState::registerHotkeys()
{
    // A recorder still listening needs every combination; its end registers them.
    if (activeShortcutRecorders_ > 0) {
        return;
    }
    unregisterHotkeys();
    QPointer<AppState> self(this);
    shortcutRuntime_->registerAll(
        shortcuts_,
        [self](CaptureAction action) {
            if (self) {
                self->performCaptureAction(action);
            }
        },
        [self](CaptureAction action, const Shortcut& shortcut) {
            if (!self) {
                return;
            }
            const QString actionID = rawValue(action);
            if (self->shortcutRegistrationFailures_.remove(actionID)) {
                if (self->shortcutUpdateErrors_.remove(actionID) > 0) {
                    emit self->shortcutUpdateErrorsChanged();
                }
            }
            self->log(DebugLogLevel::info, QStringLiteral("Hotkey registered"),
                      {{QStringLiteral("action"), actionID}, {QStringLiteral("shortcut"), shortcut.displayString()}});
        },
        [self](CaptureAction action, const Shortcut& shortcut, const HotkeyError& error) {
            if (!self) {
                return;
            }
            const QString actionID = rawValue(action);
            const QString description =
                LogMetadataSanitizer::sanitizeErrorDescription(error.description(), kMaxLoggedDescription);
            self->setLastStatus(
                ShortcutActionTexts::registrationFailed(shortcut.displayString(), description, self->strings_.language));
            self->shortcutRegistrationFailures_.insert(actionID);
            self->shortcutUpdateErrors_.insert(actionID, self->lastStatus());
            emit self->shortcutUpdateErrorsChanged();
            self->log(DebugLogLevel::error, QStringLiteral("Hotkey registration failed"),
                      {{QStringLiteral("action"), actionID},
                       {QStringLiteral("shortcut"), shortcut.displayString()},
                       {QStringLiteral("error"), description}});
        });
}

void AppState::refreshShortcutReports()
{
    ShortcutRuntimeController::ShortcutReports reports =
        shortcutRuntime_->refreshShortcutRegistrations(shortcuts_, strings_.language);
    shortcutReports_ = std::move(reports.conflictReports);
    emit shortcutReportsChanged();
    hotkeyProbeMessages_ = std::move(reports.availabilityTexts);
    emit hotkeyProbeMessagesChanged();
}

void AppState::setShortcutRecording(bool recording)
{
    if (recording) {
        ++activeShortcutRecorders_;
        emit activeShortcutRecorderCountChanged();
        unregisterHotkeys();
        setLastStatus(strings_.text(AppStringKey::typeShortcut));
        return;
    }
    if (activeShortcutRecorders_ == 0) {
        // A recorder reporting its end twice: ignoring it keeps the count true, so a second
        // recorder still listening keeps every key combination.
        log(DebugLogLevel::warning, QStringLiteral("Shortcut recording ended without a start"));
        return;
    }
    --activeShortcutRecorders_;
    emit activeShortcutRecorderCountChanged();
    if (activeShortcutRecorders_ == 0 && !areHotkeysRegistered()) {
        registerHotkeys();
    }
}

void AppState::performCaptureAction(CaptureAction action)
{
    switch (action) {
    case CaptureAction::region:
        performDefaultCaptureMethod();
        return;
    case CaptureAction::window:
    case CaptureAction::fullDisplay:
        log(DebugLogLevel::info, QStringLiteral("Capture requested"), {{QStringLiteral("action"), rawValue(action)}});
        startCapture(action);
        return;
    case CaptureAction::colorPicker:
        requestColorPicker();
        return;
    case CaptureAction::scrolling:
        startScrollingCapture();
        return;
    case CaptureAction::openMainWindow:
        openMainWindow();
        return;
    case CaptureAction::openRecentCapture:
        openRecentCapture();
        return;
    }
}

} // namespace tavrinox
