/*
 * Holds the Japanese interface texts, which AppStrings.cpp copies into a hash on first use.
 */
#include "app/foundation/localization/AppStringTables.h"

namespace tavrinox::localization {

namespace {

// Keys not listed here show their English text. The %@ must survive rewording, as formatAppString
// looks for exactly that mark.
constexpr AppStringEntry kTable[] = {
    {AppStringKey::ready, "準備完了"},
    {AppStringKey::region, "範囲撮影"},
    {AppStringKey::window, "ウィンドウ撮影"},
    {AppStringKey::fullDisplay, "全画面撮影"},
    {AppStringKey::scrolling, "スクロール撮影"},
    {AppStringKey::quit, "Tavrinox を終了"},
    {AppStringKey::colorPicker, "カラー取得"},
    {AppStringKey::followSystem, "システムに合わせる"},
    {AppStringKey::openMainWindow, "メインウィンドウを開く"},
    {AppStringKey::openRecentCapture, "最近の撮影を開く"},
    {AppStringKey::hotkeyProbeFailed, "ショートカットを登録できません（エラー %@）。別の組み合わせを選んでください。"},
    {AppStringKey::notChecked, "未確認"},
};

} // namespace

std::span<const AppStringEntry> japaneseTable() { return kTable; }

} // namespace tavrinox::localization
