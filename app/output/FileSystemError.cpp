/*
 * Turns a system error number and a path into a typed error with a readable message. The number is
 * sorted into a code, and the code selects the text. Where creating a folder failed, folderNotMade
 * first walks down the path to find the component that is really to blame.
 */
#include "app/output/FileSystemError.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace tavrinox {

FileSystemError::FileSystemError(int errorNumber, QString path)
    : FileSystemError(codeFor(errorNumber), errorNumber, std::move(path))
{
}

// The base class is built before path_, so describe reads the path before it is moved from.
FileSystemError::FileSystemError(Code code, int errorNumber, QString path)
    : TypedError(code, describe(code, errorNumber, path)), errorNumber_(errorNumber), path_(std::move(path))
{
}

FileSystemError FileSystemError::folderNotMade(int errorNumber, const QString& directory)
{
    // mkdir answers EEXIST for a link that leads nowhere, which would read as a clash of names.
    if (errorNumber == EEXIST || errorNumber == ENOTDIR || errorNumber == ENOENT || errorNumber == ELOOP) {
        // Made absolute and cleaned, so the walk can start at the root and add one component at a
        // time.
        const QStringList parts =
            QDir::cleanPath(QDir(directory).absolutePath()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
        QString current;
        for (const QString& part : parts) {
            current += QLatin1Char('/') + part;
            const QByteArray native = QFile::encodeName(current);
            struct stat own {};
            // lstat looks at the component itself, so a link counts as present even when its
            // target is gone.
            if (::lstat(native.constData(), &own) != 0) {
                break;  // missing from here on: the first error tells
            }
            struct stat target {};
            // With "/home/ann/shots/new" and "shots" a link to a removed folder, the walk stops at
            // "/home/ann/shots" and reports that link, where ENOENT alone would have said the
            // folder is missing.
            if (S_ISLNK(own.st_mode) && ::stat(native.constData(), &target) != 0) {
                return FileSystemError(Code::brokenLink, errorNumber, current);
            }
            // The target is filled in only for a link that resolved; other entries are judged by
            // their own mode. The number becomes ENOTDIR to match the code, whatever mkdir
            // answered.
            if (!S_ISDIR(S_ISLNK(own.st_mode) ? target.st_mode : own.st_mode)) {
                return FileSystemError(Code::notAFolder, ENOTDIR, current);
            }
        }
    }
    // Other errors, and walks that met no culprit, are sorted by number and name the whole
    // directory.
    return FileSystemError(errorNumber, directory);
}

// Never yields brokenLink, since no single number tells it apart; only folderNotMade sets that
// code.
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
    case Code::brokenLink:
        return QStringLiteral("The save location is a link to a folder that no longer exists: ") + path;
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
    // Both values go into one arg call, so a "%2" inside the path is not replaced by the system's
    // error text.
    return QStringLiteral("Could not write in the folder %1 (%2)")
        .arg(path, QString::fromLocal8Bit(std::strerror(errorNumber)));
}

} // namespace tavrinox
