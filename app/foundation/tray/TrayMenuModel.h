#pragma once

// What the tray menu shows, derived afresh each time it opens: the items in order with their
// titles in the interface language, symbols, enabled states and the tooltip of a disabled item.

#include <QString>

#include <optional>
#include <vector>

#include "app/foundation/localization/AppLanguage.h"

namespace tavrinox {

enum class TrayMenuCommand {
    openMainWindow,
    openSettings,
    openSaveDirectory,
    captureRegion,
    captureWindow,
    captureFullDisplay,
    captureScrolling,
    openRecentCapture,
    pinRecentCapture,
    recognizeSelection,
    recognizeLatestCapture,
    pickColor,
    quit,
};

// Deferred commands run after the menu has closed, so an overlay never opens under it.
bool isDeferred(TrayMenuCommand command);

struct TrayMenuItem {
    std::optional<TrayMenuCommand> command;  // none for a separator
    QString title;
    QString systemImage;
    bool enabled = true;
    QString toolTip;  // empty unless a disabled item explains itself

    bool isSeparator() const { return !command.has_value(); }
};

struct TrayMenuState {
    AppLanguage language = AppLanguage::system;
    bool hasRecentCapture = false;  // a saved capture file is known (to open or to read text from)
    bool hasPinSource = false;      // an image of the last capture is kept
};

std::vector<TrayMenuItem> trayMenuItems(const TrayMenuState& state);

// The symbol and tooltip of the tray icon.
inline constexpr char kTrayIconSymbol[] = "camera.viewfinder";

} // namespace tavrinox
