#include "app/ocr/TextRecognitionService.h"

#include "app/foundation/concurrency/OffThread.h"
#include "app/ocr/CapturePdfImageReader.h"
#include "app/ocr/NativePaddleOCRRuntime.h"
#include "app/ocr/PaddleOCRModelRootCache.h"
#include "app/ocr/TextRecognitionError.h"
#include "platform/TextRecognizer.h"

#include <QFile>
#include <QThreadPool>
#include <QImageReader>

namespace tavrinox {

namespace {

bool fallsBackToVision(const TextRecognitionError& error)
{
    using Code = TextRecognitionError::Code;
    return error.code() == Code::paddleOCRUnavailable || error.code() == Code::paddleOCRFailed
        || error.code() == Code::noTextFound;
}

} // namespace

TextRecognitionService::TextRecognitionService(std::shared_ptr<NativePaddleOCRRuntime> paddleRuntime,
                                               std::shared_ptr<TextRecognizer> systemRecognizer,
                                               ModelRootProvider modelRoot, LanguageProvider language)
    : paddleRuntime_(std::move(paddleRuntime))
    , systemRecognizer_(std::move(systemRecognizer))
    , modelRoot_(modelRoot ? std::move(modelRoot) : [] { return PaddleOCRModelRootCache::shared().modelRoot(); })
    , language_(language ? std::move(language) : [] { return AppLanguage::english; })
{
}

QStringList TextRecognitionService::recognitionLanguages(AppLanguage interfaceLanguage)
{
    QStringList languages{QStringLiteral("zh-Hans"), QStringLiteral("en-US"), QStringLiteral("ja-JP"),
                          QStringLiteral("ko-KR"), QStringLiteral("es-ES")};
    int first = -1;
    switch (resolvedLanguage(interfaceLanguage)) {
    case AppLanguage::simplifiedChinese:
        first = 0;
        break;
    case AppLanguage::english:
    case AppLanguage::system:
        first = 1;
        break;
    case AppLanguage::japanese:
        first = 2;
        break;
    case AppLanguage::korean:
        first = 3;
        break;
    case AppLanguage::spanish:
        first = 4;
        break;
    }
    languages.move(first, 0);
    return languages;
}

void TextRecognitionService::prepare(TextRecognitionEngine engine) const
{
    std::shared_ptr<TextRecognizer> recognizer = systemRecognizer_;
    const QStringList languages = recognitionLanguages(language_());
    if (engine != TextRecognitionEngine::ppOCRv6Tiny) {
        QThreadPool::globalInstance()->start([recognizer, languages] { recognizer->prepare(languages); });
        return;
    }
    // The folder check reads and hashes the model files: off the GUI thread as well.
    QThreadPool::globalInstance()->start([provider = modelRoot_, runtime = paddleRuntime_, recognizer, languages] {
        std::shared_ptr<const VerifiedPaddleOCRModel> model;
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
    const QStringList languages = recognitionLanguages(language_());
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
        QCoro::Task<QString> vision = recognizeVisionText(image, progress);
        QString text = co_await vision;
        co_return TextRecognitionOutcome{text, TextRecognitionEngine::appleVision, std::nullopt};
    }

    bool fallBack = false;
    try {
        ModelRootProvider provider = modelRoot_;
        QCoro::Task<std::shared_ptr<const VerifiedPaddleOCRModel>> lookup = runOffThread([provider] { return provider(); });
        std::shared_ptr<const VerifiedPaddleOCRModel> model = co_await lookup;
        if (!model) {
            throw TextRecognitionError::paddleOCRUnavailable(
                QStringLiteral("Bundled model files are missing or failed integrity verification."));
        }
        QCoro::Task<QString> paddle = paddleRuntime_->recognize(image, model, isCancelled, progress);
        QString text = co_await paddle;
        co_return TextRecognitionOutcome{text, TextRecognitionEngine::ppOCRv6Tiny, std::nullopt};
    } catch (const TextRecognitionError& error) {
        if (!fallsBackToVision(error)) {
            throw;
        }
        fallBack = true;
    }
    if (fallBack) {
        throwIfCancelled(isCancelled);
        reportProgress(progress, 0);
        QCoro::Task<QString> vision = recognizeVisionText(image, progress);
        QString text = co_await vision;
        co_return TextRecognitionOutcome{text, TextRecognitionEngine::appleVision, TextRecognitionEngine::ppOCRv6Tiny};
    }
    co_return TextRecognitionOutcome{};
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

QImage loadRecognitionImage(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw TextRecognitionError::cannotLoadImage();
    }
    // Captures saved as PDF hold one page image, which is read back directly.
    if (looksLikePdf(file.peek(8))) {
        constexpr qint64 kMaxPdfBytes = qint64(1) << 30;
        if (file.size() > kMaxPdfBytes) {
            throw TextRecognitionError::cannotLoadImage();
        }
        std::optional<QImage> image = readCapturePdfImage(file.readAll());
        if (!image) {
            throw TextRecognitionError::cannotLoadImage();
        }
        return *image;
    }
    QImageReader reader(&file);
    QImage image = reader.read();
    if (image.isNull()) {
        throw TextRecognitionError::cannotLoadImage();
    }
    return image;
}

} // namespace tavrinox
