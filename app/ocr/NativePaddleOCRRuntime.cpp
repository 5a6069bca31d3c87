#include "app/ocr/NativePaddleOCRRuntime.h"

#include "app/ocr/PaddleOCRModelFolder.h"
#include "app/ocr/TextRecognitionError.h"

namespace tavrinox {

NativePaddleOCRRuntime::NativePaddleOCRRuntime(std::unique_ptr<PaddleOCRModelBackend> backend)
    : backend_(std::move(backend))
{
}

NativePaddleOCRRuntime::~NativePaddleOCRRuntime() = default;

QCoro::Task<QString> NativePaddleOCRRuntime::recognize(QImage image, std::shared_ptr<const VerifiedPaddleOCRModel> model,
                                                       CancellationCheck isCancelled)
{
    QCoro::Task<QString> call = executor_.run([this, image = std::move(image), model = std::move(model),
                                               isCancelled = std::move(isCancelled)] {
        return recognizeOnExecutor(image, model.get(), isCancelled);
    });
    QString text = co_await call;
    co_return text;
}

QString NativePaddleOCRRuntime::recognizeOnExecutor(const QImage& image, const VerifiedPaddleOCRModel* model,
                                                    const CancellationCheck& isCancelled)
{
    throwIfCancelled(isCancelled);
    if (!engine_ && model != nullptr) {
        engine_ = std::make_unique<NativePaddleOCREngine>(*model, *backend_);
        hasEngine_ = true;
    }
    if (!engine_) {
        throw TextRecognitionError::paddleOCRUnavailable(QStringLiteral("Native ONNX OCR engine could not be initialized."));
    }
    const std::vector<NativePaddleOCRLine> lines = engine_->recognizeLines(image, isCancelled);
    QStringList texts;
    for (const NativePaddleOCRLine& line : lines) {
        const QString text = line.text.trimmed();
        if (!text.isEmpty()) {
            texts.append(text);
        }
    }
    if (texts.isEmpty()) {
        throw TextRecognitionError::noTextFound();
    }
    return texts.join(u'\n');
}

} // namespace tavrinox
