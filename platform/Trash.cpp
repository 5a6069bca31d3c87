/*
 * Turns a failed move to the trash into an exception whose English message is built from the code,
 * the path and, for unclassified failures, the system's error text.
 */
#include "platform/Trash.h"

#include <cstring>

namespace tavrinox {

// The base is initialised first, so describe() still reads the whole path before it is moved into
// path_.
TrashError::TrashError(Code code, QString path, int errorNumber)
    : TypedError(code, describe(code, path, errorNumber)), path_(std::move(path)), errno_(errorNumber)
{
}

QString TrashError::describe(Code code, const QString& path, int errorNumber)
{
    switch (code) {
    case Code::notFound:
        return QStringLiteral("The file does not exist: ") + path;
    case Code::crossDevice:
        return QStringLiteral("The file is on another volume than the Trash and was not moved: ") + path;
    case Code::permissionDenied:
        return QStringLiteral("You don't have permission to move the file to the Trash: ") + path;
    case Code::other:
        break;
    }
    QString text = QStringLiteral("The file could not be moved to the Trash: ") + path;
    // Zero means no system error is known.
    if (errorNumber != 0) {
        text += QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(errorNumber)) + QLatin1Char(')');
    }
    return text;
}

} // namespace tavrinox
