/*
 * Builds text recognition errors and their user-facing messages. The factory functions pair a code
 * with a detail or subject, and the constructor renders the message once through description().
 */
#include "app/ocr/TextRecognitionError.h"

namespace tavrinox {

TextRecognitionError::TextRecognitionError(Code code, QString detail, Subject subject)
    : code_(code), detail_(std::move(detail)), subject_(subject)
{
    // description() reads the code, detail and subject, so it runs in the body, after all three
    // are initialised.
    what_ = description().toUtf8();
}

TextRecognitionError TextRecognitionError::paddleOCRUnavailable(const QString& detail)
{
    return {Code::paddleOCRUnavailable, detail, Subject::latestCapture};
}

TextRecognitionError TextRecognitionError::paddleOCRFailed(const QString& detail)
{
    return {Code::paddleOCRFailed, detail, Subject::latestCapture};
}

TextRecognitionError TextRecognitionError::cannotLoadImage() { return {Code::cannotLoadImage, {}, Subject::latestCapture}; }

TextRecognitionError TextRecognitionError::noRecentCapture() { return {Code::noRecentCapture, {}, Subject::latestCapture}; }

TextRecognitionError TextRecognitionError::noTextFound(Subject subject) { return {Code::noTextFound, {}, subject}; }

// Makes a new error instead of changing this one, so the stored message is rendered again:
// noTextFound about a selection then speaks of "the selected area".
TextRecognitionError TextRecognitionError::about(Subject subject) const { return {code_, detail_, subject}; }

QString TextRecognitionError::description() const
{
    switch (code_) {
    case Code::paddleOCRUnavailable:
        return paddleOCREngineDisplayName() + QStringLiteral(" is not available locally. ") + detail_;
    case Code::paddleOCRFailed:
        return paddleOCREngineDisplayName() + QStringLiteral(" recognition failed. ") + detail_;
    case Code::cannotLoadImage:
        return QStringLiteral("Could not load the latest capture for text recognition.");
    case Code::noRecentCapture:
        return QStringLiteral("No recent capture is available for text recognition.");
    case Code::noTextFound:
        // Only this code words its message by subject; the others read the same for each.
        switch (subject_) {
        case Subject::latestCapture:
            return QStringLiteral("No text was found in the latest capture.");
        case Subject::selection:
            return QStringLiteral("No text was found in the selected area.");
        case Subject::image:
            return QStringLiteral("No text was found in the image.");
        }
    }
    // Reached only by a value outside the enumerations, which gives an empty message.
    return {};
}

} // namespace tavrinox
