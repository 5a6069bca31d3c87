#pragma once

#include <QString>

#include <array>
#include <optional>

#include "app/foundation/localization/AppStrings.h"

namespace tavrinox {

// What a hot key or menu item asks for. Raw values are the case names; they double as the
// action identifiers of stored shortcuts and hot keys, so never rename a case.
enum class CaptureAction { region, window, fullDisplay, colorPicker, scrolling, openMainWindow, openRecentCapture };

// Every action in declaration order; registration passes and settings visit them in this order.
inline constexpr std::array<CaptureAction, 7> kAllCaptureActions = {
    CaptureAction::region,         CaptureAction::window,         CaptureAction::fullDisplay,
    CaptureAction::colorPicker,    CaptureAction::scrolling,      CaptureAction::openMainWindow,
    CaptureAction::openRecentCapture,
};

QString rawValue(CaptureAction action);
// None for anything but the seven raw values (exact, case-sensitive).
std::optional<CaptureAction> captureActionFromRawValue(const QString& raw);
// The localised title.
QString title(CaptureAction action, const AppStrings& strings);

} // namespace tavrinox
