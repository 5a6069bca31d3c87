#pragma once

// The on-device recognition runtime: one per process, one of the application's two actors.
// Every call runs on its own serial executor, so the engine is built and the models run by one
// call at a time. Nothing loads before the first call; the engine (both sessions) then stays
// for the process's life, and a failed build is tried again on the next call.

#include "app/ocr/NativePaddleOCREngine.h"
#include "app/ocr/PaddleOCRModelBackend.h"
#include "app/ocr/SerialExecutor.h"
#include "core/concurrency/Cancellation.h"

#include <QCoro/QCoroTask>
#include <QImage>

#include <atomic>
#include <memory>

namespace tavrinox {

struct VerifiedPaddleOCRModel;

class NativePaddleOCRRuntime {
public:
    explicit NativePaddleOCRRuntime(std::unique_ptr<PaddleOCRModelBackend> backend);
    // Waits for a running call.
    ~NativePaddleOCRRuntime();

    // The recognised lines, trimmed, empty ones dropped, joined with line feeds; never empty
    // (noTextFound). `model` is used only until an engine exists. `isCancelled` (asked on the
    // executor) stops the call between model runs with CancellationError.
    QCoro::Task<QString> recognize(QImage image, std::shared_ptr<const VerifiedPaddleOCRModel> model,
                                   CancellationCheck isCancelled = {});

    bool hasEngine() const { return hasEngine_.load(); }

private:
    // Runs on the executor only.
    QString recognizeOnExecutor(const QImage& image, const VerifiedPaddleOCRModel* model,
                                const CancellationCheck& isCancelled);

    std::unique_ptr<PaddleOCRModelBackend> backend_;
    std::unique_ptr<NativePaddleOCREngine> engine_;
    std::atomic<bool> hasEngine_{false};
    SerialExecutor executor_;
};

} // namespace tavrinox
