#pragma once

// Turns an image, or an image file, into text with the engine the user chose: the platform's
// recogniser ("system OCR"), or the on-device models, which give way to the platform's
// recogniser when they are unavailable, fail, or find no text.

#include "app/ocr/TextRecognitionEngine.h"
#include "core/concurrency/Cancellation.h"
#include "core/concurrency/Progress.h"

#include <QCoro/QCoroTask>
#include <QImage>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>

namespace tavrinox {

class NativePaddleOCRRuntime;
class TextRecognizer;
struct VerifiedPaddleOCRModel;

class TextRecognitionService {
public:
    // Blocking; the verified model folder or none. Called on the thread pool.
    using ModelRootProvider = std::function<std::shared_ptr<const VerifiedPaddleOCRModel>()>;

    // An empty model-root provider means the shared cache over the program's model folders.
    TextRecognitionService(std::shared_ptr<NativePaddleOCRRuntime> paddleRuntime,
                           std::shared_ptr<TextRecognizer> systemRecognizer, ModelRootProvider modelRoot = {});

    // `progress` hears the working engine's progress from its thread (again from the start when
    // the platform recogniser takes over).
    QCoro::Task<TextRecognitionOutcome> recognizeText(QImage image, TextRecognitionEngine engine,
                                                      CancellationCheck isCancelled = {}, ProgressReport progress = {}) const;
    // Loads the file's first image first; cannotLoadImage when it holds none.
    QCoro::Task<TextRecognitionOutcome> recognizeText(QUrl fileURL, TextRecognitionEngine engine,
                                                      CancellationCheck isCancelled = {}, ProgressReport progress = {}) const;
    // Returns at once; loads in the background what a recognition with `engine` will need (the
    // verified models, or the platform recogniser's language data), for a recognition the user
    // has asked for and that will follow soon.
    void prepare(TextRecognitionEngine engine) const;
    // The platform recogniser alone; its text may be empty.
    QCoro::Task<QString> recognizeVisionText(QImage image, ProgressReport progress = {}) const;

    // The languages the system recogniser reads, in this order: "zh-Hans", "en-US", "ja-JP",
    // "ko-KR", "es-ES", whatever the interface language (a Japanese text on an English desktop
    // is still Japanese).
    static QStringList recognitionLanguages();

    const std::shared_ptr<NativePaddleOCRRuntime>& paddleRuntime() const { return paddleRuntime_; }

private:
    std::shared_ptr<NativePaddleOCRRuntime> paddleRuntime_;
    std::shared_ptr<TextRecognizer> systemRecognizer_;
    ModelRootProvider modelRoot_;
};

// Reads an image file as a recognition input (PNG, JPEG, WebP, ...); throws cannotLoadImage.
QImage loadRecognitionImage(const QString& path);

} // namespace tavrinox
