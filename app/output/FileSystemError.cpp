#include "app/output/FileSystemError.h"

#include <cerrno>
#include <cstring>

namespace tavrinox {

FileSystemError::FileSystemError(int errorNumber, QString path)
    : errorNumber_(errorNumber), code_(codeFor(errorNumber)), path_(std::move(path))
{
    what_ = description().toStdString();
}

FileSystemError::Code FileSystemError::codeFor(int errorNumber)
{
    switch (errorNumber) {
    case ENOENT:
        return Code::folderMissing;
    case ENOTDIR:
        return Code::notAFolder;
    case EACCES:
    case EPERM:
        return Code::permissionDenied;
    case EROFS:
        return Code::readOnlyVolume;
    case ENOSPC:
    case EDQUOT:
        return Code::diskFull;
    case EEXIST:
        return Code::nameTaken;
    default:
        return Code::other;
    }
}

QString FileSystemError::description() const
{
    switch (code_) {
    case Code::folderMissing:
        return QStringLiteral("The folder does not exist: ") + path_;
    case Code::notAFolder:
        return QStringLiteral("The save location is not a folder: ") + path_;
    case Code::permissionDenied:
        return QStringLiteral("No permission to write in the folder: ") + path_;
    case Code::readOnlyVolume:
        return QStringLiteral("The folder is on a read-only volume: ") + path_;
    case Code::diskFull:
        return QStringLiteral("Not enough disk space to save in the folder: ") + path_;
    case Code::nameTaken:
        return QStringLiteral("A file with this name already exists: ") + path_;
    case Code::other:
        break;
    }
    return QStringLiteral("Could not write in the folder %1 (%2)")
        .arg(path_, QString::fromLocal8Bit(std::strerror(errorNumber_)));
}

} // namespace tavrinox
