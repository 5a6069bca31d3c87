/*
 * Joins the recognition service to the provider that says which engine to use, so callers pass
 * only an image or a file. Both overloads ask the provider and pass the cancellation check and
 * progress report on to the service. Errors are not handled here and reach the caller. The
 * controller must outlive its running tasks, because the service it holds is still used after
 * their waits.
 */
#include "app/ocr/TextRecognitionWorkflowController.h"

#include "app/ocr/NativePaddleOCRRuntime.h"
#include "app/ocr/OnnxRuntimeBackend.h"

namespace tavrinox {

TextRecognitionWorkflowController::TextRecognitionWorkflowController(TextRecognitionService service,
                                                                     EngineProvider engineProvider)
    : service_(std::move(service)), engineProvider_(std::move(engineProvider))
{
}

QCoro::Task<TextRecognitionOutcome> TextRecognitionWorkflowController::recognizeText(QImage image,
                                                                                    CancellationCheck isCancelled,
                                                                                    ProgressReport progress) const
{
    // The engine is asked for anew at each call, so a changed choice applies from the next
    // recognition, while one already running keeps its engine.
    QCoro::Task<TextRecognitionOutcome> recognition = service_.recognizeText(std::move(image), engineProvider_(),
                                                                             std::move(isCancelled), std::move(progress));
    TextRecognitionOutcome outcome = co_await recognition;
    co_return outcome;
}

QCoro::Task<TextRecognitionOutcome> TextRecognitionWorkflowController::recognizeText(QUrl fileURL,
                                                                                    CancellationCheck isCancelled,
                                                                                    ProgressReport progress) const
{
    QCoro::Task<TextRecognitionOutcome> recognition = service_.recognizeText(std::move(fileURL), engineProvider_(),
                                                                             std::move(isCancelled), std::move(progress));
    TextRecognitionOutcome outcome = co_await recognition;
    co_return outcome;
}

std::unique_ptr<TextRecognitionWorkflowController> makeTextRecognitionWorkflowController(
    std::shared_ptr<TextRecognizer> systemRecognizer, TextRecognitionWorkflowController::EngineProvider engineProvider)
{
    // The runtime is the sole owner of its backend. The service gets no model provider, so it
    // looks models up in the shared cache.
    auto runtime = std::make_shared<NativePaddleOCRRuntime>(std::make_unique<OnnxRuntimeBackend>());
    TextRecognitionService service(std::move(runtime), std::move(systemRecognizer));
    return std::make_unique<TextRecognitionWorkflowController>(std::move(service), std::move(engineProvider));
}

} // namespace tavrinox
