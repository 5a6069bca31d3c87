#include "app/output/CapturedImageLoader.h"

#include "app/foundation/concurrency/OffThread.h"

#include <QImageReader>

namespace tavrinox {

QImage loadCapturedImageNow(const QString& path)
{
    QImageReader reader(path);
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
