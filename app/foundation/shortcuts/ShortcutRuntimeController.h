#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <memory>

#include "app/foundation/hotkeys/HotkeyError.h"
#include "app/foundation/hotkeys/HotkeyService.h"
#include "app/foundation/localization/AppLanguage.h"
#include "app/output/CaptureAction.h"
#include "core/shortcuts/ShortcutConflict.h"
#include "core/shortcuts/ShortcutStore.h"
#include "platform/GlobalHotkeyRegistrar.h"

namespace tavrinox {

// Turns the stored shortcuts into live system-wide hot keys, and tells the settings pages per
// action what is wrong with a combination and whether the window system would take it.
// Main thread only.
class ShortcutRuntimeController : public QObject {
    Q_OBJECT
public:
    struct ShortcutReports {
        QHash<QString, ShortcutConflictReport> conflictReports;  // by action identifier
        QHash<QString, QString> availabilityTexts;               // by action identifier
    };

    // The registrar must outlive the controller.
    ShortcutRuntimeController(std::unique_ptr<ShortcutStore> shortcutStore, GlobalHotkeyRegistrar& registrar);

    ShortcutStore& shortcutStore() const { return *shortcutStore_; }
    // Absent before the first registration pass and while shortcuts are being recorded.
    HotkeyService* hotkeyService() const { return hotkeyService_.get(); }
    // Drops the current service, which releases whatever it still holds.
    void dropHotkeyService() { hotkeyService_.reset(); }

    // Conflict reports and availability texts of every action that has a shortcut. The
    // availability probe registers and releases the combination at once; it never fails.
    ShortcutReports refreshShortcutRegistrations(const ShortcutMap& shortcuts, AppLanguage language) const;

    // A fresh registration pass. Actions whose shortcut has a blocking conflict are skipped
    // silently; each other action reports `registered` or `registrationFailed`, and a failure
    // never stops the pass. The new service replaces the current one; callers unregister that
    // first.
    void registerAll(const ShortcutMap& shortcuts);

    // The probe identifier's signature ("PROB"); its number is the key code.
    static quint32 probeSignature();

signals:
    // The hot key of a registered action was pressed (on a later turn of the event loop).
    void hotkeyPressed(tavrinox::CaptureAction action);
    void registered(tavrinox::CaptureAction action, const tavrinox::Shortcut& shortcut);
    void registrationFailed(tavrinox::CaptureAction action, const tavrinox::Shortcut& shortcut,
                            const tavrinox::HotkeyError& error);

private:
    QString availabilityText(const QString& actionID, const Shortcut& shortcut, AppLanguage language) const;

    std::unique_ptr<ShortcutStore> shortcutStore_;
    GlobalHotkeyRegistrar& registrar_;
    std::unique_ptr<HotkeyService> hotkeyService_;
};

} // namespace tavrinox
