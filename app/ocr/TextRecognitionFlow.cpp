/*
 * Runs the recognition step for three flows: text for the editor, a selected region, and the
 * latest capture's file. The image or file goes to the controller with two relays, one carrying
 * the session's state to the recogniser and one carrying the percent back, both polled by timers
 * on the GUI thread. After the wait the session is checked again before the clipboard, the log or
 * the final status changes. The editor and selection flows share recognizeImage, while the capture
 * file has its own path. The flow object must outlive its running tasks, which use its members
 * after the wait.
 */
#include "app/ocr/TextRecognitionFlow.h"

#include "app/foundation/DebugLogStore.h"
#include "app/ocr/TextRecognitionWorkflowController.h"
#include "app/settings/AppSettings.h"
#include "platform/Pasteboard.h"
#include "platform/PlatformError.h"

#include <QElapsedTimer>
#include <QTimer>

#include <atomic>
#include <memory>

namespace tavrinox {

namespace {

// Gives the log a value in both cases: the raw name of the engine that was given up, or "none"
// when no fallback took place.
QString fallbackText(const std::optional<TextRecognitionEngine>& fallbackFrom)
{
    return fallbackFrom ? rawValue(*fallbackFrom) : QStringLiteral("none");
}

// A flow whose session was taken over by a newer capture stops without a trace.
void stopUnlessCurrent(const CancellationCheck& isCurrent)
{
    // An empty check means the caller has no session to lose, so the flow goes on. Otherwise the
    // check is called directly, which is why this may run only on the GUI thread.
    if (isCurrent && !isCurrent()) {
        throw CancellationError();
    }
}

// The service asks whether to stop from its own threads, while a session belongs to the GUI
// thread: the answer is read here on the GUI thread and handed over in a flag.
class CancellationRelay {
public:
    explicit CancellationRelay(const CancellationCheck& isCurrent)
    {
        // Without a session check no timer is started and check() returns an empty function.
        if (!isCurrent) {
            return;
        }
        flag_ = std::make_shared<std::atomic<bool>>(false);
        timer_.setInterval(50);
        // The lambda and the function from check() each hold a reference to the flag, so a
        // recogniser thread can still read it after the relay is gone. The flag goes from false to
        // true and never back. A lost session is noticed at the next 50 ms tick, and
        // stopUnlessCurrent covers the gap between ticks.
        QObject::connect(&timer_, &QTimer::timeout, [flag = flag_, isCurrent] {
            if (!isCurrent()) {
                flag->store(true);
            }
        });
        timer_.start();
    }
    CancellationCheck check() const
    {
        if (!flag_) {
            return {};
        }
        return [flag = flag_] { return flag->load(); };
    }

private:
    std::shared_ptr<std::atomic<bool>> flag_;
    QTimer timer_;
};

// Progress comes from the recogniser's thread while the status line belongs to the GUI thread:
// the latest fraction is handed over in an atomic and read here. A recognition that takes longer
// than a moment shows its percent after the status text.
class ProgressRelay {
public:
    static constexpr qint64 kMomentMs = 500;

    ProgressRelay(QString status, TextRecognitionFlow& flow) : status_(std::move(status)), flow_(flow)
    {
        elapsed_.start();
        timer_.setInterval(100);
        // The lambda captures this, so the relay must not move. The timer is its member, so the
        // ticks end with it.
        QObject::connect(&timer_, &QTimer::timeout, [this] { show(); });
        timer_.start();
    }
    ProgressReport report() const
    {
        // Runs on the recogniser's thread, so it touches only the shared atomic and not the relay.
        // The fraction is cut to a whole percent: 0.428 becomes 42.
        return [percent = percent_](double fraction) { percent->store(int(fraction * 100)); };
    }

private:
    void show()
    {
        const int percent = percent_->load();
        // Stays silent until a fraction has arrived, while the percent is the one already shown,
        // and during the first 500 ms. The test is for a change, not a rise, so a fallback that
        // starts again can take the line from 60% back to 0%.
        if (percent < 0 || percent == shown_ || elapsed_.elapsed() < kMomentMs) {
            return;
        }
        shown_ = percent;
        emit flow_.statusChanged(status_ + u' ' + QString::number(percent) + u'%');
    }

