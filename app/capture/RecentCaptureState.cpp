#include "app/capture/RecentCaptureState.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

#include "core/image/PNGEncoder.h"

namespace tavrinox {

void RecentCaptureState::setLastResult(const std::optional<QString>& file)
{
    if (lastResult_ != file) {
        lastResult_ = file;
        emit lastResultChanged();
    }
}

QImage RecentCaptureState::pinSourceImage() const
{
    if (pinSourcePNG_.isEmpty()) {
        return pinSourceImage_;
    }
    const QImage decoded = QImage::fromData(pinSourcePNG_, "PNG");
    return decoded.isNull() ? decoded : decoded.convertToFormat(pinSourceFormat_);
}

void RecentCaptureState::setPinSource(const QImage& image, std::optional<QString> savedFile, std::optional<Rect> place,
                                      const QByteArray& png)
{
    pinSourceImage_ = image;
    pinSourcePNG_.clear();
    pinSourceMadePNG_ = image.isNull() ? QByteArray() : png;
    ++pinSourceGeneration_;
    pinSourceFile_ = std::move(savedFile);
    pinSourcePlace_ = place;
}

void RecentCaptureState::replacePinSourceImage(const QImage& image)
{
    setPinSource(image, pinSourceFile_, pinSourcePlace_);
}

void RecentCaptureState::compactPinSourceImage()
{
    if (pinSourceImage_.isNull()) {
        return;
    }
    const QPointer<RecentCaptureState> self(this);
    const quint64 generation = pinSourceGeneration_;
    if (!pinSourceMadePNG_.isEmpty()) {
        // Handed back later, as an encoding would be: the release that asked is still running.
        QMetaObject::invokeMethod(
            this, [this, png = pinSourceMadePNG_, generation] { takeCompactedImage(png, generation); },
            Qt::QueuedConnection);
        return;
    }
    QThreadPool::globalInstance()->start([self, image = pinSourceImage_, generation]() mutable {
        QByteArray png;
        try {
            png = encodePNG(image, PNGEncodingOptions{.compressionLevel = 1});
        } catch (const std::exception&) {
            return;  // the pixels stay as they are
        }
        // Let go of this copy before the hand-back releases memory: the pool destroys the job only
        // after it returns, and a frame still held then would stay until the next idle release.
        image = QImage();
        QMetaObject::invokeMethod(qApp, [self, png = std::move(png), generation] {
            if (self) {
                self->takeCompactedImage(png, generation);
            }
        });
    });
}

void RecentCaptureState::takeCompactedImage(const QByteArray& png, quint64 generation)
{
    if (pinSourceGeneration_ != generation) {
        return;  // a newer capture replaced the image meanwhile
    }
    pinSourceFormat_ = pinSourceImage_.format();
    pinSourceImage_ = QImage();
    pinSourceMadePNG_.clear();
    pinSourcePNG_ = png;
    // The pixels may have been a frozen frame's own buffer: whoever releases memory gives that back.
    emit pinSourceCompacted();
}

} // namespace tavrinox
