#pragma once

// The program's capture shortcuts as a published model: the stored keys, what the last checks
// said of each (conflicts, the desktop's answer to a trial registration, refusals of changes),
// the recorders listening now, and the actions that change them. It owns the live hot keys:
// a pressed one is told through actionTriggered. Views connect to its signals and call its slots.
// GUI thread.

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include <memory>

#include "app/output/CaptureAction.h"
#include "core/shortcuts/Shortcut.h"
#include "core/shortcuts/ShortcutConflict.h"

namespace tavrinox {

struct AppStrings;
class DebugLogStore;
class HotkeyError;
class ShortcutRuntimeController;

// Texts by action identifier.
using ShortcutTexts = QHash<QString, QString>;
// Conflict reports by action identifier.
using ShortcutReports = QHash<QString, ShortcutConflictReport>;

class ShortcutBindings : public QObject {
    Q_OBJECT
    Q_PROPERTY(tavrinox::ShortcutMap shortcuts READ shortcuts NOTIFY shortcutsChanged)
    Q_PROPERTY(tavrinox::ShortcutReports reports READ reports NOTIFY reportsChanged)
    Q_PROPERTY(tavrinox::ShortcutTexts probeMessages READ probeMessages NOTIFY probeMessagesChanged)
    Q_PROPERTY(tavrinox::ShortcutTexts updateErrors READ updateErrors NOTIFY updateErrorsChanged)
    Q_PROPERTY(int activeRecorderCount READ activeRecorderCount NOTIFY activeRecorderCountChanged)
public:
    // Reads the stored shortcuts. `strings` are the program's texts, replaced in place when the
    // language changes; `strings` and `log` must outlive the model.
    ShortcutBindings(std::unique_ptr<ShortcutRuntimeController> runtime, const AppStrings& strings,
                     DebugLogStore& log, QObject* parent = nullptr);
    ~ShortcutBindings() override;

    const ShortcutMap& shortcuts() const { return shortcuts_; }
    const ShortcutReports& reports() const { return reports_; }
    // What the desktop said of each key when the hot keys were registered.
    const ShortcutTexts& probeMessages() const { return probeMessages_; }
    // Refusals of the last changes and failed registrations.
    const ShortcutTexts& updateErrors() const { return updateErrors_; }
    // Actions whose last registration failed; their error goes once they register.
    const QSet<QString>& registrationFailures() const { return registrationFailures_; }
    // Recorders listening now; hot keys are off while it is above 0.
    int activeRecorderCount() const { return activeRecorders_; }
    bool areHotkeysRegistered() const;
    ShortcutRuntimeController& runtime() const { return *runtime_; }

public slots:
    // Checks and stores the shortcut of an action, then registers the hot keys again.
    void update(const QString& actionID, const Shortcut& shortcut);
    // Every recorder reports its start (true) and its end (false) exactly once; hot keys are
    // registered again only when the last recorder has ended.
    void setRecording(bool recording);
    // Checks every shortcut for conflicts and availability again, in the current language.
    void refreshReports();
    void registerHotkeys();
    void unregisterHotkeys();

signals:
    void shortcutsChanged();
    void reportsChanged();
    void probeMessagesChanged();
    void updateErrorsChanged();
    void activeRecorderCountChanged();
    // Any of the shortcuts, reports, probe messages or update errors changed.
    void changed();
    // A line for the status the program shows.
    void statusReported(const QString& status);
    // A registered hot key was pressed.
    void actionTriggered(tavrinox::CaptureAction action);

private:
    void removeUpdateError(const QString& actionID);
    void noteRegistered(CaptureAction action, const Shortcut& shortcut);
    void noteRegistrationFailed(CaptureAction action, const Shortcut& shortcut, const HotkeyError& error);

    std::unique_ptr<ShortcutRuntimeController> runtime_;
    const AppStrings& strings_;
    DebugLogStore& log_;
    ShortcutMap shortcuts_;
    ShortcutReports reports_;
    ShortcutTexts probeMessages_;
    ShortcutTexts updateErrors_;
    QSet<QString> registrationFailures_;
    int activeRecorders_ = 0;
};

} // namespace tavrinox
