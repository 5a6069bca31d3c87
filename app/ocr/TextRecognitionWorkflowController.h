#pragma once

// The recognition service bundled with the user's engine setting, as the application's flows use
// it. Owned by the application state for the process's life.

#include "app/ocr/TextRecognitionService.h"

#include <functional>

namespace tavrinox {

class TextRecognizer;
class UserDefaults;

class TextRecognitionWorkflowController {
public:
    // Thread-safe; asked afresh at every request, so a changed setting applies to the next one.
    using EngineProvider = std::function<TextRecognitionEngine()>;

    TextRecognitionWorkflowController(TextRecognitionService service, EngineProvider engineProvider);

    QCoro::Task<TextRecognitionOutcome> recognizeText(QImage image, CancellationCheck isCancelled = {},
                                                      ProgressReport progress = {}) const;
    QCoro::Task<TextRecognitionOutcome> recognizeText(QUrl fileURL, CancellationCheck isCancelled = {},
                                                      ProgressReport progress = {}) const;

    // Loads in the background what the chosen engine needs, for a recognition that will follow.
    void prepare() const { service_.prepare(engineProvider_()); }

    const TextRecognitionService& textRecognitionService() const { return service_; }

private:
    TextRecognitionService service_;
    EngineProvider engineProvider_;
};

// The program's controller: a new on-device runtime with no engine over onnxruntime, the shared
// model-folder cache, the given platform recogniser, and the engine provider.
std::unique_ptr<TextRecognitionWorkflowController> makeTextRecognitionWorkflowController(
    std::shared_ptr<TextRecognizer> systemRecognizer, TextRecognitionWorkflowController::EngineProvider engineProvider);

} // namespace tavrinox
