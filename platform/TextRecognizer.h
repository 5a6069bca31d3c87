#pragma once

// The platform's own text recogniser ("system OCR"): an image in, its text lines out.

#include <QImage>
#include <QString>
#include <QStringList>

#include "core/concurrency/Progress.h"

namespace tavrinox {

class TextRecognizer {
public:
    virtual ~TextRecognizer() = default;

    // Blocking and thread-safe; call it off the GUI thread. `languages` are BCP 47 identifiers,
    // most wanted first ("zh-Hans", "en-US", "ja-JP", "ko-KR", "es-ES"). Returns the recognised
    // lines in reading order joined by line feeds, possibly empty. Throws PlatformError.
    // `progress`, when set, hears how far the recognition has come, on the calling thread.
    virtual QString recognizeText(const QImage& image, const QStringList& languages,
                                  const ProgressReport& progress = {}) = 0;
    // Blocking, thread-safe and best effort: loads what a recognition in `languages` needs, so
    // that one which follows soon does not wait for it. Errors are left to that recognition.
    virtual void prepare(const QStringList& languages) { Q_UNUSED(languages); }
};

} // namespace tavrinox
