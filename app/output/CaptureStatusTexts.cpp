/*
 * Composes short interface sentences around values known only at run time, such as a path, a count
 * or a user name. Apart from the path shortener, the functions share one pattern: the requested
 * language goes through textLanguage, and a switch on the result picks a sentence, with English in
 * the default branch. Whole sentences are kept per language because the value's place in them
 * differs. The functions share no state and touch no file, so the result depends only on the
 * arguments and on how the language resolves.
 */
#include "app/output/CaptureStatusTexts.h"

#include <QDir>
#include <QFileInfo>

namespace tavrinox {

namespace {

// The resolved language, with anything outside the four translations mapped to English.
AppLanguage textLanguage(AppLanguage language)
{
    // A further translation needs its case here as well as in the switches below; without it the
    // language is turned into English before those switches see it.
    switch (const AppLanguage resolved = resolvedLanguage(language)) {
    case AppLanguage::simplifiedChinese:
    case AppLanguage::japanese:
    case AppLanguage::spanish:
    case AppLanguage::korean:
        return resolved;
    default:
        return AppLanguage::english;
    }
}

} // namespace

// Works on the text alone, so neither path has to exist and links are not followed. With home
// "/home/ann", "/home/ann/Pictures/" is cleaned to "/home/ann/Pictures" and gives "~/Pictures".
QString abbreviatedPath(const QString& path, const QString& home)
{
    const QString p = QDir::cleanPath(path);
    const QString h = QDir::cleanPath(home);
    // The home folder itself has no slash after it once cleaned, so the prefix test below would
    // miss it.
    if (p == h) {
        return QStringLiteral("~");
    }
    // The slash is part of the prefix so that a sibling such as "/home/anna/x" is not taken for a
    // path inside "/home/ann". Only the home part is cut off, which leaves the separator to follow
    // the tilde.
    if (p.startsWith(h + QLatin1Char('/'))) {
        return QLatin1Char('~') + p.mid(h.size());
    }
    return p;
}

// The number is written as plain digits, without grouping or locale rules, in every language: 5
// gives "Capturing in 5 seconds" or "Captura en 5 segundos".
QString capturingInStatus(std::uint64_t seconds, AppLanguage language)
{
    const QString n = QString::number(seconds);
    switch (textLanguage(language)) {
    case AppLanguage::simplifiedChinese:
        return n + QStringLiteral(" 秒后截图");
    case AppLanguage::japanese:
        return n + QStringLiteral(" 秒後に撮影");
    case AppLanguage::spanish:
        return QStringLiteral("Captura en ") + n + QStringLiteral(" segundos");
    case AppLanguage::korean:
        return n + QStringLiteral("초 후 캡처");
    default:
        return QStringLiteral("Capturing in ") + n + QStringLiteral(" seconds");
    }
}

// Splits the path into a file name for the title and a shortened folder for the body. For
// "/home/ann/Pictures/a.png" with home "/home/ann", the English title is "Saved a.png" and the
// body begins "Saved in ~/Pictures". The braces in each branch fill title first and body second,
// the order in which the struct declares them.
SavedCaptureNotificationTexts savedCaptureNotificationTexts(const QString& filePath, AppLanguage language,
                                                            const QString& home)
{
    // Cleaning comes first because a trailing slash would otherwise leave the file name empty.
    const QFileInfo info(QDir::cleanPath(filePath));
    const QString name = info.fileName();
    const QString folder = abbreviatedPath(info.path(), home);
    switch (textLanguage(language)) {
    case AppLanguage::simplifiedChinese:
        return {QStringLiteral("已保存 ") + name, QStringLiteral("保存在 ") + folder + QStringLiteral("。点击可在文件管理器中显示。")};
    case AppLanguage::japanese:
        return {name + QStringLiteral(" を保存しました"),
                folder + QStringLiteral(" に保存しました。クリックするとファイルマネージャーに表示します。")};
    case AppLanguage::spanish:
        return {name + QStringLiteral(" guardado"),
                QStringLiteral("Guardado en ") + folder + QStringLiteral(". Haz clic para mostrarlo en el gestor de archivos.")};
    case AppLanguage::korean:
        return {name + QStringLiteral(" 저장됨"), folder + QStringLiteral("에 저장했습니다. 클릭하면 파일 관리자에서 표시합니다.")};
    default:
        return {QStringLiteral("Saved ") + name,
                QStringLiteral("Saved in ") + folder + QStringLiteral(". Click to show it in the file manager.")};
    }
}

// The owner is put in by a single arg call, which does not scan the inserted text again, so a
// percent sign in the name stays as it is.
QString foreignSaveFolderWarning(const QString& owner, AppLanguage language)
{
    switch (textLanguage(language)) {
    case AppLanguage::simplifiedChinese:
        return QStringLiteral("此文件夹属于另一个用户（%1），对方可以读取、替换或删除保存在这里的截图。").arg(owner);
    case AppLanguage::japanese:
        return QStringLiteral("このフォルダは別のユーザー（%1）のものです。ここに保存した撮影は、そのユーザーが読み取り、"
                              "置き換え、削除できます。")
            .arg(owner);
    case AppLanguage::spanish:
        return QStringLiteral("Esta carpeta pertenece a otro usuario (%1), que puede leer, reemplazar o eliminar las "
                              "capturas guardadas aquí.")
            .arg(owner);
    case AppLanguage::korean:
        return QStringLiteral("이 폴더는 다른 사용자(%1)의 소유입니다. 이곳에 저장한 캡처를 그 사용자가 읽거나 바꾸거나 "
                              "삭제할 수 있습니다.")
            .arg(owner);
    default:
        return QStringLiteral("This folder belongs to another user (%1), who can read, replace or delete the captures "
                              "saved here.")
            .arg(owner);
    }
}

// The path is shown in full as given; a caller that wants the home folder shortened passes it
// through abbreviatedPath first.
QString openedStatus(const QString& path, AppLanguage language)
{
    switch (textLanguage(language)) {
    case AppLanguage::simplifiedChinese:
        return QStringLiteral("已打开 ") + path;
    case AppLanguage::japanese:
        return path + QStringLiteral(" を開きました");
    case AppLanguage::spanish:
        return QStringLiteral("Se abrió ") + path;
    case AppLanguage::korean:
        return path + QStringLiteral(" 열림");
    default:
        return QStringLiteral("Opened ") + path;
    }
}

QString deviceFrameUnavailableStatus(AppLanguage language)
{
    switch (textLanguage(language)) {
    case AppLanguage::simplifiedChinese:
        return QStringLiteral("设备外框未在此版本启用。");
    case AppLanguage::japanese:
        return QStringLiteral("このリリースではデバイスフレームは有効になっていません。");
    case AppLanguage::spanish:
        return QStringLiteral("Los marcos de dispositivo no están activados en esta versión.");
    case AppLanguage::korean:
        return QStringLiteral("이 릴리스에서는 기기 프레임이 활성화되어 있지 않습니다.");
    default:
        return QStringLiteral("Device frames are not enabled in this release.");
    }
}

// The count is only formatted, so zero also yields a sentence; whether there is anything worth
// reporting is for the caller to decide.
QString oldCapturesMovedStatus(std::int64_t movedCount, AppLanguage language)
{
    const QString n = QString::number(movedCount);
    switch (textLanguage(language)) {
    case AppLanguage::simplifiedChinese:
        return QStringLiteral("已将 ") + n + QStringLiteral(" 个旧截图移到回收站");
    case AppLanguage::japanese:
        return n + QStringLiteral(" 件の古い撮影をゴミ箱に移動しました");
    case AppLanguage::spanish:
        return n + QStringLiteral(" capturas antiguas movidas a la papelera");
    case AppLanguage::korean:
        return QStringLiteral("오래된 캡처 ") + n + QStringLiteral("개를 휴지통으로 이동했습니다");
    default:
        return QStringLiteral("Moved ") + n + QStringLiteral(" old captures to Trash");
    }
}

QString saveFolderMissingStatus(AppLanguage language)
{
    switch (textLanguage(language)) {
    case AppLanguage::simplifiedChinese:
        return QStringLiteral("保存目录不存在");
    case AppLanguage::japanese:
        return QStringLiteral("保存フォルダが見つかりません");
    case AppLanguage::spanish:
        return QStringLiteral("La carpeta de guardado no existe");
    case AppLanguage::korean:
        return QStringLiteral("저장 폴더가 없습니다");
    default:
        return QStringLiteral("Save folder does not exist");
    }
}

} // namespace tavrinox
