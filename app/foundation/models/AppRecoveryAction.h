#pragma once

#include <QString>

#include "app/foundation/localization/AppLanguage.h"

namespace tavrinox {

// The one-click recoveries offered next to the status line, in this order.
enum class AppRecoveryAction {
    openScreenRecordingSettings,
    revealDebugLog,
    captureRegion,
    captureScrollingRegion,
    openSaveFolder,
    recheckPermissions,
};

QString rawValue(AppRecoveryAction action);
// The button title in the resolved language; English for any other.
QString recoveryActionTitle(AppRecoveryAction action, AppLanguage language);

} // namespace tavrinox
