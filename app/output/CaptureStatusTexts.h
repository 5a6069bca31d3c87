#pragma once

// Status and notification texts composed at run time (they carry a number, a name or a path),
// in the five interface languages; any other resolved language falls back to English.

#include "app/foundation/localization/AppLanguage.h"

#include <QString>

#include <cstdint>

namespace tavrinox {

struct SavedCaptureNotificationTexts {
    QString title;
    QString body;
    friend bool operator==(const SavedCaptureNotificationTexts&, const SavedCaptureNotificationTexts&) = default;
};

// The path with the home folder shown as "~"; paths outside it unchanged. Both are cleaned first.
QString abbreviatedPath(const QString& path, const QString& home);

QString capturingInStatus(std::uint64_t seconds, AppLanguage language);
SavedCaptureNotificationTexts savedCaptureNotificationTexts(const QString& filePath, AppLanguage language,
                                                            const QString& home);
// Said on the Export page and in the first saved notification when the save folder belongs to
// another user (`owner`, their login name).
QString foreignSaveFolderWarning(const QString& owner, AppLanguage language);
QString openedStatus(const QString& path, AppLanguage language);
QString deviceFrameUnavailableStatus(AppLanguage language);

// Results of moving old captures to the trash.
QString oldCapturesMovedStatus(std::int64_t movedCount, AppLanguage language);
QString saveFolderMissingStatus(AppLanguage language);

} // namespace tavrinox
