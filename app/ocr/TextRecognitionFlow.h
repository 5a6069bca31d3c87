#pragma once

// The recognition steps of the application's flows once an image (or the latest capture's file)
// is at hand: status line, recognition, trimming, clipboard, notification, sound and log.
// The capture session, the frozen screen and the region picker that come before belong to the
// capture controller: it hands in the settings (the language), log and clipboard and a check that
// the flow's session is still the active one, and shows the status, notification and sound this
// flow signals. GUI thread only.

#include "app/foundation/localization/AppLanguage.h"
#include "app/ocr/TextRecognitionError.h"
#include "app/ocr/TextRecognitionTexts.h"
#include "core/concurrency/Cancellation.h"

#include <QCoro/QCoroTask>
#include <QImage>
#include <QObject>
#include <QUrl>

#include <optional>

namespace tavrinox {

class AppSettings;
class DebugLogStore;
class Pasteboard;
class TextRecognitionWorkflowController;

class TextRecognitionFlow : public QObject {
    Q_OBJECT
public:
    // Source label of the selection flow; the editor passes its source name + "-ocr".
    static QString selectionSource() { return QStringLiteral("selection_ocr"); }

    // The references must outlive the flow; `log` may be null.
    TextRecognitionFlow(const TextRecognitionWorkflowController& controller, const AppSettings& settings,
                        DebugLogStore* log, Pasteboard& pasteboard, QObject* parent = nullptr);

    // Recognises an image for the editor: status while recognising (`status`, else the default
    // text; after a moment with the recogniser's percent), then the engine-and-count line saying the text was recognised (not copied), and the
    // log event. Returns the trimmed text; noTextFound (about the image) when it is empty.
    // `isCurrent` false after a wait ends the call with CancellationError and no status or log.
    QCoro::Task<QString> recognizeText(QImage image, QString source, std::optional<QString> status,
                                       CancellationCheck isCurrent = {});

    // The selection flow after the region is cut out: recognise, copy, status, notification,
    // sound, log. Failures pass on for the caller's failure ending.
    QCoro::Task<> recognizeSelection(QImage region, CancellationCheck isCurrent = {});

    // The latest-capture flow's task body for the capture file.
    QCoro::Task<> recognizeLatestCapture(QUrl fileURL, CancellationCheck isCurrent = {});

signals:
    void statusChanged(const QString& status);
    // The recognised text is on the clipboard: the notification's title and body; the completion
    // sound follows.
    void textCopied(const QString& title, const QString& body);

private:
    struct Recognized {
        QString text;
        qint64 characters = 0;
        TextRecognitionEngine engine = TextRecognitionEngine::appleVision;
        std::optional<TextRecognitionEngine> fallbackFrom;
    };

    QCoro::Task<Recognized> recognizeImage(QImage image, QString source, QString status,
                                           TextRecognitionError::Subject subject, CancellationCheck isCurrent);
    void copyToClipboard(const QString& text);
    void log(const QString& message, const QMap<QString, QString>& metadata);
    AppLanguage language() const;

    const TextRecognitionWorkflowController& controller_;
    const AppSettings& settings_;
    DebugLogStore* debugLogStore_;
    Pasteboard& pasteboard_;
};

} // namespace tavrinox
