#pragma once

// Owns the two model sessions of the on-device engine and runs them with the checks the
// pipeline relies on (input size against the shape, no NaN in an output).

#include "app/ocr/PaddleOCRModelBackend.h"

#include <QSet>

namespace tavrinox {

struct VerifiedPaddleOCRModel;

struct SessionIO {
    QString inputName;
    // Every declared output, in declaration order.
    QStringList outputNames;
};

class NativePaddleOCRSessionManager {
public:
    static QString detectionLabel() { return QStringLiteral("detection"); }
    static QString recognitionLabel() { return QStringLiteral("recognition"); }

    // Throws paddleOCRUnavailable("Bundled ONNX model files are missing.") without both model
    // files, and whatever the backend throws.
    NativePaddleOCRSessionManager(const VerifiedPaddleOCRModel& model, PaddleOCRModelBackend& backend);

    PaddleOCRModelSession& detectionSession() { return *sessions_.detection; }
    PaddleOCRModelSession& recognitionSession() { return *sessions_.recognition; }
    const SessionIO& detectionIO() const { return detectionIO_; }
    const SessionIO& recognitionIO() const { return recognitionIO_; }

    static SessionIO sessionIO(const PaddleOCRModelSession& session, const QString& label);
    static PaddleOCRModelRunResult run(PaddleOCRModelSession& session, const SessionIO& io, const QString& label,
                                       std::vector<float> data, const std::vector<std::int64_t>& shape);

private:
    PaddleOCRModelSessions sessions_;
    SessionIO detectionIO_;
    SessionIO recognitionIO_;
};

} // namespace tavrinox
