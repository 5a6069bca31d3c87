/*
 * Turns a capture action into its text and back, with one switch as the only table: the parser
 * searches by calling it, and the title lookup hands its result to the localised strings.
 */
#include "app/output/CaptureAction.h"

namespace tavrinox {

QString rawValue(CaptureAction action)
{
    switch (action) {
    case CaptureAction::region: return QStringLiteral("region");
    case CaptureAction::window: return QStringLiteral("window");
    case CaptureAction::fullDisplay: return QStringLiteral("fullDisplay");
    case CaptureAction::colorPicker: return QStringLiteral("colorPicker");
    case CaptureAction::scrolling: return QStringLiteral("scrolling");
    case CaptureAction::openMainWindow: return QStringLiteral("openMainWindow");
    case CaptureAction::openRecentCapture: return QStringLiteral("openRecentCapture");
    }
    return {};
}

std::optional<CaptureAction> captureActionFromRawValue(const QString& raw)
{
    // Searching through rawValue keeps both directions in step; an action missing from
    // kAllCaptureActions would still be written but never read back.
    for (const CaptureAction action : kAllCaptureActions) {
        if (rawValue(action) == raw) {
            return action;
        }
    }
    return std::nullopt;
}

QString title(CaptureAction action, const AppStrings& strings)
{
    return strings.actionTitle(rawValue(action));
}

} // namespace tavrinox
