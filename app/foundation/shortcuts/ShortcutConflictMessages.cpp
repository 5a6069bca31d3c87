/*
 * Picks the sentence that tells the user why a shortcut conflicts, from translations compiled into
 * each function. The overload that takes a whole conflict looks up who holds a reserved
 * combination and puts them into the sentence. For other kinds, or when no holder is found, it
 * falls back on the overload that takes only the kind. Neither keeps any state, so text already
 * handed out stays in its old language until the caller asks again.
 */
#include "app/foundation/shortcuts/ShortcutConflictMessages.h"

#include "app/foundation/localization/AppStrings.h"
#include "app/foundation/shortcuts/ReservedShortcutTexts.h"
#include "core/shortcuts/ShortcutConflictDetector.h"

namespace tavrinox {

QString shortcutConflictMessage(ShortcutConflictSeverity severity, ShortcutConflictKind kind, AppLanguage language)
{
    // The order of the five texts picks the language: English, Chinese, Japanese, Spanish, Korean.
    // Two swapped lines would still compile and show users the wrong language.
    static constexpr LocalizedText duplicate{
        "Already used by another Tavrinox action.",
        "已被另一个 Tavrinox 操作使用。",
        "別の Tavrinox アクションですでに使用されています。",
        "Ya lo usa otra acción de Tavrinox.",
        "다른 Tavrinox 동작에서 이미 사용 중입니다.",
    };
    static constexpr LocalizedText reservedWarning{
        "Also used by other apps; Tavrinox takes priority when pressed.",
        "也被其他应用使用；按下时将优先触发 Tavrinox。",
        "他のアプリでも使用されます。押すと Tavrinox が優先されます。",
        "También lo usan otras apps; Tavrinox tendrá prioridad al pulsarlo.",
        "다른 앱에서도 사용합니다. 누르면 Tavrinox이 우선 실행됩니다.",
    };
    static constexpr LocalizedText reservedBlocking{
        "Conflicts with a desktop or common app shortcut.",
        "与桌面环境或常用应用的快捷键冲突。",
        "デスクトップまたは一般的なアプリのショートカットと競合します。",
        "Entra en conflicto con un atajo del escritorio o de una app habitual.",
        "데스크톱 또는 자주 쓰는 앱의 단축키와 충돌합니다.",
    };
    static constexpr LocalizedText missingModifier{
        "Global shortcuts must include at least one modifier.",
        "全局快捷键必须包含至少一个修饰键。",
        "グローバルショートカットには修飾キーが1つ以上必要です。",
        "Los atajos globales deben incluir al menos una tecla modificadora.",
        "전역 단축키에는 보조 키가 하나 이상 필요합니다.",
    };
    static constexpr LocalizedText controlOnly{
        "Control-only shortcuts may conflict with the desktop's focus or accessibility actions.",
        "仅使用 Control 的快捷键可能与桌面环境的焦点或辅助功能操作冲突。",
        "Control のみのショートカットはデスクトップのフォーカス操作やアクセシビリティ操作と競合する可能性があります。",
        "Los atajos que solo usan Control pueden entrar en conflicto con el foco o la accesibilidad del escritorio.",
        "Control 키만 사용하는 단축키는 데스크톱 포커스 또는 손쉬운 사용 동작과 충돌할 수 있습니다.",
    };

    const AppLanguage resolved = resolvedLanguage(language);
    // There is no default case, so a compiler that checks enum switches can point out a new kind
    // that has no text yet.
    switch (kind) {
    case ShortcutConflictKind::duplicate: return duplicate.in(resolved);
    case ShortcutConflictKind::reserved:
        return (severity == ShortcutConflictSeverity::blocking ? reservedBlocking : reservedWarning).in(resolved);
    case ShortcutConflictKind::missingModifier: return missingModifier.in(resolved);
    case ShortcutConflictKind::controlOnly: return controlOnly.in(resolved);
    }
    // Reached only by a value outside the listed kinds; the caller then gets a null string.
    return {};
}

QString shortcutConflictMessage(ShortcutConflictSeverity severity, const ShortcutConflict& conflict,
                                const Shortcut& shortcut, AppLanguage language)
{
    // Holders are looked up by key code and modifiers, and only for a reserved conflict. Every
    // other kind gets an empty list and so takes the plain wording below.
    const QList<ReservedShortcutUse> uses = conflict.kind == ShortcutConflictKind::reserved
                                                ? ShortcutConflictDetector::reservedUses(shortcut.keyCode, shortcut.modifiers)
                                                : QList<ReservedShortcutUse>();
    // Also covers a reserved conflict for which the lookup finds no holder; the texts below would
    // then show empty brackets.
    if (uses.isEmpty()) {
        return shortcutConflictMessage(severity, conflict.kind, language);
    }
    // Each translation needs its own %1, or the holders would be missing in that language.
    static constexpr LocalizedText reservedWarning{
        "Also used by other apps (%1); Tavrinox takes priority when pressed.",
        "也被其他应用使用（%1）；按下时将优先触发 Tavrinox。",
        "他のアプリでも使用されます（%1）。押すと Tavrinox が優先されます。",
        "También lo usan otras apps (%1); Tavrinox tendrá prioridad al pulsarlo.",
        "다른 앱에서도 사용합니다(%1). 누르면 Tavrinox이 우선 실행됩니다.",
    };
    static constexpr LocalizedText reservedBlocking{
        "Conflicts with a desktop or common app shortcut (%1).",
        "与桌面环境或常用应用的快捷键冲突（%1）。",
        "デスクトップまたは一般的なアプリのショートカットと競合します（%1）。",
        "Entra en conflicto con un atajo del escritorio o de una app habitual (%1).",
        "데스크톱 또는 자주 쓰는 앱의 단축키와 충돌합니다(%1).",
    };
    const LocalizedText& text = severity == ShortcutConflictSeverity::blocking ? reservedBlocking : reservedWarning;
    // With blocking severity and the holders text "GNOME: switch applications", the English result
    // ends in "app shortcut (GNOME: switch applications)."
    return text.in(resolvedLanguage(language)).arg(reservedShortcutHolders(uses, language));
}

} // namespace tavrinox
