/*
 * Turns a WindowNotice into a title and a message in one language. Both functions switch on the
 * notice's kind and pick a text from a LocalizedText, whose strings stand in the order English,
 * Chinese, Japanese, Spanish, Korean. The message then fills its placeholders from the fields that
 * kind uses, so whoever creates the notice must have set them. Nothing is kept between calls, so
 * the same notice can be worded again in another language.
 */
#include "app/foundation/WindowNotice.h"

#include "app/foundation/localization/AppStrings.h"

namespace tavrinox {

QString windowNoticeTitle(const WindowNotice& notice, AppLanguage language)
{
    switch (notice.kind) {
    case WindowNotice::Kind::settingsKeptAside:
        return LocalizedText{"Settings were reset", "设置已重置", "設定がリセットされました", "Se restablecieron los ajustes",
                             "설정이 초기화됨"}
            .in(language);
    case WindowNotice::Kind::settingsUnreadable:
        return LocalizedText{"Settings could not be read", "无法读取设置", "設定を読み取れません",
                             "No se pudieron leer los ajustes", "설정을 읽을 수 없음"}
            .in(language);
    // Both kinds mean that changes did not reach the file, so they share a title and the message
    // tells the cause.
    case WindowNotice::Kind::settingsTooLarge:
    case WindowNotice::Kind::settingsNotWritten:
        return LocalizedText{"Settings not saved", "设置未保存", "設定を保存できません", "No se guardaron los ajustes",
                             "설정이 저장되지 않음"}
            .in(language);
    case WindowNotice::Kind::autostartEntryInTheWay:
        return LocalizedText{"Open at login is unavailable", "无法在登录时打开", "ログイン時に開けません",
                             "No se puede abrir al iniciar sesión", "로그인 시 열 수 없음"}
            .in(language);
    }
    // The switch has no default case, so a compiler can warn when a new kind lacks a title. A
    // value outside the enum gets an empty string.
    return {};
}

QString windowNoticeMessage(const WindowNotice& notice, AppLanguage language)
{
    // Changes still count for the rest of the session: say how long they last.
    static constexpr LocalizedText untilQuit{
        " Changes made now last until Tavrinox quits.", "现在所做的更改在 Tavrinox 退出前有效。",
        "今の変更は Tavrinox を終了するまで有効です。", " Los cambios que hagas ahora duran hasta que cierres Tavrinox.",
        " 지금 바꾼 내용은 Tavrinox를 종료할 때까지만 유지됩니다."};
    // Where untilQuit is used, it is added after arg() has run, so it takes no part in the
    // placeholder replacement. Its English, Spanish and Korean texts carry their own leading
    // space, since the two sentences are joined directly.
    switch (notice.kind) {
    case WindowNotice::Kind::settingsKeptAside:
        return LocalizedText{"The settings file was damaged, so the default settings apply. It was kept as %1.",
                             "设置文件已损坏，当前使用默认设置。原文件已保留为 %1。",
                             "設定ファイルが破損していたため、既定の設定を使用しています。元のファイルは %1 "
                             "として保存されています。",
                             "El archivo de ajustes estaba dañado: se usan los ajustes predeterminados. Se ha "
                             "conservado como %1.",
                             "설정 파일이 손상되어 기본 설정을 사용합니다. 원래 파일은 %1에 보관되어 있습니다."}
            .in(language)
            .arg(notice.path);
    // This text already says that changes are not saved, so untilQuit is not appended.
    case WindowNotice::Kind::settingsUnreadable:
        return LocalizedText{"The settings file %1 could not be read, so the default settings apply and changes are "
                             "not saved. The file was left as it is.",
                             "无法读取设置文件 %1，当前使用默认设置，更改不会被保存。该文件保持原样。",
                             "設定ファイル %1 を読み取れなかったため、既定の設定を使用しており、変更は保存されません。"
                             "ファイルはそのまま残してあります。",
                             "No se pudo leer el archivo de ajustes %1: se usan los ajustes predeterminados y los "
                             "cambios no se guardan. El archivo no se ha modificado.",
                             "설정 파일 %1을(를) 읽을 수 없어 기본 설정을 사용하며 변경 사항은 저장되지 않습니다. "
                             "파일은 그대로 두었습니다."}
            .in(language)
            .arg(notice.path);
    case WindowNotice::Kind::settingsTooLarge:
        // The limit is shown in whole units of 1,048,576 bytes, and the integer division rounds
        // down: 10,485,760 bytes shows as 10, 1,572,864 as 1, and a limit below one unit as 0.
        return LocalizedText{"Your settings would take more than %1 MB, so they were not saved.",
                             "设置将超过 %1 MB，因此未保存。", "設定が %1 MB を超えるため保存しませんでした。",
                             "Los ajustes ocuparían más de %1 MB, así que no se guardaron.",
                             "설정이 %1MB를 넘어 저장하지 않았습니다."}
                   .in(language)
                   .arg(notice.limitBytes / (1024 * 1024))
               + untilQuit.in(language);
    case WindowNotice::Kind::settingsNotWritten:
        // Both values go into one arg() call, which replaces %1 and %2 in a single pass. With two
        // chained calls, a path that itself contains "%2" would have the reason inserted into it.
        return LocalizedText{"The settings file %1 could not be written (%2).", "无法写入设置文件 %1（%2）。",
                             "設定ファイル %1 に書き込めませんでした（%2）。",
                             "No se pudo escribir el archivo de ajustes %1 (%2).", "설정 파일 %1에 쓸 수 없습니다(%2)."}
                   .in(language)
                   .arg(notice.path, notice.reason)
               + untilQuit.in(language);
    case WindowNotice::Kind::autostartEntryInTheWay:
        return LocalizedText{
            "%1 is not a regular file, so Tavrinox cannot use it to open at login. Remove or rename it, then turn on "
            "“Open at login” on the General page.",
            "%1 不是普通文件，Tavrinox 无法用它在登录时打开。请删除或重命名它，然后在“通用”页面中打开“登录时打开”。",
            "%1 は通常のファイルではないため、Tavrinox はログイン時に開くために使えません。削除するか名前を変えてから、"
            "「一般」ページで「ログイン時に開く」をオンにしてください。",
            "%1 no es un archivo normal, así que Tavrinox no puede usarlo para abrirse al iniciar sesión. Elimínalo o "
            "cámbiale el nombre y activa «Abrir al iniciar sesión» en la página General.",
            "%1은(는) 일반 파일이 아니어서 Tavrinox가 로그인 시 열기에 사용할 수 없습니다. 삭제하거나 이름을 바꾼 뒤 "
            "일반 페이지에서 '로그인 시 열기'를 켜세요."}
            .in(language)
            .arg(notice.path);
    }
    // As with the title, a kind outside the enum gives an empty message.
    return {};
}

} // namespace tavrinox
