// The recent capture: its image is kept for a later pin (once the program is idle as PNG bytes),
// and the pin-recent-capture action shows it, or the last saved file, in a pinned panel.

#include "app/foundation/state/AppState.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThreadPool>

#include "app/capture/flow/CaptureFlowController.h"
#include "app/output/CapturedImageLoader.h"
#include "app/output/flows/CaptureFlowTexts.h"
#include "app/output/flows/FlowAvailabilityText.h"
#include "core/image/PNGEncoder.h"

namespace tavrinox {

namespace {

QString imageSide(int pixels) { return QString::number(pixels); }

} // namespace

QImage AppState::lastPinSourceImage() const
{
    if (lastPinSourcePNG_.isEmpty()) {
        return lastPinSourceImage_;
    }
    const QImage decoded = QImage::fromData(lastPinSourcePNG_, "PNG");
    return decoded.isNull() ? decoded : decoded.convertToFormat(lastPinSourceFormat_);
}

void AppState::compactLastPinSourceImage()
{
    if (lastPinSourceImage_.isNull()) {
        return;
    }
    const QPointer<AppState> self(this);
    const quint64 generation = lastPinSourceGeneration_;
    QThreadPool::globalInstance()->start([self, image = lastPinSourceImage_, generation]() mutable {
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
            if (!self || self->lastPinSourceGeneration_ != generation) {
                return;  // a newer capture replaced the image meanwhile
            }
            self->lastPinSourceFormat_ = self->lastPinSourceImage_.format();
            self->lastPinSourceImage_ = QImage();
            self->lastPinSourcePNG_ = png;
            // The pixels may have been a frozen frame's own buffer: give that back too.
            self->idleMemoryRelease_->releaseNow();
        });
    });
}

void AppState::pinRecentCapture()
{
    if (!captureFlow_->captureIntegrations().showPinnedImage) {
        reportFlowUnavailable(QStringLiteral("pinRecentCapture"), pinningTitle(strings_.language));
        return;
    }
    if (!hasLastPinSourceImage()) {
        if (!lastResult_) {
            setLastStatus(nothingToPinStatus(strings_.language));
            return;
        }
        pinRecentCaptureFile(*lastResult_);
        return;
    }
    // Named for the file this very image was saved to: the last saved file may be an older
    // capture's when the newest was only copied or pinned.
    const QString title = lastPinSourceFile_ ? QFileInfo(*lastPinSourceFile_).fileName()
                                             : recentCaptureDefaultTitle(strings_.language);
    const QImage image = lastPinSourceImage();
    captureFlow_->captureIntegrations().showPinnedImage(image, title, lastPinSourcePlace_);
    setLastStatus(recentCapturePinnedStatus(title, strings_.language));
    captureFlow_->playCompletionSound();
    log(DebugLogLevel::info, QStringLiteral("Recent capture pinned from raw pin cache"),
        {{QStringLiteral("path"), lastResult_.value_or(QStringLiteral("memory"))},
         {QStringLiteral("imageWidth"), imageSide(image.width())},
         {QStringLiteral("imageHeight"), imageSide(image.height())}});
}

QCoro::Task<> AppState::pinRecentCaptureFile(QString file)
{
    QPointer<AppState> self(this);
    QImage image;
    try {
        QCoro::Task<QImage> loading = loadCapturedImage(file);
        image = co_await loading;
    } catch (...) {
        if (self) {
            self->handleError(std::current_exception());
        }
        co_return;
    }
    if (!self || !captureFlow_->captureIntegrations().showPinnedImage) {
        co_return;
    }
    const QString title = QFileInfo(file).fileName();
    captureFlow_->captureIntegrations().showPinnedImage(image, title, std::nullopt);
    setLastStatus(recentCapturePinnedStatus(title, strings_.language));
    captureFlow_->playCompletionSound();
    log(DebugLogLevel::info, QStringLiteral("Recent capture pinned"), {{QStringLiteral("path"), file}});
}

} // namespace tavrinox
