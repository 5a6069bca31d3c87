#pragma once

// The errors of text recognition, with fixed English descriptions (never localised).

#include <QByteArray>
#include <QString>

#include <exception>

namespace tavrinox {

// Visible name of the on-device engine; the stored setting keeps its raw value.
inline QString paddleOCREngineDisplayName() { return QStringLiteral("PP-OCRv4 (on-device)"); }

class TextRecognitionError : public std::exception {
public:
    enum class Code { paddleOCRUnavailable, paddleOCRFailed, cannotLoadImage, noRecentCapture, noTextFound };
    // What was searched when no text was found, so the message names it.
    enum class Subject { latestCapture, selection, image };

    static TextRecognitionError paddleOCRUnavailable(const QString& detail);
    static TextRecognitionError paddleOCRFailed(const QString& detail);
    static TextRecognitionError cannotLoadImage();
    static TextRecognitionError noRecentCapture();
    static TextRecognitionError noTextFound(Subject subject = Subject::latestCapture);

    Code code() const { return code_; }
    const QString& detail() const { return detail_; }
    Subject subject() const { return subject_; }
    QString description() const;
    const char* what() const noexcept override { return what_.constData(); }

    // The same failure, told about another subject (only noTextFound changes).
    TextRecognitionError about(Subject subject) const;

private:
    TextRecognitionError(Code code, QString detail, Subject subject);

    Code code_;
    QString detail_;
    Subject subject_ = Subject::latestCapture;
    QByteArray what_;
};

} // namespace tavrinox
