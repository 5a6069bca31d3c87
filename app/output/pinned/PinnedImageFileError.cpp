/*
 * Builds the English text for a refused image file, naming the file without its folder, and
 * converts a byte limit into the megabytes shown in that text.
 */
#include "app/output/pinned/PinnedImageFileError.h"

#include <QFileInfo>

#include <algorithm>

namespace tavrinox {

QString PinnedImageFileError::fileName() const { return QFileInfo(path_).fileName(); }

QString PinnedImageFileError::description() const
{
    switch (code_) {
    case Code::unreadable:
        return QStringLiteral("Cannot open pinned image file: ") + fileName();
    case Code::cannotDecode:
        return QStringLiteral("Cannot decode pinned image file: ") + fileName();
    case Code::fileTooLarge:
        return QStringLiteral("Pinned image is too large: ") + fileName()
            + QStringLiteral(". Choose a file smaller than ") + QString::number(maximumMegabytes_)
            + QStringLiteral(" MB.");
    }
    return {};
}

int PinnedImageFileError::megabytesForLimit(std::int64_t maximumFileBytes)
{
    // 134217728 bytes give 128; a limit of 500000 bytes divides to 0 and is raised to 1.
    return int(std::max<std::int64_t>(1, maximumFileBytes / 1048576));
}

} // namespace tavrinox
