/*
 * Turns a snapshot of the app's state into the ordered list of menu entries, and tells which
 * commands must wait until the menu has closed. The list is built from nothing on each call, using
 * the language and two flags, one for a recent capture and one for a pin source. No state is kept
 * between calls, so a caller sees a change only by asking again. Entries that cannot be used are
 * disabled and explained by a tooltip, not left out.
 */
#include "app/foundation/statusmenu/StatusMenuModel.h"

#include "app/foundation/localization/AppStrings.h"

namespace tavrinox {

namespace {

// The translations stand in the order English, Chinese, Japanese, Spanish, Korean; in() picks one,
// so a text put in the wrong position shows in the wrong language.
constexpr LocalizedText kOpenSettings{"Open Settings", "打开设置", "設定を開く", "Abrir ajustes", "설정 열기"};
constexpr LocalizedText kPin{"Pin", "钉住", "ピン留め", "Fijar", "고정"};
constexpr LocalizedText kRecognizeLatestCapture{"OCR Latest Capture", "识别最近截图", "最近の撮影を OCR",
                                               "OCR de la captura reciente", "최근 캡처 OCR"};
constexpr LocalizedText kCaptureFirst{"Capture something first.", "先进行一次截图。", "先に撮影してください。",
                                      "Haz una captura primero.", "먼저 캡처하세요."};

// Starts every entry enabled and without a tooltip; statusMenuItems() then changes the few that
// depend on a capture.
StatusMenuItem item(StatusMenuCommand command, QString title, const char* systemImage)
{
    return {command, std::move(title), QString::fromLatin1(systemImage), true, {}};
}

} // namespace

// True for commands that work on the live screen, where an open menu would be in the way. Reading
// text from a selection waits, while reading it from the latest capture does not.
bool isDeferred(StatusMenuCommand command)
{
    switch (command) {
    case StatusMenuCommand::captureRegion:
    case StatusMenuCommand::captureWindow:
    case StatusMenuCommand::captureFullDisplay:
    case StatusMenuCommand::captureScrolling:
    case StatusMenuCommand::recognizeSelection:
    case StatusMenuCommand::pickColor:
        return true;
    case StatusMenuCommand::openMainWindow:
    case StatusMenuCommand::openSettings:
    case StatusMenuCommand::openSaveDirectory:
    case StatusMenuCommand::openRecentCapture:
    case StatusMenuCommand::pinRecentCapture:
    case StatusMenuCommand::recognizeLatestCapture:
    case StatusMenuCommand::quit:
        return false;
    }
    // Reached only by a value outside the enumerators above; it counts as not deferred.
    return false;
}

std::vector<StatusMenuItem> statusMenuItems(const StatusMenuState& state)
{
    const AppStrings strings{state.language};
    // The constants above are looked up with the resolved language, while AppStrings is given the
    // setting as it stands.
    const AppLanguage resolved = resolvedLanguage(state.language);
    const StatusMenuItem separator{};

    StatusMenuItem recent = item(StatusMenuCommand::openRecentCapture, strings.text(AppStringKey::openRecentCapture),
                                 "clock.arrow.circlepath");
    StatusMenuItem pin = item(StatusMenuCommand::pinRecentCapture, kPin.in(resolved), "pin");
    StatusMenuItem latestText = item(StatusMenuCommand::recognizeLatestCapture, kRecognizeLatestCapture.in(resolved),
                                     "doc.text.magnifyingglass");
    recent.enabled = state.hasRecentCapture;
    // A capture that was never saved can still be pinned: with hasRecentCapture false and
    // hasPinSource true, Pin is enabled while the other two stay disabled.
    pin.enabled = state.hasRecentCapture || state.hasPinSource;
    latestText.enabled = state.hasRecentCapture;
    // Goes through pointers so that the named items themselves change; it has to run before the
    // list below copies them.
    for (StatusMenuItem* entry : {&recent, &pin, &latestText}) {
        if (!entry->enabled) {
            entry->toolTip = kCaptureFirst.in(resolved);
        }
    }

    // The order here is the order in the menu, with separators between the groups.
    return {
        item(StatusMenuCommand::openMainWindow, strings.text(AppStringKey::openMainWindow), "macwindow"),
        item(StatusMenuCommand::openSettings, kOpenSettings.in(resolved), "gearshape"),
        item(StatusMenuCommand::openSaveDirectory, strings.text(AppStringKey::openSaveFolder), "folder"),
        separator,
        item(StatusMenuCommand::captureRegion, strings.text(AppStringKey::region), "viewfinder"),
        item(StatusMenuCommand::captureWindow, strings.text(AppStringKey::window), "macwindow.on.rectangle"),
        item(StatusMenuCommand::captureFullDisplay, strings.text(AppStringKey::fullDisplay), "display"),
        item(StatusMenuCommand::captureScrolling, strings.text(AppStringKey::scrolling), "arrow.down.to.line.compact"),
        separator,
        recent,
        pin,
        item(StatusMenuCommand::recognizeSelection, QStringLiteral("OCR"), "text.viewfinder"),
        latestText,
        item(StatusMenuCommand::pickColor, strings.text(AppStringKey::colorPicker), "eyedropper"),
        separator,
        item(StatusMenuCommand::quit, strings.text(AppStringKey::quit), "power"),
    };
}

} // namespace tavrinox