    QString status_;
    TextRecognitionFlow& flow_;
    // Shared with the function from report(), which may outlive the relay. It starts at -1 because
    // 0 is a real percent.
    std::shared_ptr<std::atomic<int>> percent_ = std::make_shared<std::atomic<int>>(-1);
    int shown_ = -1;
    QElapsedTimer elapsed_;
    QTimer timer_;
};

} // namespace

TextRecognitionFlow::TextRecognitionFlow(const TextRecognitionWorkflowController& controller,
                                         const AppSettings& settings, DebugLogStore* log, Pasteboard& pasteboard,
                                         QObject* parent)
    : QObject(parent), controller_(controller), settings_(settings), debugLogStore_(log), pasteboard_(pasteboard)
{
}

AppLanguage TextRecognitionFlow::language() const { return settings_.language(); }

void TextRecognitionFlow::log(const QString& message, const QMap<QString, QString>& metadata)
{
    if (debugLogStore_ != nullptr) {
        debugLogStore_->log(DebugLogLevel::info, message, metadata);
    }
}

void TextRecognitionFlow::copyToClipboard(const QString& text)
{
    pasteboard_.clearContents();
    // The throw keeps the caller from reaching its "copied" status, notification and log entry.
    if (!pasteboard_.setString(text)) {
        throw PlatformError(QStringLiteral("The clipboard did not accept the recognized text."));
    }
}

// Returns trimmed, non-empty text with its count and engines, or throws. Both relays live in the
// coroutine's frame, so their timers keep running through the wait and stop when the coroutine
// ends, by return or by exception.
QCoro::Task<TextRecognitionFlow::Recognized> TextRecognitionFlow::recognizeImage(QImage image, QString source,
                                                                                QString status,
                                                                                TextRecognitionError::Subject subject,
                                                                                CancellationCheck isCurrent)
{
    emit statusChanged(status);
    // Cancellation inside the service means the same as a lost session here.
    const CancellationRelay relay(isCurrent);
    const ProgressRelay progress(status, *this);
    TextRecognitionOutcome outcome;
    try {
        QCoro::Task<TextRecognitionOutcome> recognition =
            controller_.recognizeText(std::move(image), relay.check(), progress.report());
        outcome = co_await recognition;
    } catch (const TextRecognitionError& error) {
        // A lost session outweighs the failure, so no error is reported for a capture that has
        // been replaced. Otherwise the error is retold about the subject this flow searched.
        stopUnlessCurrent(isCurrent);
        throw error.about(subject);
    }
    // The session may have ended after the relay's last tick, so the check itself is asked before
    // anything is logged.
    stopUnlessCurrent(isCurrent);
    Recognized result;
    // Text made only of white space becomes empty here and counts as no text. The characters are
    // counted after trimming, so the number matches the text handed on.
    result.text = outcome.text.trimmed();
    if (result.text.isEmpty()) {
        throw TextRecognitionError::noTextFound(subject);
    }
    result.characters = userPerceivedCharacterCount(result.text);
    result.engine = outcome.engine;
    result.fallbackFrom = outcome.fallbackFrom;
    log(QStringLiteral("Overlay OCR recognized text"), {{QStringLiteral("source"), source},
                                                        {QStringLiteral("characters"), QString::number(result.characters)},
                                                        {QStringLiteral("engine"), rawValue(result.engine)},
                                                        {QStringLiteral("fallbackFrom"), fallbackText(result.fallbackFrom)}});
    co_return result;
}

QCoro::Task<QString> TextRecognitionFlow::recognizeText(QImage image, QString source, std::optional<QString> status,
                                                        CancellationCheck isCurrent)
{
    // Only an absent status gets the default; an empty string from the caller is kept.
    const QString shownStatus = status.value_or(textRecognitionText(TextRecognitionText::recognizingScreenshot, language()));
    QCoro::Task<Recognized> recognition =
        recognizeImage(std::move(image), source, shownStatus, TextRecognitionError::Subject::image, isCurrent);
    Recognized result = co_await recognition;
    // recognizeImage has just checked the session and nothing waits after that, so no further
    // check is needed here.
    emit statusChanged(textRecognitionStatusText(result.engine, result.fallbackFrom, result.characters, language(),
                                                     RecognizedTextUse::shown));
    co_return result.text;
}

QCoro::Task<> TextRecognitionFlow::recognizeSelection(QImage region, CancellationCheck isCurrent)
{
    QCoro::Task<Recognized> recognition =
        recognizeImage(std::move(region), selectionSource(),
                       textRecognitionText(TextRecognitionText::selectionRecognizing, language()),
                       TextRecognitionError::Subject::selection, isCurrent);
    Recognized result = co_await recognition;
    copyToClipboard(result.text);
    // Said only once the clipboard holds the text.
    const QString status =
        textRecognitionStatusText(result.engine, result.fallbackFrom, result.characters, language(), RecognizedTextUse::copied);
    emit statusChanged(status);
    emit textCopied(status, textRecognitionText(TextRecognitionText::selectionNotificationBody, language()));
    log(QStringLiteral("Selection OCR copied"), {{QStringLiteral("characters"), QString::number(result.characters)}});
}

QCoro::Task<> TextRecognitionFlow::recognizeLatestCapture(QUrl fileURL, CancellationCheck isCurrent)
{
    const CancellationRelay relay(isCurrent);
    // The application state said "recognising" when it started the task.
    const ProgressRelay progress(textRecognitionText(TextRecognitionText::latestCaptureRecognizing, language()),
                                 *this);
    // fileURL is passed as a copy, not moved, because the log entry at the end still needs its
    // path.
    QCoro::Task<TextRecognitionOutcome> recognition = controller_.recognizeText(fileURL, relay.check(), progress.report());
    TextRecognitionOutcome outcome;
    try {
        outcome = co_await recognition;
    } catch (const TextRecognitionError&) {
        stopUnlessCurrent(isCurrent);
        throw;
    }
    const QString text = outcome.text.trimmed();
    if (text.isEmpty()) {
        // The platform recogniser may return empty text without an error, so this is where an
        // empty result becomes noTextFound.
        stopUnlessCurrent(isCurrent);
        throw TextRecognitionError::noTextFound(TextRecognitionError::Subject::latestCapture);
    }
    // This is the last check before the clipboard is overwritten. No wait lies between the two, so
    // the answer still holds when the text is copied.
    stopUnlessCurrent(isCurrent);
    copyToClipboard(text);
    const qint64 characters = userPerceivedCharacterCount(text);
    const QString status = textRecognitionStatusText(outcome.engine, outcome.fallbackFrom, characters, language(),
                                                     RecognizedTextUse::copied);
    emit statusChanged(status);
    emit textCopied(status, textRecognitionText(TextRecognitionText::latestCaptureNotificationBody, language()));
    log(QStringLiteral("OCR copied"), {{QStringLiteral("path"), fileURL.toLocalFile()},
                                       {QStringLiteral("characters"), QString::number(characters)},
                                       {QStringLiteral("engine"), rawValue(outcome.engine)},
                                       {QStringLiteral("fallbackFrom"), fallbackText(outcome.fallbackFrom)}});
}

} // namespace tavrinox
