/*
 * Builds the two sentences shown after a failed save: what went wrong and where, then what to do
 * about it. fileSystemErrorStatus takes the code from the error, picks a translated pattern
 * through reason, fills in the path and appends the advice from recovery. Both helpers depend on
 * the code alone, so the path and the system's error text enter in one place.
 */
#include "app/output/FileSystemErrorTexts.h"

#include "app/foundation/localization/AppStrings.h"

#include <cstring>

namespace tavrinox {

namespace {

// The texts stand in the order English, Simplified Chinese, Japanese, Spanish, Korean. Each
// translation must keep the placeholders of its case: %1 for the path and, in the fallback alone,
// %2 for the system's error text. The caller chooses the number of arguments by the code, not by
// looking at the text.
LocalizedText reason(FileSystemError::Code code)
{
    using Code = FileSystemError::Code;
    switch (code) {
    case Code::folderMissing:
        return {"The save folder does not exist: %1.", "保存文件夹不存在：%1。", "保存フォルダが存在しません：%1。",
                "La carpeta de guardado no existe: %1.", "저장 폴더가 없습니다: %1."};
    case Code::notAFolder:
        return {"The save location is not a folder: %1.", "保存位置不是文件夹：%1。",
                "保存先がフォルダではありません：%1。", "La ubicación de guardado no es una carpeta: %1.",
                "저장 위치가 폴더가 아닙니다: %1."};
    case Code::brokenLink:
        return {"The save location is a link to a folder that no longer exists: %1.",
                "保存位置是指向已不存在的文件夹的链接：%1。", "保存先は、存在しなくなったフォルダへのリンクです：%1。",
                "La ubicación de guardado es un enlace a una carpeta que ya no existe: %1.",
                "저장 위치가 더 이상 존재하지 않는 폴더를 가리키는 링크입니다: %1."};
    case Code::permissionDenied:
        return {"No permission to write in the save folder: %1.", "没有写入保存文件夹的权限：%1。",
                "保存フォルダへの書き込み権限がありません：%1。",
                "No hay permiso para escribir en la carpeta de guardado: %1.", "저장 폴더에 쓸 권한이 없습니다: %1."};
    case Code::readOnlyVolume:
        return {"The save folder is on a read-only volume: %1.", "保存文件夹位于只读卷上：%1。",
                "保存フォルダは読み取り専用のボリュームにあります：%1。",
                "La carpeta de guardado está en un volumen de solo lectura: %1.",
                "저장 폴더가 읽기 전용 볼륨에 있습니다: %1."};
    case Code::diskFull:
        return {"Not enough disk space to save in the folder: %1.", "磁盘空间不足，无法保存到文件夹：%1。",
                "ディスクの空き容量が足りないため、フォルダに保存できません：%1。",
                "No hay espacio suficiente en el disco para guardar en la carpeta: %1.",
                "디스크 공간이 부족해 폴더에 저장할 수 없습니다: %1."};
    case Code::nameTaken:
        return {"A file with this name already exists: %1.", "已存在同名文件：%1。",
                "同じ名前のファイルがすでにあります：%1。", "Ya existe un archivo con este nombre: %1.",
                "같은 이름의 파일이 이미 있습니다: %1."};
    // Falls through to the general text below the switch, which also covers a value outside the
    // enumeration.
    case Code::other:
        break;
    }
    return {"Could not write in the save folder %1 (%2).", "无法写入保存文件夹 %1（%2）。",
            "保存フォルダ %1 に書き込めませんでした（%2）。", "No se pudo escribir en la carpeta de guardado %1 (%2).",
            "저장 폴더 %1에 쓸 수 없습니다(%2)."};
}

LocalizedText recovery(FileSystemError::Code code)
{
    // A full disk is the one code with a second remedy, freeing space; the rest share the text
    // below.
    if (code == FileSystemError::Code::diskFull) {
        return {"Free up disk space or choose another save folder on the Export or Permissions page.",
                "请释放磁盘空间，或在“导出”或“权限”页面中选择其他保存位置。",
                "ディスクの空き容量を増やすか、「書き出し」または「権限」ページで別の保存フォルダを選択してください。",
                "Libera espacio en el disco o elige otra carpeta en la página Exportar o Permisos.",
                "디스크 공간을 확보하거나 내보내기 또는 권한 페이지에서 다른 저장 폴더를 선택하세요."};
    }
    return {"Choose another save folder on the Export or Permissions page.", "请在“导出”或“权限”页面中选择其他保存位置。",
            "「書き出し」または「権限」ページで別の保存フォルダを選択してください。", "Elige otra carpeta en la página Exportar o Permisos.",
            "내보내기 또는 권한 페이지에서 다른 저장 폴더를 선택하세요."};
}

} // namespace

QString fileSystemErrorStatus(const FileSystemError& error, AppLanguage language)
{
    const QString format = reason(error.code()).in(language);
    // One pass, so that a path holding "%2" stays as it is.
    const QString text = error.code() == FileSystemError::Code::other
        ? format.arg(error.path(), QString::fromLocal8Bit(std::strerror(error.errorNumber())))
        : format.arg(error.path());
    // The separator follows the resolved language, while in() is given the language as passed.
    const AppLanguage resolved = resolvedLanguage(language);
    // Chinese and Japanese sentences follow each other without a space.
    const bool spaced = resolved != AppLanguage::simplifiedChinese && resolved != AppLanguage::japanese;
    // For diskFull on /data in English this gives "Not enough disk space to save in the folder:
    // /data. Free up disk space or choose another save folder on the Export or Permissions page."
    return text + (spaced ? QStringLiteral(" ") : QString()) + recovery(error.code()).in(language);
}

} // namespace tavrinox
