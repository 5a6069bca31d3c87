#include "platform/Trash.h"

#include <cstring>

namespace tavrinox {

TrashError::TrashError(Code code, QString path, int errorNumber)
    : code_(code), path_(std::move(path)), errno_(errorNumber), what_(description().toUtf8())
{
}

QString TrashError::description() const
{
    switch (code_) {
    case Code::notFound:
        return QStringLiteral("The file does not exist: ") + path_;
    case Code::crossDevice:
        return QStringLiteral("The file is on another volume than the Trash and was not moved: ") + path_;
    case Code::permissionDenied:
        return QStringLiteral("You don't have permission to move the file to the Trash: ") + path_;
    case Code::other:
        break;
    }
    QString text = QStringLiteral("The file could not be moved to the Trash: ") + path_;
    if (errno_ != 0) {
        text += QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(errno_)) + QLatin1Char(')');
    }
    return text;
}

} // namespace tavrinox
