/*
 * Turns an image or an image file into text with one of two engines. A file is decoded off the
 * calling thread and then takes the same path as an image. For the on-device engine the verified
 * model is looked up before the runtime gets the image; on an error that fallsBackToVision
 * accepts, the same image goes to the platform recogniser and the outcome names both engines.
 * prepare() warms up these paths in advance. The service must outlive its running recognitions,
 * which read its members after a wait.
 */
#include "app/ocr/TextRecognitionService.h"

#include "app/foundation/concurrency/OffThread.h"
#include "app/ocr/CapturePdfImageReader.h"
#include "app/ocr/NativePaddleOCRRuntime.h"
#include "app/ocr/PaddleOCRModelRootCache.h"
#include "app/ocr/TextRecognitionError.h"
#include "app/output/CapturedImageLoader.h"
#include "core/io/OutsideFile.h"
#include "platform/TextRecognizer.h"

#include <QBuffer>
#include <QThreadPool>
#include <QImageReader>

namespace tavrinox {

namespace {

// cannotLoadImage and noRecentCapture give false, since a second engine cannot help without an
// image. noTextFound gives true because the platform recogniser may still read what the models
// missed.
bool fallsBackToVision(const TextRecognitionError& error)
{
    using Code = TextRecognitionError::Code;
    return error.code() == Code::paddleOCRUnavailable || error.code() == Code::paddleOCRFailed
        || error.code() == Code::noTextFound;
}

} // namespace

// With an empty provider the shared cache is asked at each lookup, not here at construction.
TextRecognitionService::TextRecognitionService(std::shared_ptr<NativePaddleOCRRuntime> paddleRuntime,
                                               std::shared_ptr<TextRecognizer> systemRecognizer,
                                               ModelRootProvider modelRoot)
    : paddleRuntime_(std::move(paddleRuntime))
    , systemRecognizer_(std::move(systemRecognizer))
    , modelRoot_(modelRoot ? std::move(modelRoot) : [] { return PaddleOCRModelRootCache::shared().modelRoot(); })
{
}

QStringList TextRecognitionService::recognitionLanguages()
{
    return {QStringLiteral("zh-Hans"), QStringLiteral("en-US"), QStringLiteral("ja-JP"), QStringLiteral("ko-KR"),
            QStringLiteral("es-ES")};
}

// The jobs capture shared pointers and copies rather than this, so they stay valid if the service
// is destroyed first. No result comes back to the caller.
void TextRecognitionService::prepare(TextRecognitionEngine engine) const
{
    std::shared_ptr<TextRecognizer> recognizer = systemRecognizer_;
    const QStringList languages = recognitionLanguages();
    if (engine != TextRecognitionEngine::ppOCRv6Tiny) {
        QThreadPool::globalInstance()->start([recognizer, languages] { recognizer->prepare(languages); });
        return;
    }
    // The folder check reads and hashes the model files: off the GUI thread as well.
    QThreadPool::globalInstance()->start([provider = modelRoot_, runtime = paddleRuntime_, recognizer, languages] {
        std::shared_ptr<const VerifiedPaddleOCRModel> model;
        // Qt's thread pool does not support exceptions that leave a job, so a failed lookup ends
        // here with a null model, and the platform recogniser is prepared instead.
        try {
            model = provider();
        } catch (const std::exception&) {
        }
        if (model) {
            runtime->prepare(std::move(model));
        } else {
            recognizer->prepare(languages);  // the platform recogniser will stand in
        }
    });
}

QCoro::Task<QString> TextRecognitionService::recognizeVisionText(QImage image, ProgressReport progress) const
{
    std::shared_ptr<TextRecognizer> recognizer = systemRecognizer_;
    const QStringList languages = recognitionLanguages();
    // The closure owns everything the worker thread uses, and its shared pointer keeps the
    // recogniser alive during the run.
    QCoro::Task<QString> run = runOffThread([recognizer, image = std::move(image), languages, progress = std::move(progress)] {
        return recognizer->recognizeText(image, languages, progress);
    });
    QString text = co_await run;
    co_return text;
}

QCoro::Task<TextRecognitionOutcome> TextRecognitionService::recognizeText(QImage image, TextRecognitionEngine engine,
                                                                         CancellationCheck isCancelled,
                                                                         ProgressReport progress) const
{
    if (engine != TextRecognitionEngine::ppOCRv6Tiny) {
        // recognizeVisionText takes no cancellation check, so isCancelled is not asked on this
        // path; TextRecognitionFlow checks its session again after the wait.
        QCoro::Task<QString> vision = recognizeVisionText(image, progress);
        QString text = co_await vision;
        TextRecognitionOutcome outcome{text, TextRecognitionEngine::appleVision, std::nullopt};
        co_return outcome;
    }

    // C++ does not allow co_await inside a catch handler, so the handler only sets this flag and
    // the second recognition runs after it.
    bool fallBack = false;
    try {
        ModelRootProvider provider = modelRoot_;
        QCoro::Task<std::shared_ptr<const VerifiedPaddleOCRModel>> lookup = runOffThread([provider] { return provider(); });
        std::shared_ptr<const VerifiedPaddleOCRModel> model = co_await lookup;
        // The handler below accepts this code, so a missing model leads to the fallback and not to
        // an error for the caller.
        if (!model) {
            throw TextRecognitionError::paddleOCRUnavailable(
                QStringLiteral("Bundled model files are missing or failed integrity verification."));
        }
        // The image is copied, not moved, because the fallback may need it again. QImage shares
        // its pixels, so the copy is cheap.
        QCoro::Task<QString> paddle = paddleRuntime_->recognize(image, model, isCancelled, progress);
        QString text = co_await paddle;
        TextRecognitionOutcome outcome{text, TextRecognitionEngine::ppOCRv6Tiny, std::nullopt};
        co_return outcome;
    } catch (const TextRecognitionError& error) {
        if (!fallsBackToVision(error)) {
            throw;
        }
        fallBack = true;
    }
    if (fallBack) {
        // The platform recogniser gets no cancellation check, so this is the last point where a
        // cancelled call can stop before the second recognition starts.
        throwIfCancelled(isCancelled);
        reportProgress(progress, 0);
        QCoro::Task<QString> vision = recognizeVisionText(image, progress);
        QString text = co_await vision;
        // The first engine produced the text and the second was given up; the status line
        // recognises a fallback by the latter.
        TextRecognitionOutcome outcome{text, TextRecognitionEngine::appleVision, TextRecognitionEngine::ppOCRv6Tiny};
        co_return outcome;
    }
    co_return TextRecognitionOutcome();
}

QCoro::Task<TextRecognitionOutcome> TextRecognitionService::recognizeText(QUrl fileURL, TextRecognitionEngine engine,
                                                                         CancellationCheck isCancelled,
                                                                         ProgressReport progress) const
{
    if (!fileURL.isLocalFile()) {
        throw TextRecognitionError::cannotLoadImage();
    }
    const QString path = fileURL.toLocalFile();
    QCoro::Task<QImage> load = runOffThread([path] { return loadRecognitionImage(path); });
    QImage image = co_await load;
    QCoro::Task<TextRecognitionOutcome> recognition =
        recognizeText(std::move(image), engine, std::move(isCancelled), std::move(progress));
    TextRecognitionOutcome outcome = co_await recognition;
    co_return outcome;
}

// Blocks while it reads and decodes, so recognizeText runs it off the calling thread. It throws
// for a file that cannot be read, a PDF that yields no image, and bytes that do not decode.
QImage loadRecognitionImage(const QString& path)
{
    // Whatever now has the capture's name is read without blocking and within a bound.
    OutsideFileRead file = readOutsideFile(path, kMaximumCaptureFileBytes);
    if (!file.isRead()) {
        throw TextRecognitionError::cannotLoadImage();
    }
    // Captures saved as PDF hold one page image, which is read back directly.
    if (looksLikePdf(file.bytes.left(8))) {
        std::optional<QImage> image = readCapturePdfImage(file.bytes);
        if (!image) {
            throw TextRecognitionError::cannotLoadImage();
        }
        return *image;
    }
    // The buffer reads file.bytes in place and the reader reads the buffer, so both must outlive
    // the reader, which the order of declaration ensures. With no file name given, the format is
    // found from the content.
    QBuffer buffer(&file.bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    QImage image = reader.read();
    if (image.isNull()) {
        throw TextRecognitionError::cannotLoadImage();
    }
    return image;
}

} // namespace tavrinox
