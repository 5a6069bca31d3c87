/*
 * Supplies the page's wording and decides which message a row shows. The functions keep no state:
 * each result depends on the arguments and the constant texts, so a caller has to ask again after
 * the language, a shortcut or a check result changes. The message choice tests its sources in a
 * fixed order and returns at the first that applies, so reordering the tests changes what users
 * see.
 */
#include "app/ui/settings/shortcuts/ShortcutsPageTexts.h"

#include <algorithm>

#include "app/foundation/shortcuts/ShortcutConflictMessages.h"

namespace tavrinox::ShortcutsPageTexts {

const LocalizedText subtitle{"Manage global capture shortcuts", "管理全局截图快捷键", "グローバル撮影ショートカットを管理",
                             "Gestiona los atajos globales de captura", "전역 캡처 단축키 관리"};
const LocalizedText headerHint{"Click Change on a row, then press the new key combination.",
                               "点击每行右侧“更改”按钮，然后直接按下新的组合键。",
                               "各行の「変更」をクリックして、新しいキーの組み合わせを押します。",
                               "Haz clic en Cambiar en una fila y pulsa la nueva combinación.",
                               "각 행의 변경을 클릭한 뒤 새 키 조합을 누르세요."};
const LocalizedText defaultCaptureTitle{"Default capture", "默认截图", "標準の撮影", "Captura predeterminada",
                                        "기본 캡처"};
const LocalizedText notSet{"Not set; add one if needed", "未设置；可按需添加", "未設定（必要に応じて追加）",
                           "Sin asignar; añádelo si lo necesitas", "설정 안 됨; 필요할 때 추가"};
const LocalizedText recordingKeycap{"Press new shortcut", "按下新的组合键", "新しいショートカットを押す",
                                    "Pulsa el nuevo atajo", "새 단축키 입력"};
const LocalizedText recordingButton{"Recording", "录制中", "録音中", "Grabando", "기록 중"};
const LocalizedText changeButton{"Change", "更改", "変更", "Cambiar", "변경"};

QString rowTitle(CaptureAction action, const AppStrings& strings)
{
    return action == CaptureAction::region ? defaultCaptureTitle.in(strings.language) : title(action, strings);
}

// The title goes in unchanged, so it should already be in the same language. With "Default
// capture", the default branch gives "Change Default capture shortcut".
QString rowAccessibilityTitle(const QString& rowTitle, AppLanguage language)
{
    switch (resolvedLanguage(language)) {
    case AppLanguage::simplifiedChinese:
        return QStringLiteral("更改") + rowTitle + QStringLiteral("快捷键");
    case AppLanguage::japanese:
        return rowTitle + QStringLiteral("のショートカットを変更");
    case AppLanguage::spanish:
        return QStringLiteral("Cambiar el atajo de ") + rowTitle;
    case AppLanguage::korean:
        return rowTitle + QStringLiteral(" 단축키 변경");
    default:
        return QStringLiteral("Change ") + rowTitle + QStringLiteral(" shortcut");
    }
}

RowMessage rowMessage(const QString& actionID, const ShortcutMap& shortcuts,
                      const QHash<QString, QString>& updateErrors, const QHash<QString, QString>& probeMessages,
                      const QHash<QString, ShortcutConflictReport>& reports, const AppStrings& strings)
{
    // Looked up by key before the shortcut map, so an action without a shortcut can still show its
    // refusal. This is the one branch that sets isError.
    if (const auto error = updateErrors.constFind(actionID); error != updateErrors.cend()) {
        return {*error, true};
    }
    // Tested before the probe and conflict lookups, so entries left there for an action that has
    // no shortcut are not shown.
    if (!shortcuts.contains(actionID)) {
        return {notSet.in(strings.language), false};
    }
    const QString availability = probeMessages.value(actionID, strings.text(AppStringKey::notChecked));
    const auto report = reports.constFind(actionID);
    if (report == reports.cend()) {
        return {availability, false};
    }
    // Returns the first match in list order, or the list's cend() when that severity is absent.
    const auto firstOf = [&](ShortcutConflictSeverity severity) {
        return std::find_if(report->conflicts.cbegin(), report->conflicts.cend(),
                            [severity](const ShortcutConflict& c) { return c.severity == severity; });
    };
    // The whole list is searched for a blocking conflict before any warning counts: for a list
    // holding a warning and then a blocking conflict, the blocking one is shown. Availability is
    // left out here.
    if (const auto blocking = firstOf(ShortcutConflictSeverity::blocking); blocking != report->conflicts.cend()) {
        return {shortcutConflictMessage(ShortcutConflictSeverity::blocking, *blocking, report->shortcut, strings.language),
                false};
    }
    if (const auto warning = firstOf(ShortcutConflictSeverity::warning); warning != report->conflicts.cend()) {
        return {shortcutConflictMessage(ShortcutConflictSeverity::warning, *warning, report->shortcut, strings.language)
                    + QLatin1Char(' ') + availability,
                false};
    }
    return {availability, false};
}

} // namespace tavrinox::ShortcutsPageTexts
