#pragma once

// The Shortcuts page's own texts in the five interface languages, and what it says per row.

#include <QHash>
#include <QString>

#include "app/foundation/localization/AppStrings.h"
#include "app/output/CaptureAction.h"
#include "core/shortcuts/Shortcut.h"
#include "core/shortcuts/ShortcutConflict.h"

namespace tavrinox::ShortcutsPageTexts {

extern const LocalizedText subtitle;
extern const LocalizedText headerHint;
extern const LocalizedText defaultCaptureTitle;
extern const LocalizedText notSet;
extern const LocalizedText recordingKeycap;
extern const LocalizedText recordingButton;
extern const LocalizedText changeButton;

// "Default capture" for the region action (it runs the default method), the action's title otherwise.
QString rowTitle(CaptureAction action, const AppStrings& strings);
// The recorder's accessible label around a row title, in each language's word order.
QString rowAccessibilityTitle(const QString& rowTitle, AppLanguage language);

struct RowMessage {
    QString text;
    // A refused change or failed registration: shown in the danger colour.
    bool isError = false;
    friend bool operator==(const RowMessage&, const RowMessage&) = default;
};

// What a row says under its title: a refusal, else "not set", else a blocking conflict, else a
// warning followed by the availability, else the availability ("Not verified" when unknown).
RowMessage rowMessage(const QString& actionID, const ShortcutMap& shortcuts,
                      const QHash<QString, QString>& updateErrors, const QHash<QString, QString>& probeMessages,
                      const QHash<QString, ShortcutConflictReport>& reports, const AppStrings& strings);

} // namespace tavrinox::ShortcutsPageTexts
