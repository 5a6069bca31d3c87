#pragma once

// The model backend over onnxruntime's C API. The library is loaded when the first sessions are
// opened (never at start-up), from the program's run path, and kept for the process's life.
// Environment at warning level, graph optimisation "all", the default CPU provider, nothing else.

#include "app/ocr/PaddleOCRModelBackend.h"

namespace tavrinox {

class OnnxRuntimeBackend : public PaddleOCRModelBackend {
public:
    // `libraryName` is handed to dlopen; the default is the library's SONAME.
    explicit OnnxRuntimeBackend(QString libraryName = QStringLiteral("libonnxruntime.so.1"));

    PaddleOCRModelSessions openSessions(const QByteArray& detectionModel, const QByteArray& recognitionModel) override;

private:
    QString libraryName_;
};

} // namespace tavrinox
