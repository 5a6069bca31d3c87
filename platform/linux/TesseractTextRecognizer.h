#pragma once

// The system recogniser on Linux: Tesseract 5 in process, with Debian's language data. Every
// requested language whose data is installed is recognised at once, in the requested order (a
// Japanese text on an English desktop is read as Japanese); each language set is loaded on first
// use and kept, one engine per set. Lines under 20 px are read at twice their size; a page the
// automatic layout finds empty is read again as one block. One call at a time.

#include "platform/TextRecognizer.h"

#include <map>
#include <optional>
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

    // "chi_sim+eng+jpn" for {"zh-Hans", "en-US", "ja-JP"}: the known languages among
    // `languages` whose data is `installed` (Tesseract's codes), in order, once each; English
    // alone when none is.
    static QString tesseractLanguages(const QStringList& languages, const QStringList& installed);

private:
    struct EngineDeleter {
        void operator()(tesseract::TessBaseAPI* api) const;
    };
    using Engine = std::unique_ptr<tesseract::TessBaseAPI, EngineDeleter>;

    tesseract::TessBaseAPI& engine(const QString& languages);
    Engine startedEngine(const QString& languages) const;
    // The codes of the language data in Tesseract's data folder, read once.
    const QStringList& installedLanguages();

    QString dataPath_;
    std::mutex lock_;
    std::map<QString, Engine> engines_;
    std::optional<QStringList> installed_;
};

} // namespace tavrinox
