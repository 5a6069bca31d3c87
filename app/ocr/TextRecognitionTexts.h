#pragma once

// The localised texts of text recognition, in the five interface languages; a language that
// does not resolve to one of them gets English.

#include "app/foundation/localization/AppLanguage.h"
#include "app/ocr/TextRecognitionEngine.h"

#include <QString>

#include <optional>

namespace tavrinox {

// What happened to the recognised text, which the status line reports.
enum class RecognizedTextUse { copied, shown };

// The status line after a recognition: which engine produced the text (and whether the
// system recogniser stood in for the on-device models), and the character count. `copied`
// says the text went to the clipboard, `shown` that it was only handed to the editor.
QString textRecognitionStatusText(TextRecognitionEngine engine, std::optional<TextRecognitionEngine> fallbackFrom,
                                  qint64 characterCount, AppLanguage language,
                                  RecognizedTextUse use = RecognizedTextUse::copied);

enum class TextRecognitionText {
    recognizingScreenshot,  // default status while recognising
    selectionWaitingForDrag,
    selectionRecognizing,
    selectionNotificationBody,
    latestCaptureRecognizing,
    latestCaptureNotificationBody,
    latestCaptureNone,
};

QString textRecognitionText(TextRecognitionText text, AppLanguage language);

// User-perceived characters (grapheme clusters), not bytes or code units.
qint64 userPerceivedCharacterCount(const QString& text);

} // namespace tavrinox
