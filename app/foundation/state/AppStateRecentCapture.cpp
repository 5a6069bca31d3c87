// The recent capture (RecentCaptureState): the pin-recent-capture action shows its image, or the
// last saved file, in a pinned panel.

#include "app/foundation/state/AppState.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "app/capture/RecentCaptureState.h"
#include "app/capture/flow/CaptureFlowController.h"
#include "app/output/CapturedImageLoader.h"
#include "app/output/flows/CaptureFlowTexts.h"
#include "app/output/flows/FlowAvailabilityText.h"

namespace tavrinox {

namespace {

// Log fields take text, so a side of 1920 pixels is handed over as "1920".
QString imageSide(int pixels) { return QString::number(pixels); }

} // namespace

const std::optional<QString>& AppState::lastResult() const { return recentCapture_->lastResult(); }

void AppState::setLastResult(const std::optional<QString>& file) { recentCapture_->setLastResult(file); }

QImage AppState::lastPinSourceImage() const { return recentCapture_->pinSourceImage(); }

bool AppState::hasLastPinSourceImage() const { return recentCapture_->hasPinSourceImage(); }

bool AppState::isLastPinSourceImageCompact() const { return recentCapture_->isPinSourceImageCompact(); }

const std::optional<QString>& AppState::lastPinSourceFile() const { return recentCapture_->pinSourceFile(); }

const std::optional<Rect>& AppState::lastPinSourcePlace() const { return recentCapture_->pinSourcePlace(); }

// The image, its file and its place are stored in one call, because pinRecentCapture() reads all
// three as facts about the same picture.
void AppState::setLastPinSource(const QImage& image, std::optional<QString> savedFile, std::optional<Rect> place)
{
    recentCapture_->setPinSource(image, std::move(savedFile), place);
}

// Tries the image in memory first, then the last saved file, and with neither only sets a status.
// The file route finishes later, in pinRecentCaptureFile().
void AppState::pinRecentCapture()
{
    // The callback is optional, and calling an empty std::function throws, so this check comes
    // before anything is looked up.
    if (!captureFlow_->captureIntegrations().showPinnedImage) {
        reportFlowUnavailable(QStringLiteral("pinRecentCapture"), pinningTitle(strings().language));
        return;
    }
    if (!hasLastPinSourceImage()) {
        if (!lastResult()) {
            setLastStatus(nothingToPinStatus(strings().language));
            return;
        }
        // Not awaited: this method returns while the file may still be loading, and the coroutine
        // reports its own result or error.
        pinRecentCaptureFile(*lastResult());
        return;
    }
    // Named for the file this very image was saved to: the last saved file may be an older
    // capture's when the newest was only copied or pinned.
    const QString title = lastPinSourceFile() ? QFileInfo(*lastPinSourceFile()).fileName()
                                             : recentCaptureDefaultTitle(strings().language);
    const QImage image = lastPinSourceImage();
    captureFlow_->captureIntegrations().showPinnedImage(image, title, lastPinSourcePlace());
    setLastStatus(recentCapturePinnedStatus(title, strings().language));
    captureFlow_->playCompletionSound();
    log(DebugLogLevel::info, QStringLiteral("Recent capture pinned from raw pin cache"),
        {{QStringLiteral("path"), lastResult().value_or(QStringLiteral("memory"))},
         {QStringLiteral("imageWidth"), imageSide(image.width())},
         {QStringLiteral("imageHeight"), imageSide(image.height())}});
}

// The path is taken by value because the coroutine outlives the caller's expression, and
// lastResult() may change during the load.
QCoro::Task<> AppState::pinRecentCaptureFile(QString file)
{
    // Turns null if the AppState is destroyed during the load; each path after the co_await tests
    // it before touching a member.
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
    // The order matters: testing self first keeps captureFlow_ from being read through a destroyed
    // object. The callback is tested here too, as it may differ from what the caller saw before
    // the load.
    if (!self || !captureFlow_->captureIntegrations().showPinnedImage) {
        co_return;
    }
    const QString title = QFileInfo(file).fileName();
    // A file brings no screen position with it, so none is passed, unlike the image in memory,
    // which comes with lastPinSourcePlace().
    captureFlow_->captureIntegrations().showPinnedImage(image, title, std::nullopt);
    setLastStatus(recentCapturePinnedStatus(title, strings().language));
    captureFlow_->playCompletionSound();
    log(DebugLogLevel::info, QStringLiteral("Recent capture pinned"), {{QStringLiteral("path"), file}});
}

} // namespace tavrinox
