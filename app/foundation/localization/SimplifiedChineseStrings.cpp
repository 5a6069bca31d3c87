/*
 * Holds the Simplified Chinese interface texts, which also serve every other "zh" locale.
 */
#include "app/foundation/localization/AppStringTables.h"

namespace tavrinox::localization {

namespace {

// Row order is free, since lookup goes by key. Keys without a row appear in English, and %@ marks
// where an argument goes.
constexpr AppStringEntry kTable[] = {
    {AppStringKey::ready, "就绪"},
    {AppStringKey::region, "区域截图"},
    {AppStringKey::window, "窗口截图"},
    {AppStringKey::fullDisplay, "全屏截图"},
    {AppStringKey::scrolling, "长截图"},
    {AppStringKey::quit, "退出 Tavrinox"},
    {AppStringKey::colorPicker, "取色"},
    {AppStringKey::followSystem, "跟随系统"},
    {AppStringKey::openMainWindow, "打开主窗口"},
    {AppStringKey::openRecentCapture, "打开最近截图"},
    {AppStringKey::hotkeyProbeFailed, "无法注册快捷键（错误 %@），请换一个组合键。"},
    {AppStringKey::notChecked, "未验证"},
};

} // namespace

std::span<const AppStringEntry> simplifiedChineseTable() { return kTable; }

} // namespace tavrinox::localization
