/*
 * Builds the messages about changing and registering shortcuts. Each function composes the whole
 * sentence in all five languages and lets one shared helper return the one that fits the resolved
 * language.
 */
#include "app/foundation/shortcuts/ShortcutActionTexts.h"

namespace tavrinox {

namespace {

// The texts are told apart by position alone, so callers must keep the order English, Chinese,
// Japanese, Spanish, Korean. All five are built before the choice is made. A resolved language
// without a case gets English.
QString pick(AppLanguage language, const QString& english, const QString& chinese, const QString& japanese,
             const QString& spanish, const QString& korean)
{
    switch (resolvedLanguage(language)) {
    case AppLanguage::simplifiedChinese: return chinese;
    case AppLanguage::japanese: return japanese;
    case AppLanguage::spanish: return spanish;
    case AppLanguage::korean: return korean;
    default: return english;
    }
}

} // namespace

namespace ShortcutActionTexts {

// Each language has its own full sentence because the shortcut's place differs: English ends its
// opening with it, while Japanese and Korean continue after it. The reason comes last and is
// inserted unchanged, so it should already be in the same language.
QString refusal(const QString& display, const QString& reason, AppLanguage language)
{
    return pick(language, QStringLiteral("Could not set shortcut ") + display + QStringLiteral(": ") + reason,
                QStringLiteral("无法设置快捷键 ") + display + QStringLiteral("：") + reason,
                QStringLiteral("ショートカット ") + display + QStringLiteral(" を設定できません：") + reason,
                QStringLiteral("No se pudo establecer el atajo ") + display + QStringLiteral(": ") + reason,
                QStringLiteral("단축키 ") + display + QStringLiteral("을 설정할 수 없음: ") + reason);
}

QString storedButBlocked(const QString& reason, AppLanguage language)
{
    return pick(language, QStringLiteral("Shortcut saved but not registered: ") + reason,
                QStringLiteral("快捷键已保存，但未注册：") + reason,
                QStringLiteral("ショートカットは保存されましたが登録されていません：") + reason,
                QStringLiteral("Atajo guardado, pero no registrado: ") + reason,
                QStringLiteral("단축키가 저장되었지만 등록되지 않음: ") + reason);
}

// The Korean ending "(으)로" shows both forms of the particle, since the right one depends on the
// last sound of the shortcut's name.
QString updated(const QString& display, AppLanguage language)
{
    return pick(language, QStringLiteral("Updated shortcut to ") + display,
                QStringLiteral("快捷键已更新为 ") + display,
                QStringLiteral("ショートカットを ") + display + QStringLiteral(" に更新しました"),
                QStringLiteral("Atajo actualizado a ") + display,
                QStringLiteral("단축키가 ") + display + QStringLiteral("(으)로 업데이트됨"));
}

// The error text is appended as given and is not translated here.
QString registrationFailed(const QString& display, const QString& error, AppLanguage language)
{
    return pick(language, QStringLiteral("Hotkey ") + display + QStringLiteral(" could not be registered: ") + error,
                QStringLiteral("快捷键 ") + display + QStringLiteral(" 注册失败：") + error,
                QStringLiteral("ショートカット ") + display + QStringLiteral(" を登録できませんでした: ") + error,
                QStringLiteral("No se pudo registrar el atajo ") + display + QStringLiteral(": ") + error,
                QStringLiteral("단축키 ") + display + QStringLiteral("을 등록할 수 없습니다: ") + error);
}

} // namespace ShortcutActionTexts

} // namespace tavrinox
