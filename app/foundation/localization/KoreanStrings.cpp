/*
 * Holds the Korean interface texts, read once by AppStrings.cpp to build its lookup hash.
 */
#include "app/foundation/localization/AppStringTables.h"

namespace tavrinox::localization {

namespace {

// A key without a row falls back to English in AppStrings::text. Keep %@ as written;
// formatAppString replaces it with an argument.
constexpr AppStringEntry kTable[] = {
    {AppStringKey::ready, "준비됨"},
    {AppStringKey::region, "영역 캡처"},
    {AppStringKey::window, "창 캡처"},
    {AppStringKey::fullDisplay, "전체 화면 캡처"},
    {AppStringKey::scrolling, "긴 캡처"},
    {AppStringKey::quit, "Tavrinox 종료"},
    {AppStringKey::colorPicker, "색상 선택"},
    {AppStringKey::followSystem, "시스템 설정 따르기"},
    {AppStringKey::openMainWindow, "메인 창 열기"},
    {AppStringKey::openRecentCapture, "최근 캡처 열기"},
    {AppStringKey::hotkeyProbeFailed, "단축키를 등록할 수 없습니다(오류 %@). 다른 조합을 선택하세요."},
    {AppStringKey::notChecked, "확인 안 됨"},
};

} // namespace

std::span<const AppStringEntry> koreanTable() { return kTable; }

} // namespace tavrinox::localization
