#pragma once

// The status and row texts of shortcut changes, composed in the interface language.

#include <QString>

#include "app/foundation/localization/AppLanguage.h"

namespace tavrinox::ShortcutActionTexts {

// The update meets a blocking conflict; `reason` is the conflict's localised text.
QString refusal(const QString& display, const QString& reason, AppLanguage language);
// The update is stored, but the refreshed report of the action is blocking.
QString storedButBlocked(const QString& reason, AppLanguage language);
QString updated(const QString& display, AppLanguage language);
// `error` is the sanitised description of the registration error.
QString registrationFailed(const QString& display, const QString& error, AppLanguage language);

} // namespace tavrinox::ShortcutActionTexts
