#include "app/output/FileSystemError.h"

#include <cerrno>
#include <cstring>

namespace tavrinox {

FileSystemError::FileSystemError(int errorNumber, QString path)
    : TypedError(codeFor(errorNumber), describe(codeFor(errorNumber), errorNumber, path)),
      errorNumber_(errorNumber),
      path_(std::move(path))
{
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

QString FileSystemError::describe(Code code, int errorNumber, const QString& path)
{
    switch (code) {
    case Code::folderMissing:
        return QStringLiteral("The folder does not exist: ") + path;
    case Code::notAFolder:
        return QStringLiteral("The save location is not a folder: ") + path;
    case Code::permissionDenied:
        return QStringLiteral("No permission to write in the folder: ") + path;
    case Code::readOnlyVolume:
        return QStringLiteral("The folder is on a read-only volume: ") + path;
    case Code::diskFull:
        return QStringLiteral("Not enough disk space to save in the folder: ") + path;
    case Code::nameTaken:
        return QStringLiteral("A file with this name already exists: ") + path;
    case Code::other:
        break;
    }
    return QStringLiteral("Could not write in the folder %1 (%2)")
        .arg(path, QString::fromLocal8Bit(std::strerror(errorNumber)));
}

} // namespace tavrinox
