/*
 * Opens the detection and recognition models through the backend and remembers each one's input
 * and output names, so that callers need not ask for them again. The shared run step wraps a
 * session call between two checks: the data must fill the given shape, and no output value may be
 * NaN. It uses no member state, so the caller passes the session, its names and the label for
 * error texts.
 */
#include "app/ocr/NativePaddleOCRSessionManager.h"

#include "app/ocr/PaddleOCRModelFolder.h"
#include "app/ocr/TextRecognitionError.h"

#include <cmath>

namespace tavrinox {

NativePaddleOCRSessionManager::NativePaddleOCRSessionManager(const VerifiedPaddleOCRModel& model,
                                                             PaddleOCRModelBackend& backend)
{
    const QByteArray& detection = model.file(PaddleOCRModelFile::detectionModel());
    const QByteArray& recognition = model.file(PaddleOCRModelFile::recognitionModel());
    // Both files are checked before the backend is called, so one missing file does not leave the
    // other model opened for nothing.
    if (detection.isEmpty() || recognition.isEmpty()) {
        throw TextRecognitionError::paddleOCRUnavailable(QStringLiteral("Bundled ONNX model files are missing."));
    }
    sessions_ = backend.openSessions(detection, recognition);
    detectionIO_ = sessionIO(*sessions_.detection, detectionLabel());
    recognitionIO_ = sessionIO(*sessions_.recognition, recognitionLabel());
}

// Takes the first declared input as the one to feed. Reading it from an empty list would be
// invalid, hence the error before it.
SessionIO NativePaddleOCRSessionManager::sessionIO(const PaddleOCRModelSession& session, const QString& label)
{
    const QStringList inputs = session.inputNames();
    if (inputs.isEmpty()) {
        throw TextRecognitionError::paddleOCRFailed(label + QStringLiteral(" model has no input name."));
    }
    return {inputs.first(), session.outputNames()};
}

PaddleOCRModelRunResult NativePaddleOCRSessionManager::run(PaddleOCRModelSession& session, const SessionIO& io,
                                                           const QString& label, std::vector<float> data,
                                                           const std::vector<std::int64_t>& shape)
{
    // A shape of {1, 3, 32, 32} needs 3072 values. The product starts at 1, so an empty shape
    // stands for a single value.
    std::int64_t expected = 1;
    for (const std::int64_t dimension : shape) {
        if (__builtin_mul_overflow(expected, dimension, &expected)) {
            // The built-in stores the wrapped product even when it overflows, and that could match
            // by chance. No vector has a size of -1, so the comparison below is sure to fail.
            expected = -1;
            break;
        }
    }
    const auto actual = static_cast<std::int64_t>(data.size());
    if (expected != actual) {
        throw TextRecognitionError::paddleOCRFailed(QStringLiteral("%1 tensor size mismatch: expected %2, got %3.")
                                                        .arg(label)
                                                        .arg(expected)
                                                        .arg(actual));
    }
    // The data is moved into the call, so its size had to be taken before. An empty result passes
    // through here; recognizeLines tests for it.
    PaddleOCRModelRunResult result = session.run(io.inputName, std::move(data), shape, io.outputNames);
    for (const auto& [name, output] : result) {
        for (const float value : output.data) {
            // Comparisons with NaN are false, so a bad value would slip through later thresholds
            // as if it were a low score. Infinite values are not caught here.
            if (std::isnan(value)) {
                throw TextRecognitionError::paddleOCRFailed(label + QStringLiteral(" output ") + name
                                                            + QStringLiteral(" contains NaN."));
            }
        }
    }
    return result;
}

} // namespace tavrinox
