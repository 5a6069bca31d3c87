#pragma once

// The texts of the scrolling capture: its progress panel and its status lines, in the five
// interface languages; any other resolved language falls back to English.

#include "app/capture/scrolling/ScrollingCaptureTypes.h"
#include "app/foundation/localization/AppLanguage.h"

#include <QString>

#include <optional>

namespace tavrinox {

QString scrollingPanelTitle(AppLanguage language);
QString scrollingPanelFirstDetail(AppLanguage language);
QString scrollingPanelFinishButton(AppLanguage language);
QString scrollingPanelCancelButton(AppLanguage language);
QString scrollingPhaseText(ScrollingCaptureProgressPhase phase, int frameCount, AppLanguage language);
// Phase text, "  ·  ", the joined height, " / ", the maximum and " px".
QString scrollingProgressDetail(ScrollingCaptureProgressPhase phase, int frameCount, int outputHeight,
                                int maximumOutputHeight, AppLanguage language);

QString scrollingWhileScrollingStatus(AppLanguage language);
QString scrollingFinishingStatus(AppLanguage language);
QString scrollingStoppingStatus(AppLanguage language);
QString scrollingStoppedStatus(AppLanguage language);
// None for finishedByUser and endOfContent.
std::optional<QString> scrollingStopMessage(ScrollingCaptureStopReason reason, AppLanguage language);
// The title of the notification that carries a stop message.
QString scrollingEndedEarlyTitle(AppLanguage language);

} // namespace tavrinox
