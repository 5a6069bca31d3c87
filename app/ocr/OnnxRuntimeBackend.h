#pragma once

// The model backend over onnxruntime's C API. The library is loaded when the first sessions are
// opened (never at start-up), from the program's run path, and kept for the process's life.
// Environment at warning level with the library's telemetry off, the default CPU provider, and
// the session settings below.

#include "app/ocr/PaddleOCRModelBackend.h"

namespace tavrinox {

// How onnxruntime runs the two models. The defaults were chosen with
// bench/OcrRecognitionBenchmark (figures in docs/ocr.md).
struct OnnxSessionSettings {
    enum class GraphOptimization { basic, extended, all };

    // Work is split over a few threads only: the models are small, and more threads mostly
    // wait for each other on a machine that is busy with other programs.
    int intraOpThreads = 4;
    // Idle workers sleep instead of spinning: spinning burns the cores the other workers need
    // and made a busy machine four times slower.
    bool allowSpinning = false;
    // An arena: without it every operator's output is fresh memory from the system, and the
    // page faults of a 1920x1088 detector run cost more than its arithmetic. What the arena
    // keeps is given back once the engine has been idle a while (releaseWorkingMemory).
    bool memoryArena = true;
    // No memory pattern: input shapes change with every image and line batch, so the plan is
    // rarely reused, and it holds memory of its own.
    bool memoryPattern = false;
    // Every optimisation: built once per session, paid back on the first run.
    GraphOptimization graphOptimization = GraphOptimization::all;
    // Work is handed to the threads in blocks that shrink as a run goes on, so no thread is left
    // with one large block while the others wait: about 5 % off a warm recognition here.
    int dynamicBlockBase = 4;
};

class OnnxRuntimeBackend : public PaddleOCRModelBackend {
public:
    // `libraryName` is handed to dlopen; the default is the library's SONAME.
    explicit OnnxRuntimeBackend(QString libraryName = QStringLiteral("libonnxruntime.so.1"),
                                OnnxSessionSettings settings = {});

    PaddleOCRModelSessions openSessions(const QByteArray& detectionModel, const QByteArray& recognitionModel) override;

private:
    QString libraryName_;
    OnnxSessionSettings settings_;
};

} // namespace tavrinox
