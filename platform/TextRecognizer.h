#pragma once

// The platform's own text recogniser ("system OCR"): an image in, its text lines out.

#include <QImage>
#include <QString>
#include <QStringList>

namespace tavrinox {

class TextRecognizer {
public:
    virtual ~TextRecognizer() = default;

    // Blocking and thread-safe; call it off the GUI thread. `languages` are BCP 47 identifiers,
    // most wanted first ("zh-Hans", "en-US", "ja-JP", "ko-KR", "es-ES"). Returns the recognised
    // lines in reading order joined by line feeds, possibly empty. Throws PlatformError.
    virtual QString recognizeText(const QImage& image, const QStringList& languages) = 0;
};

} // namespace tavrinox
