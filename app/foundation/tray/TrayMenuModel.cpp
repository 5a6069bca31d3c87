/*
 * Describes the tray menu as data: which entries it has, in what order, with what text, symbol and
 * enabled state. TrayIconController::install() makes one action per command from the first list,
 * and rebuildMenu() later asks for a fresh list and updates those actions by command. The set of
 * commands must therefore be the same for every state, and no command may appear twice.
 * isDeferred() steers choose(), which either runs a command at once or hides the menu first.
 */
#include "app/foundation/tray/TrayMenuModel.h"

#include "app/foundation/localization/AppStrings.h"

namespace tavrinox {

namespace {

constexpr LocalizedText kOpenSettings{"Open Settings", "打开设置", "設定を開く", "Abrir ajustes", "설정 열기"};
constexpr LocalizedText kPin{"Pin", "钉住", "ピン留め", "Fijar", "고정"};
constexpr LocalizedText kRecognizeLatestCapture{"OCR Latest Capture", "识别最近截图", "最近の撮影を OCR",
                                               "OCR de la captura reciente", "최근 캡처 OCR"};
// Visible to the user because install() turns tooltips on for the menu.
constexpr LocalizedText kCaptureFirst{"Capture something first.", "先进行一次截图。", "先に撮影してください。",
                                      "Haz una captura primero.", "먼저 캡처하세요."};

// The symbol name is looked up when the menu is filled; one that SymbolIcon doesn't know leaves
// the entry without an icon.
TrayMenuItem item(TrayMenuCommand command, QString title, const char* systemImage)
{
    return {command, std::move(title), QString::fromLatin1(systemImage), true, {}};
}

} // namespace

// For a true result, choose() hides the menu and calls the handler from a zero-delay timer, so an
// overlay doesn't open under a closing menu. The four capture commands are also listed in
// choose(), where they pick up the frozen screen; a new one needs adding in both places.
bool isDeferred(TrayMenuCommand command)
{
    switch (command) {
    case TrayMenuCommand::captureRegion:
    case TrayMenuCommand::captureWindow:
    case TrayMenuCommand::captureFullDisplay:
    case TrayMenuCommand::captureScrolling:
    case TrayMenuCommand::recognizeSelection:
    case TrayMenuCommand::pickColor:
        return true;
    case TrayMenuCommand::openMainWindow:
    case TrayMenuCommand::openSettings:
    case TrayMenuCommand::openSaveDirectory:
    case TrayMenuCommand::openRecentCapture:
    case TrayMenuCommand::pinRecentCapture:
    case TrayMenuCommand::recognizeLatestCapture:
    case TrayMenuCommand::quit:
        return false;
    }
    return false;
}

std::vector<TrayMenuItem> trayMenuItems(const TrayMenuState& state)
{
    const AppStrings strings{state.language};
    const AppLanguage resolved = resolvedLanguage(state.language);
    // Has no command, which is what marks a separator: install() draws a line for it and
    // rebuildMenu() skips it.
    const TrayMenuItem separator{};

    TrayMenuItem recent = item(TrayMenuCommand::openRecentCapture, strings.text(AppStringKey::openRecentCapture),
                                 "clock.arrow.circlepath");
    TrayMenuItem pin = item(TrayMenuCommand::pinRecentCapture, kPin.in(resolved), "pin");
    TrayMenuItem latestText = item(TrayMenuCommand::recognizeLatestCapture, kRecognizeLatestCapture.in(resolved),
                                     "doc.text.magnifyingglass");
    // Disabled rather than removed, since rebuildMenu() can only update actions that already
    // exist. With no recent capture but a pin source, only Pin of these three can be chosen.
    recent.enabled = state.hasRecentCapture;
    pin.enabled = state.hasRecentCapture || state.hasPinSource;
    latestText.enabled = state.hasRecentCapture;
    for (TrayMenuItem* entry : {&recent, &pin, &latestText}) {
        if (!entry->enabled) {
            entry->toolTip = kCaptureFirst.in(resolved);
        }
    }

    // Reordering entries takes effect when the menu is installed; a rebuild changes texts and
    // states but moves nothing.
    return {
        item(TrayMenuCommand::openMainWindow, strings.text(AppStringKey::openMainWindow), "macwindow"),
        item(TrayMenuCommand::openSettings, kOpenSettings.in(resolved), "gearshape"),
        item(TrayMenuCommand::openSaveDirectory, strings.text(AppStringKey::openSaveFolder), "folder"),
        separator,
        item(TrayMenuCommand::captureRegion, strings.text(AppStringKey::region), "viewfinder"),
        item(TrayMenuCommand::captureWindow, strings.text(AppStringKey::window), "macwindow.on.rectangle"),
        item(TrayMenuCommand::captureFullDisplay, strings.text(AppStringKey::fullDisplay), "display"),
        item(TrayMenuCommand::captureScrolling, strings.text(AppStringKey::scrolling), "arrow.down.to.line.compact"),
        separator,
        recent,
        pin,
        item(TrayMenuCommand::recognizeSelection, QStringLiteral("OCR"), "text.viewfinder"),
        latestText,
        item(TrayMenuCommand::pickColor, strings.text(AppStringKey::colorPicker), "eyedropper"),
        separator,
        item(TrayMenuCommand::quit, strings.text(AppStringKey::quit), "power"),
    };
}

} // namespace tavrinox
