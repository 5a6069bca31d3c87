#pragma once

// The on-device recognition runtime: one per process, one of the application's two actors.
// Every call runs on its own serial executor, so the engine is built and the models run by one
// call at a time. Nothing loads before the first call; the engine (both sessions) then stays
// for the process's life, and a failed build is tried again on the next call. The memory the
// sessions keep between runs (several hundred megabytes after a full-screen image) stays while
// recognitions follow each other, and goes back to the system once the engine has been idle for
// `idleRelease`. Created and called on one thread with an event loop (the GUI thread).

#include "app/ocr/NativePaddleOCREngine.h"
#include "app/ocr/PaddleOCRModelBackend.h"
#include "app/foundation/concurrency/SerialExecutor.h"
#include "core/concurrency/Cancellation.h"

#include <QCoro/QCoroTask>
#include <QImage>

#include <QTimer>

#include <atomic>
#include <chrono>
#include <memory>

namespace tavrinox {

struct VerifiedPaddleOCRModel;

class NativePaddleOCRRuntime {
public:
    static constexpr std::chrono::milliseconds kDefaultIdleRelease{20'000};

    explicit NativePaddleOCRRuntime(std::unique_ptr<PaddleOCRModelBackend> backend,
                                    std::chrono::milliseconds idleRelease = kDefaultIdleRelease);
    // Waits for a running call.
    ~NativePaddleOCRRuntime();

    // The recognised lines, trimmed, empty ones dropped, joined with line feeds; never empty
    // (noTextFound). `model` is used only until an engine exists. `isCancelled` (asked on the
    // executor) stops the call between model runs with CancellationError; `progress` hears the
    // engine's progress on the executor.
    QCoro::Task<QString> recognize(QImage image, std::shared_ptr<const VerifiedPaddleOCRModel> model,
                                   CancellationCheck isCancelled = {}, ProgressReport progress = {});

    // Any thread; returns at once. Builds the engine from `model` on the executor unless one
    // exists, so that a recognition which follows does not wait for the models to load; a
    // failure is left to that recognition.
    void prepare(std::shared_ptr<const VerifiedPaddleOCRModel> model);

    bool hasEngine() const { return hasEngine_.load(); }

private:
    // Runs on the executor only.
    void buildEngine(const VerifiedPaddleOCRModel* model);
    QString recognizeOnExecutor(const QImage& image, const VerifiedPaddleOCRModel* model,
                                const CancellationCheck& isCancelled, const ProgressReport& progress);

    void scheduleRelease();
    // Runs on the executor only.
    void releaseOnExecutor(quint64 generation);

    std::unique_ptr<PaddleOCRModelBackend> backend_;
    std::unique_ptr<NativePaddleOCREngine> engine_;
    std::atomic<bool> hasEngine_{false};
    // Counts calls; a release queued before a later call is dropped.
    std::atomic<quint64> generation_{0};
    QTimer idleTimer_;
    // Last member: its destructor waits for the jobs that use the ones above.
    SerialExecutor executor_;
};

} // namespace tavrinox
