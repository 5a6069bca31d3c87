#pragma once

#include <QString>

#include <exception>
#include <string>

namespace tavrinox {

// A failed file-system step of a save, typed by what the user can do about it.
class FileSystemError : public std::exception {
public:
    enum class Code { folderMissing, notAFolder, permissionDenied, readOnlyVolume, diskFull, nameTaken, other };

    // `path` is the file or folder the user knows (the save folder, not a hidden staging file).
    FileSystemError(int errorNumber, QString path);

    Code code() const { return code_; }
    int errorNumber() const { return errorNumber_; }
    const QString& path() const { return path_; }
    QString description() const;
    const char* what() const noexcept override { return what_.c_str(); }

    static Code codeFor(int errorNumber);

private:
    int errorNumber_;
    Code code_;
    QString path_;
    std::string what_;
};

} // namespace tavrinox
