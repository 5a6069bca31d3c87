/*
 * Runs two passes over a shortcut map: one reports conflicts and availability, the other registers
 * the hot keys. Both walk the known capture actions rather than the map, so an entry under an
 * unknown identifier is never registered or reported on by itself. The checking pass asks the
 * service installed by the last registration pass before it probes the registrar. The store is
 * only held here for callers; both passes work on the map they are given.
 */
#include "app/foundation/shortcuts/ShortcutRuntimeController.h"

#include "app/foundation/hotkeys/HotkeySignature.h"
#include "app/foundation/localization/AppStrings.h"
#include "core/shortcuts/ShortcutConflictDetector.h"

namespace tavrinox {

ShortcutRuntimeController::ShortcutRuntimeController(std::unique_ptr<ShortcutStore> shortcutStore,
                                                     GlobalHotkeyRegistrar& registrar)
    : shortcutStore_(std::move(shortcutStore)), registrar_(registrar)
{
}

quint32 ShortcutRuntimeController::probeSignature()
{
    static const quint32 signature = hotkeySignature(QStringLiteral("PROB"));
    return signature;
}

ShortcutRuntimeController::ShortcutReports
ShortcutRuntimeController::refreshShortcutRegistrations(const ShortcutMap& shortcuts, AppLanguage language) const
{
    ShortcutReports reports;
    for (const CaptureAction action : kAllCaptureActions) {
        const QString actionID = rawValue(action);
        const auto shortcut = shortcuts.constFind(actionID);
        if (shortcut == shortcuts.constEnd()) {
            continue;
        }
        // The detector gets the whole map, and the action's own identifier to tell which entry is
        // being checked.
        reports.conflictReports.insert(actionID, ShortcutConflictDetector::report(*shortcut, shortcuts, actionID));
        reports.availabilityTexts.insert(actionID, availabilityText(actionID, *shortcut, language));
    }
    return reports;
}

QString ShortcutRuntimeController::availabilityText(const QString& actionID, const Shortcut& shortcut,
                                                    AppLanguage language) const
{
    const AppStrings strings{language};
    // Probing our own live registration would collide with it and read as taken.
    if (hotkeyService_ && hotkeyService_->isRegistered(actionID, shortcut)) {
        return strings.text(AppStringKey::hotkeyAvailable);
    }
    // The probe is a real registration, so for a moment the program holds the combination itself.
    const auto probe = registrar_.registerHotkey(shortcut.keyCode, HotkeyService::carbonModifiers(shortcut.modifiers),
                                                 HotkeyIdentifier{probeSignature(), shortcut.keyCode});
    // Released before the answer is read, whatever the status, so that a probe does not stay
    // behind and occupy the combination when the hot keys are registered.
    if (probe.ref) {
        registrar_.unregisterHotkey(*probe.ref);
    }
    switch (probe.status) {
    case HotkeyStatusCode::noError: return strings.text(AppStringKey::hotkeyAvailable);
    case HotkeyStatusCode::hotkeyExists: return strings.text(AppStringKey::hotkeyTaken);
    // Any other status is shown by its number, so a status of 5 puts "5" into the failure text.
    default:
        return formatAppString(strings.text(AppStringKey::hotkeyProbeFailed), {QString::number(probe.status)});
    }
}

void ShortcutRuntimeController::registerAll(const ShortcutMap& shortcuts)
{
    // Built aside and installed only at the end: a slot called directly by the signals below still
    // sees the previous service, or none, through hotkeyService().
    auto service = std::make_unique<HotkeyService>(registrar_);
    for (const CaptureAction action : kAllCaptureActions) {
        const QString actionID = rawValue(action);
        const auto shortcut = shortcuts.constFind(actionID);
        if (shortcut == shortcuts.constEnd()) {
            continue;
        }
        // Worked out afresh from the given map, so this pass does not rely on an earlier
        // refreshShortcutRegistrations.
        if (!ShortcutConflictDetector::report(*shortcut, shortcuts, actionID).isUsable()) {
            continue;
        }
        try {
            // The service this runs on is this controller's own and goes before it.
            service->registerHotkey(actionID, *shortcut, [this, action] { emit hotkeyPressed(action); });
        } catch (const HotkeyError& error) {
            // Emitted inside the handler, where the caught error is still alive for directly
            // connected slots.
            emit registrationFailed(action, *shortcut, error);
            continue;
        }
        emit registered(action, *shortcut);
    }
    // The previous service is destroyed only here, after the new one has registered. If it still
    // held its hot keys, both would have claimed the same combinations during the loop.
    hotkeyService_ = std::move(service);
}

} // namespace tavrinox
