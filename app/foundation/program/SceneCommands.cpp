/*
 * Builds the menu bar's content as plain data and tells which commands begin a screen capture.
 * sceneMenus resolves every title for the language it is given, so a language change needs a new
 * call. Titles come from the shared AppStrings table or from the texts kept here.
 */
#include "app/foundation/program/SceneCommands.h"

#include "app/foundation/localization/AppStrings.h"

namespace tavrinox {

namespace {

// The texts stand in a fixed order: English, Chinese, Japanese, Spanish, Korean.
constexpr LocalizedText kDiagnostics{"Diagnostics", "诊断", "診断", "Diagnóstico", "진단"};
constexpr LocalizedText kTextRecognition{"Text Recognition OCR", "文字识别 OCR", "文字認識 OCR", "Reconocimiento OCR",
                                         "문자 인식 OCR"};
constexpr LocalizedText kHelpMenu{"Help", "帮助", "ヘルプ", "Ayuda", "도움말"};
constexpr LocalizedText kHelpItem{"Tavrinox Help", "Tavrinox 使用帮助", "Tavrinox ヘルプ", "Ayuda de Tavrinox",
                                  "Tavrinox 도움말"};

SceneMenuItem item(SceneCommand command, QString title, QKeySequence shortcut = {})
{
    return {command, std::move(title), std::move(shortcut)};
}

} // namespace

std::vector<SceneMenu> sceneMenus(AppLanguage language)
{
    const AppStrings strings{language};
    // An item without a command counts as a separator, so the default-constructed one serves for
    // all of them.
    const SceneMenuItem separator{};
    return {
        {strings.text(AppStringKey::capture),
         {
             item(SceneCommand::captureRegion, strings.text(AppStringKey::region)),
             item(SceneCommand::captureWindow, strings.text(AppStringKey::window)),
             item(SceneCommand::captureFullDisplay, strings.text(AppStringKey::fullDisplay)),
             separator,
             item(SceneCommand::captureScrolling, strings.text(AppStringKey::scrolling)),
             separator,
             item(SceneCommand::recognizeText, kTextRecognition.in(language)),
         }},
        {kDiagnostics.in(language),
         {
             item(SceneCommand::refreshDiagnostics, strings.text(AppStringKey::refreshDiagnostics)),
             item(SceneCommand::runCaptureCheck, strings.text(AppStringKey::runCaptureDiagnostic)),
             separator,
             item(SceneCommand::copyDebugReport, strings.text(AppStringKey::copyDebugReport)),
             item(SceneCommand::revealDebugLog, strings.text(AppStringKey::revealDebugLog)),
         }},
        {kHelpMenu.in(language),
         {
             // Linux programs open their help with F1.
             item(SceneCommand::help, kHelpItem.in(language), QKeySequence(Qt::Key_F1)),
         }},
    };
}

bool startsScreenCapture(SceneCommand command)
{
    switch (command) {
    case SceneCommand::captureRegion:
    case SceneCommand::captureWindow:
    case SceneCommand::captureFullDisplay:
    case SceneCommand::captureScrolling:
        return true;
    // Text recognition lands here although it sits in the Capture menu. A new command also gets
    // false until it is listed above, and the default keeps the compiler from pointing that out.
    default:
        return false;
    }
}

} // namespace tavrinox
