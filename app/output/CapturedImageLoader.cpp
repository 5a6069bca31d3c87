#include "app/output/CapturedImageLoader.h"

#include "app/foundation/concurrency/OffThread.h"

#include "core/io/OutsideFile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>

namespace tavrinox {

QImage loadCapturedImageNow(const QString& path)
{
    // The save folder is the user's: whatever now has the capture's name is read without blocking
    // and within a bound.
    OutsideFileRead file = readOutsideFile(path, kMaximumCaptureFileBytes);
    if (!file.isRead()) {
        throw CapturedImageLoadError();
    }
    QBuffer buffer(&file.bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, QFileInfo(path).suffix().toLatin1());
    QImage image = reader.read();
    if (image.isNull()) {
        throw CapturedImageLoadError();
    }
    return image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
}

QCoro::Task<QImage> loadCapturedImage(QString path)
{
    QCoro::Task<QImage> load = runOffThread([path] { return loadCapturedImageNow(path); });
    QImage image = co_await load;
    co_return image;
}

} // namespace tavrinox
