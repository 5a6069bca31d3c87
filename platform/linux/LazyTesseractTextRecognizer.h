#pragma once

// The system recogniser as the program holds it: Tesseract and the few dozen libraries it
// needs (image codecs, network and archive code) are a module of their own,
// libtavrinox-tesseract.so, opened on the first recognition and kept open. A program that
// never recognises text never maps them. A module that cannot be opened is a PlatformError
// with the loader's reason, tried again on the next call.

#include "platform/TextRecognizer.h"

#include <memory>
#include <mutex>

namespace tavrinox {

class LazyTesseractTextRecognizer final : public TextRecognizer {
public:
    static QString defaultModuleName() { return QStringLiteral("libtavrinox-tesseract.so"); }

    // `moduleName` is handed to dlopen: a bare name is looked up along the program's run path.
    explicit LazyTesseractTextRecognizer(QString moduleName = defaultModuleName());
    ~LazyTesseractTextRecognizer() override;

    QString recognizeText(const QImage& image, const QStringList& languages, const ProgressReport& progress = {}) override;
    void prepare(const QStringList& languages) override;

    // Whether the module is open (it is never closed again).
    bool isLoaded() const;

private:
    TextRecognizer& recognizer();

    QString moduleName_;
    mutable std::mutex lock_;
    std::unique_ptr<TextRecognizer> recognizer_;
};

} // namespace tavrinox
