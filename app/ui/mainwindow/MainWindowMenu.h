#pragma once

// The commands of the main window's menu bar: Capture, Diagnostics and Help, titled in the
// interface language.

#include <QKeySequence>
#include <QString>

#include <optional>
#include <vector>

#include "app/foundation/localization/AppLanguage.h"

namespace tavrinox {

enum class MainWindowCommand {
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

struct MainWindowMenuItem {
    std::optional<MainWindowCommand> command;  // none for a separator
    QString title;
    QKeySequence shortcut;

    bool isSeparator() const { return !command.has_value(); }
};

// One menu of the bar.
struct MainWindowMenu {
    QString title;
    std::vector<MainWindowMenuItem> items;
};

std::vector<MainWindowMenu> mainWindowMenus(AppLanguage language);


} // namespace tavrinox
