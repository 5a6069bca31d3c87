/*
 * Serves recognition calls from one engine that is built on demand and used only in jobs on the
 * serial executor. The calling thread keeps the idle timer and counts calls; the executor builds
 * the engine, reads the lines and releases memory. The two sides share just two atomics: a flag
 * that an engine exists, and the call count that tells a queued release whether it is out of date.
 */
#include "app/ocr/NativePaddleOCRRuntime.h"

#include "app/ocr/PaddleOCRModelFolder.h"
#include "app/ocr/TextRecognitionError.h"

#include <malloc.h>

namespace tavrinox {

NativePaddleOCRRuntime::NativePaddleOCRRuntime(std::unique_ptr<PaddleOCRModelBackend> backend,
                                               std::chrono::milliseconds idleRelease)
    : backend_(std::move(backend))
{
    idleTimer_.setSingleShot(true);
    idleTimer_.setInterval(idleRelease);
    // The timer fires on the caller's thread and must not touch the engine, so it only notes the
    // current count and queues the release.
    QObject::connect(&idleTimer_, &QTimer::timeout, [this] {
        const quint64 generation = generation_.load();
        executor_.post([this, generation] { releaseOnExecutor(generation); });
    });
}

NativePaddleOCRRuntime::~NativePaddleOCRRuntime() = default;

QCoro::Task<QString> NativePaddleOCRRuntime::recognize(QImage image, std::shared_ptr<const VerifiedPaddleOCRModel> model,
                                                       CancellationCheck isCancelled, ProgressReport progress)
{
    // Raised before the job is queued: stopping the timer cannot take back a release that is
    // already waiting, but the changed count makes it do nothing.
    ++generation_;
    idleTimer_.stop();
    // The job owns the image and shares ownership of the model, so both outlive the wait in the
    // queue.
    QCoro::Task<QString> call = executor_.run([this, image = std::move(image), model = std::move(model),
                                               isCancelled = std::move(isCancelled), progress = std::move(progress)] {
        return recognizeOnExecutor(image, model.get(), isCancelled, progress);
    });
    try {
        QString text = co_await call;
        scheduleRelease();
        co_return text;
    } catch (...) {
        // A failed or cancelled call may have run a model too, so the countdown starts on this
        // path as well.
        scheduleRelease();
        throw;
    }
}

void NativePaddleOCRRuntime::scheduleRelease()
{
    // Asks the atomic flag because engine_ belongs to the executor. Starting a running timer
    // begins its interval again, so the countdown runs from the latest finished call.
    if (hasEngine_.load()) {
        idleTimer_.start();
    }
}

void NativePaddleOCRRuntime::releaseOnExecutor(quint64 generation)
{
    // If the timer noted 4 and a new call has since raised the count to 5, the memory is about to
    // be needed again and is kept.
    if (!engine_ || generation != generation_.load()) {
        return;
    }
    try {
        engine_->releaseWorkingMemory();
    } catch (const std::exception&) {
        // Giving memory back is best effort: the next recognition reports a broken engine.
    }
    // The C library keeps what the runtime freed outside its arena for the next allocation.
    ::malloc_trim(0);
}

void NativePaddleOCRRuntime::prepare(std::shared_ptr<const VerifiedPaddleOCRModel> model)
{
    if (!model) {
        return;
    }
    executor_.post([this, model = std::move(model)] {
        try {
            buildEngine(model.get());
        } catch (const std::exception&) {
            // The next recognition tries again and reports it.
        }
    });
}

void NativePaddleOCRRuntime::buildEngine(const VerifiedPaddleOCRModel* model)
{
    // Once an engine exists, a different model is ignored. If the constructor throws, engine_
    // stays empty and the flag false, so a later call can try again.
    if (!engine_ && model != nullptr) {
        engine_ = std::make_unique<NativePaddleOCREngine>(*model, *backend_);
        hasEngine_ = true;
    }
}

QString NativePaddleOCRRuntime::recognizeOnExecutor(const QImage& image, const VerifiedPaddleOCRModel* model,
                                                    const CancellationCheck& isCancelled, const ProgressReport& progress)
{
    // Asked before the build, so a call cancelled while it waited in the queue does not load the
    // models.
    throwIfCancelled(isCancelled);
    buildEngine(model);
    // Reached without an engine only when no model was given; a failed build has already thrown.
    if (!engine_) {
        throw TextRecognitionError::paddleOCRUnavailable(QStringLiteral("Native ONNX OCR engine could not be initialized."));
    }
    const std::vector<NativePaddleOCRLine> lines = engine_->recognizeLines(image, isCancelled, progress);
    QStringList texts;
    for (const NativePaddleOCRLine& line : lines) {
        const QString text = line.text.trimmed();
        if (!text.isEmpty()) {
            texts.append(text);
        }
    }
    // Lines were found but held nothing except white space, which counts as no text.
    if (texts.isEmpty()) {
        throw TextRecognitionError::noTextFound();
    }
    return texts.join(u'\n');
}

} // namespace tavrinox
