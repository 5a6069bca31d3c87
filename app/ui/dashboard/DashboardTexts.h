#pragma once

// The dashboard's own texts in the five languages, and what the dashboard derives from state:
// the cleanup confirmation, the keycap of a shortcut, the symbol of a recovery button.

#include <QString>

#include <optional>

#include "app/foundation/localization/AppStrings.h"
#include "app/foundation/models/AppRecoveryAction.h"
#include "app/output/CaptureAction.h"
#include "app/output/CaptureCleanup.h"
#include "core/shortcuts/Shortcut.h"

namespace tavrinox::DashboardText {

extern const LocalizedText subtitle;
extern const LocalizedText saveHint;
extern const LocalizedText open;
extern const LocalizedText openSaveFolder;
extern const LocalizedText quickCapture;
extern const LocalizedText quickCaptureDetail;
extern const LocalizedText commonSettings;
extern const LocalizedText readyAfterLogin;
extern const LocalizedText openAnnotation;
extern const LocalizedText openAnnotationDetail;
extern const LocalizedText extraShadow;
extern const LocalizedText extraShadowDetail;
extern const LocalizedText currentShortcuts;
extern const LocalizedText on;
extern const LocalizedText off;

extern const LocalizedText moreSettings;
extern const LocalizedText moreSettingsSummary;
extern const LocalizedText imageFormat;
extern const LocalizedText imageFormatDetail;
extern const LocalizedText cleanOldCaptures;
extern const LocalizedText cleanOldCapturesDetail;
extern const LocalizedText choose;
extern const LocalizedText cleanupTitle;
extern const LocalizedText moveToTrash;
extern const LocalizedText cancel;
extern const LocalizedText shortcutOverview;
extern const LocalizedText shortcutOverviewDetail;
extern const LocalizedText editShortcuts;
extern const LocalizedText defaultCapture;

// The confirmation's message for a period, in the language's word order.
QString cleanupConfirmationMessage(CaptureCleanupPeriod period, AppLanguage language);
// The symbol on a recovery button.
QString recoverySymbol(AppRecoveryAction action);
// Modifier glyphs then the key label; "-" without a shortcut.
QString keycapText(const std::optional<Shortcut>& shortcut);
// Title, ", " and the shortcut text, or the "Set shortcut" text without one.
QString shortcutAccessibilityLabel(const QString& title, const std::optional<Shortcut>& shortcut,
                                   const AppStrings& strings);
// The region shortcut runs the default capture method, so it is named for that.
QString shortcutTitle(CaptureAction action, const AppStrings& strings);

} // namespace tavrinox::DashboardText
