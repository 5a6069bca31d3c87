#pragma once

#include "core/error/TypedError.h"

#include <QString>

namespace tavrinox {

// A failed file-system step of a save, typed by what the user can do about it.
class FileSystemError : public TypedError {
public:
    enum class Code { folderMissing, notAFolder, permissionDenied, readOnlyVolume, diskFull, nameTaken, other };

    // `path` is the file or folder the user knows (the save folder, not a hidden staging file).
    FileSystemError(int errorNumber, QString path);

    Code code() const { return kind<Code>(); }
    int errorNumber() const { return errorNumber_; }
    const QString& path() const { return path_; }

    static Code codeFor(int errorNumber);

private:
    static QString describe(Code code, int errorNumber, const QString& path);

    int errorNumber_;
    QString path_;
};

} // namespace tavrinox
