#pragma once

// What the native runtime needs of a model runtime: sessions over in-memory model files that
// declare their inputs and outputs and run one float tensor. onnxruntime implements it
// (OnnxRuntimeBackend); tests use a scripted double.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace tavrinox {

struct PaddleOCRModelOutput {
    std::vector<float> data;
    std::vector<std::int64_t> shape;
};

// Output name to its data and shape, in name order.
using PaddleOCRModelRunResult = std::map<QString, PaddleOCRModelOutput>;

class PaddleOCRModelSession {
public:
    virtual ~PaddleOCRModelSession() = default;
    virtual QStringList inputNames() const = 0;
    virtual QStringList outputNames() const = 0;
    // One run with {inputName: float32 tensor of `shape` over `data`}, asking for `outputNames`.
    virtual PaddleOCRModelRunResult run(const QString& inputName, std::vector<float> data,
                                        const std::vector<std::int64_t>& shape, const QStringList& outputNames) = 0;
    // Gives the memory the session keeps for its next run back to the system. A runtime may only
    // let go of it at the end of a run, so this runs `probeShape` (a small input the model
    // accepts) once and drops the result. A session that keeps nothing does nothing.
    virtual void releaseWorkingMemory(const QString& inputName, const std::vector<std::int64_t>& probeShape,
                                      const QStringList& outputNames)
    {
        Q_UNUSED(inputName);
        Q_UNUSED(probeShape);
        Q_UNUSED(outputNames);
    }
};

// Both sessions of one engine. The environment they share is released last.
struct PaddleOCRModelSessions {
    std::shared_ptr<void> environment;
    std::unique_ptr<PaddleOCRModelSession> detection;
    std::unique_ptr<PaddleOCRModelSession> recognition;
};

class PaddleOCRModelBackend {
public:
    virtual ~PaddleOCRModelBackend() = default;
    // Opens the detector, then the recogniser. Throws the runtime's own errors, or
    // TextRecognitionError::paddleOCRUnavailable when the runtime itself cannot be loaded.
    virtual PaddleOCRModelSessions openSessions(const QByteArray& detectionModel, const QByteArray& recognitionModel) = 0;
};

} // namespace tavrinox
