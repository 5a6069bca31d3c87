#pragma once

// The recognition steps of the application's flows once an image (or the latest capture's file)
// is at hand: status line, recognition, trimming, clipboard, notification, sound and log.
// The capture session, the frozen screen and the region picker that come before belong to the
// application state; it hands in its status line, language, log, clipboard, notification and
// sound, and a check that the flow's session is still the active one. GUI thread only.

#include "app/foundation/localization/AppLanguage.h"
#include "app/ocr/TextRecognitionError.h"
#include "app/ocr/TextRecognitionTexts.h"
#include "core/concurrency/Cancellation.h"

#include <QCoro/QCoroTask>
#include <QImage>
#include <QUrl>

#include <functional>
#include <optional>

namespace tavrinox {

class DebugLogStore;
class Pasteboard;
class TextRecognitionWorkflowController;

struct TextRecognitionFlowEnvironment {
    std::function<void(const QString&)> setStatus;
    std::function<AppLanguage()> language;
    DebugLogStore* debugLogStore = nullptr;
    Pasteboard* pasteboard = nullptr;
    std::function<void(const QString& title, const QString& body)> deliverNotification;
    // Plays the completion sound when the user turned it on.
    std::function<void()> playCompletionSound;
};

class TextRecognitionFlow {
public:
    // Source label of the selection flow; the editor passes its source name + "-ocr".
    static QString selectionSource() { return QStringLiteral("selection_ocr"); }

    TextRecognitionFlow(const TextRecognitionWorkflowController& controller, TextRecognitionFlowEnvironment environment);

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
    TextRecognitionFlowEnvironment environment_;
};

} // namespace tavrinox
