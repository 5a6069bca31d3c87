#include "app/output/pinned/PinnedImageDecoder.h"

#include "app/foundation/concurrency/OffThread.h"
#include "app/foundation/concurrency/TaskCancellation.h"

#include "core/io/OutsideFile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace tavrinox {

namespace {

void throwIfStopped(const std::stop_token& stop)
{
    if (stop.stop_requested()) {
        throw TaskCancelledError();
    }
}

// The size to decode at: the declared size with its longest side brought down to the limit;
// a very thin image keeps at least one pixel across.
QSize scaledDecodeSize(QSize declared, int maximumSide)
{
    const int longest = std::max(declared.width(), declared.height());
    if (longest <= maximumSide) {
        return declared;
    }
    const double s = double(maximumSide) / longest;
    return QSize(std::max(1, int(std::lround(declared.width() * s))), std::max(1, int(std::lround(declared.height() * s))));
}

} // namespace

QImage decodePinnedImage(const QString& path, const PinnedImageDecodePolicy& policy, std::stop_token stop)
{
    // Read once, as it is at this moment: the decoder never opens the path itself, where a FIFO
    // or a device could have taken the file's place.
    OutsideFileRead file = readOutsideFile(path, policy.maximumFileBytes);
    if (file.status == OutsideFileRead::Status::tooLarge) {
        throw PinnedImageFileError::fileTooLarge(path, PinnedImageFileError::megabytesForLimit(policy.maximumFileBytes));
    }
    if (!file.isRead()) {
        throw PinnedImageFileError::unreadable(path);
    }
    if (policy.maximumPixelDimension <= 0) {
        throw PinnedImageFileError::cannotDecode(path);
    }

    QBuffer buffer(&file.bytes);
    buffer.open(QIODevice::ReadOnly);
    // The name's suffix helps the reader tell formats apart, as when reading from the path.
    QImageReader reader(&buffer, QFileInfo(path).suffix().toLatin1());
    reader.setAutoTransform(true);
    reader.setAllocationLimit(std::max(1, policy.maximumDecodeMegabytes));
    if (!reader.canRead()) {
        throw PinnedImageFileError::cannotDecode(path);
    }
    // The header's promise is checked before a single row is decoded.
    const QSize declared = reader.size();
    if (declared.isValid()) {
        const double bytes = double(declared.width()) * double(declared.height()) * 4.0;
        if (declared.isEmpty() || bytes > double(policy.maximumDecodeMegabytes) * 1048576.0) {
            throw PinnedImageFileError::cannotDecode(path);
        }
        const QSize target = scaledDecodeSize(declared, policy.maximumPixelDimension);
        if (target != declared) {
            reader.setScaledSize(target);
        }
    }
    throwIfStopped(stop);

    QImage image = reader.read();
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) {
        throw PinnedImageFileError::cannotDecode(path);
    }
    // A reader that could not tell the size in advance is scaled down afterwards.
    if (std::max(image.width(), image.height()) > policy.maximumPixelDimension) {
        image = image.scaled(scaledDecodeSize(image.size(), policy.maximumPixelDimension), Qt::IgnoreAspectRatio,
                             Qt::SmoothTransformation);
    }
    throwIfStopped(stop);
    return image;
}

QCoro::Task<QImage> loadPinnedImage(QString path, PinnedImageDecodePolicy policy)
{
    QCoro::Task<QImage> decoding = runOffThread([path, policy] { return decodePinnedImage(path, policy); });
    co_return co_await decoding;
}

} // namespace tavrinox
