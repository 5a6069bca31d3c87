/*
 * Builds the menu bar's contents as plain data: a list of menus, each with a translated title and
 * its items in display order. No widget is made and no state is kept, so each call returns a fresh
 * list in the language it is given, and a change of language means calling again and rebuilding
 * the bar from the result. Titles come from the shared strings or from the constants below.
 */
#include "app/ui/mainwindow/MainWindowMenu.h"

#include "app/foundation/localization/AppStrings.h"

namespace tavrinox {

namespace {

constexpr LocalizedText kDiagnostics{"Diagnostics", "诊断", "診断", "Diagnóstico", "진단"};
constexpr LocalizedText kTextRecognition{"Text Recognition OCR", "文字识别 OCR", "文字認識 OCR", "Reconocimiento OCR",
                                         "문자 인식 OCR"};
constexpr LocalizedText kHelpMenu{"Help", "帮助", "ヘルプ", "Ayuda", "도움말"};
constexpr LocalizedText kHelpItem{"Tavrinox Help", "Tavrinox 使用帮助", "Tavrinox ヘルプ", "Ayuda de Tavrinox",
                                  "Tavrinox 도움말"};

// Without a shortcut the item carries an empty key sequence, which gives its action no key.
MainWindowMenuItem item(MainWindowCommand command, QString title, QKeySequence shortcut = {})
{
    return {command, std::move(title), std::move(shortcut)};
}

} // namespace

std::vector<MainWindowMenu> mainWindowMenus(AppLanguage language)
{
    const AppStrings strings{language};
    // A default-built item has no command, and that alone makes isSeparator() true. The one value
    // is copied into a menu wherever it needs a dividing line.
    const MainWindowMenuItem separator{};
    return {
        {strings.text(AppStringKey::capture),
         {
             item(MainWindowCommand::captureRegion, strings.text(AppStringKey::region)),
             item(MainWindowCommand::captureWindow, strings.text(AppStringKey::window)),
             item(MainWindowCommand::captureFullDisplay, strings.text(AppStringKey::fullDisplay)),
             separator,
             item(MainWindowCommand::captureScrolling, strings.text(AppStringKey::scrolling)),
             separator,
             item(MainWindowCommand::recognizeText, kTextRecognition.in(language)),
         }},
        {kDiagnostics.in(language),
         {
             item(MainWindowCommand::refreshDiagnostics, strings.text(AppStringKey::refreshDiagnostics)),
             item(MainWindowCommand::runCaptureCheck, strings.text(AppStringKey::runCaptureDiagnostic)),
             separator,
             item(MainWindowCommand::copyDebugReport, strings.text(AppStringKey::copyDebugReport)),
             item(MainWindowCommand::revealDebugLog, strings.text(AppStringKey::revealDebugLog)),
         }},
        {kHelpMenu.in(language),
         {
             // Linux programs open their help with F1.
             item(MainWindowCommand::help, kHelpItem.in(language), QKeySequence(Qt::Key_F1)),
         }},
    };
}

} // namespace tavrinox
