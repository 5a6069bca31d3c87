#pragma once

// Texts of finished captures composed at run time (they carry a file name or a title), in the
// five interface languages; any other resolved language reads English.

#include "app/foundation/localization/AppLanguage.h"

#include <QString>

namespace tavrinox {

// "Saved <file>".
QString savedCaptureStatus(const QString& fileName, AppLanguage language);
// Bodies of the notification of a capture that was not saved.
QString copiedCaptureNotificationBody(AppLanguage language);
QString keptCaptureNotificationBody(AppLanguage language);

// Title of the notification of a capture whose output failed; its body is the error's status text.
QString captureFailedNotificationTitle(AppLanguage language);

// Pinning, as the name of the flow a status says is not available.
QString pinningTitle(AppLanguage language);
// Pinning the recent capture.
QString nothingToPinStatus(AppLanguage language);
QString recentCaptureDefaultTitle(AppLanguage language);
QString recentCapturePinnedStatus(const QString& title, AppLanguage language);
// Pinning an annotated capture from the editor.
QString pinnedCapturePanelTitle(const QString& sourceName, AppLanguage language);
QString pinnedScreenshotStatus(AppLanguage language);

// The modal alert after a failed output of an annotated capture.
struct OutputFailureAlertTexts {
    QString message;
    QString returnButton;
    QString cancelButton;
};
OutputFailureAlertTexts outputFailureAlertTexts(AppLanguage language);

} // namespace tavrinox
