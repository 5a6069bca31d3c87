#pragma once

// The commands of the main window's menu bar: Capture, Diagnostics and Help, titled in the
// interface language.

#include <QKeySequence>
#include <QString>

#include <optional>
#include <vector>

#include "app/foundation/localization/AppLanguage.h"

namespace tavrinox {

enum class SceneCommand {
    captureRegion,
    captureWindow,
    captureFullDisplay,
    captureScrolling,
    recognizeText,
    refreshDiagnostics,
    runCaptureCheck,
    copyDebugReport,
    revealDebugLog,
    help,
};

struct SceneMenuItem {
    std::optional<SceneCommand> command;  // none for a separator
    QString title;
    QKeySequence shortcut;

    bool isSeparator() const { return !command.has_value(); }
};

struct SceneMenu {
    QString title;
    std::vector<SceneMenuItem> items;
};

std::vector<SceneMenu> sceneMenus(AppLanguage language);

// Whether the command starts a capture over a frozen screen (region, window, full display,
// scrolling).
bool startsScreenCapture(SceneCommand command);

} // namespace tavrinox
