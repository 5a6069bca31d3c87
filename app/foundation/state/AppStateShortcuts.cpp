// Shortcut members of AppState: forwards to ShortcutBindings, which owns the shortcuts, their
// checks and the live hot keys; and the action of a pressed hot key.

#include "app/foundation/state/AppState.h"

#include "app/foundation/shortcuts/ShortcutBindings.h"
#include "app/foundation/shortcuts/ShortcutRuntimeController.h"
#include "core/shortcuts/ShortcutStore.h"
#include "platform/UserDefaultsShortcutStorage.h"

namespace tavrinox {

// These forwards dereference shortcutBindings_, which setUpShortcutBindings() creates, so none of
// them may be called before it has run.
const QHash<QString, ShortcutConflictReport>& AppState::shortcutReports() const { return shortcutBindings_->reports(); }
const QHash<QString, QString>& AppState::hotkeyProbeMessages() const { return shortcutBindings_->probeMessages(); }
const QHash<QString, QString>& AppState::shortcutUpdateErrors() const { return shortcutBindings_->updateErrors(); }
const QSet<QString>& AppState::shortcutRegistrationFailures() const { return shortcutBindings_->registrationFailures(); }
const ShortcutMap& AppState::shortcuts() const { return shortcutBindings_->shortcuts(); }
int AppState::activeShortcutRecorderCount() const { return shortcutBindings_->activeRecorderCount(); }
bool AppState::areHotkeysRegistered() const { return shortcutBindings_->areHotkeysRegistered(); }
ShortcutRuntimeController& AppState::shortcutRuntime() const { return shortcutBindings_->runtime(); }
// Nothing is returned; what changes in ShortcutBindings reaches AppState's listeners through the
// signals connected in setUpShortcutBindings().
void AppState::updateShortcut(const QString& actionID, const Shortcut& shortcut) { shortcutBindings_->update(actionID, shortcut); }
void AppState::registerHotkeys() { shortcutBindings_->registerHotkeys(); }
void AppState::refreshShortcutReports() { shortcutBindings_->refreshReports(); }
void AppState::setShortcutRecording(bool recording) { shortcutBindings_->setRecording(recording); }

// Builds the shortcut objects from the inside out, then connects their signals. Both
// services_.userDefaults and services_.hotkeyRegistrar are dereferenced here, so they must be set
// beforehand.
void AppState::setUpShortcutBindings()
{
    // Ownership nests: the bindings take the runtime controller, which takes the store, which
    // takes the storage. The user defaults, the registrar and the log store are lent by reference
    // and stay owned elsewhere.
    shortcutBindings_ = std::make_unique<ShortcutBindings>(
        std::make_unique<ShortcutRuntimeController>(
            std::make_unique<ShortcutStore>(std::make_unique<UserDefaultsShortcutStorage>(*services_.userDefaults)),
            *services_.hotkeyRegistrar),
        strings(), *debugLogStore_);
    // A borrowed pointer for the connections below; shortcutBindings_ remains the owner.
    ShortcutBindings* bindings = shortcutBindings_.get();
    // Connected only after construction, so a signal sent from the ShortcutBindings constructor
    // would not arrive. A status and a triggered action are handled by AppState itself; the others
    // are passed on to its members for the matching change.
    connect(bindings, &ShortcutBindings::statusReported, this, &AppState::setLastStatus);
    connect(bindings, &ShortcutBindings::actionTriggered, this, &AppState::performCaptureAction);
    connect(bindings, &ShortcutBindings::shortcutsChanged, this, &AppState::shortcutsChanged);
    connect(bindings, &ShortcutBindings::reportsChanged, this, &AppState::shortcutReportsChanged);
    connect(bindings, &ShortcutBindings::probeMessagesChanged, this, &AppState::hotkeyProbeMessagesChanged);
    connect(bindings, &ShortcutBindings::updateErrorsChanged, this, &AppState::shortcutUpdateErrorsChanged);
    connect(bindings, &ShortcutBindings::activeRecorderCountChanged, this,
            &AppState::activeShortcutRecorderCountChanged);
}

// Runs the action of a pressed hot key. The switch has no default, which lets the compiler warn
// when a new CaptureAction is left out; without a case of its own, such an action would do
// nothing.
void AppState::performCaptureAction(CaptureAction action)
{
    switch (action) {
    // A region goes through the default capture method instead of straight to startCapture(), as
    // the next two do.
    case CaptureAction::region:
        performDefaultCaptureMethod();
        return;
    // Both share one path, and the action passed along tells startCapture() which of them was
    // asked for.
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
    // Reveals the last saved file; when there is none, it offers a region capture as the recovery
    // action and says so in the status.
    case CaptureAction::openRecentCapture:
        openRecentCapture();
        return;
    }
}

} // namespace tavrinox
