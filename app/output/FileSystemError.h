#pragma once

#include "core/error/TypedError.h"

#include <QString>

namespace tavrinox {

// A failed file-system step of a save, typed by what the user can do about it.
class FileSystemError : public TypedError {
public:
    // `brokenLink`: a symbolic link stands where a folder should be, and leads nowhere.
    enum class Code { folderMissing, notAFolder, brokenLink, permissionDenied, readOnlyVolume, diskFull, nameTaken, other };

    // `path` is the file or folder the user knows (the save folder, not a hidden staging file).
    FileSystemError(int errorNumber, QString path);

    // A folder of `directory` could not be made (`errorNumber` as makePrivateFolders answered):
    // names what is in the way, a link that leads nowhere or something that is not a folder,
    // rather than a clash of names.
    static FileSystemError folderNotMade(int errorNumber, const QString& directory);

    Code code() const { return kind<Code>(); }
    int errorNumber() const { return errorNumber_; }
    const QString& path() const { return path_; }

    static Code codeFor(int errorNumber);

private:
    FileSystemError(Code code, int errorNumber, QString path);
    static QString describe(Code code, int errorNumber, const QString& path);

    int errorNumber_;
    QString path_;
};

} // namespace tavrinox
