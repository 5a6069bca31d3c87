#pragma once

// The system recogniser on Linux: Tesseract 5 in process, with Debian's language data. The
// first requested language is recognised together with English (Latin interface text appears in
// every language); each language set is loaded on first use and kept, one engine per set. Lines
// under 20 px are read at twice their size; a page the automatic layout finds empty is read again
// as one block. One call at a time.

#include "platform/TextRecognizer.h"

#include <map>
#include <memory>
#include <mutex>

namespace tesseract {
class TessBaseAPI;
}

namespace tavrinox {

class TesseractTextRecognizer final : public TextRecognizer {
public:
    // `dataPath` is the tessdata folder; empty means Tesseract's built-in default.
    explicit TesseractTextRecognizer(QString dataPath = {});
    ~TesseractTextRecognizer() override;

    QString recognizeText(const QImage& image, const QStringList& languages, const ProgressReport& progress = {}) override;
    // Loads the language set's engine.
    void prepare(const QStringList& languages) override;

    // "chi_sim+eng" for {"zh-Hans", ...}: the first known language, then English.
    static QString tesseractLanguages(const QStringList& languages);

private:
    struct EngineDeleter {
        void operator()(tesseract::TessBaseAPI* api) const;
    };
    using Engine = std::unique_ptr<tesseract::TessBaseAPI, EngineDeleter>;

    tesseract::TessBaseAPI& engine(const QString& languages);

    QString dataPath_;
    std::mutex lock_;
    std::map<QString, Engine> engines_;
};

} // namespace tavrinox
