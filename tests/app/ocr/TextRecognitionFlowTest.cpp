/*
 * Drives the text recognition flow with a fake recogniser, clipboard and settings store, and
 * checks what the user gets: status lines, copied text, notification and log entries. An image
 * passes from the flow through the controller to the recogniser, and the trimmed text is either
 * returned to the editor or put on the clipboard. The fixture records the flow's signals in lists,
 * so a test can compare their order as well as their content. Small coroutine helpers let a plain
 * test body wait for a task or watch for its end, and a currency check tells the flow when its
 * session has been taken over.
 */
#include "app/foundation/DebugLogStore.h"
#include "app/ocr/NativePaddleOCRRuntime.h"
#include "app/ocr/TextRecognitionFlow.h"
#include "app/ocr/TextRecognitionWorkflowController.h"
#include "app/settings/AppSettings.h"
#include "platform/PlatformError.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/FakeTextRecognizer.h"
#include "platform/fake/InMemoryUserDefaults.h"
#include "tests/app/ocr/FakePaddleOCRBackend.h"
#include "tests/support/AwaitTask.h"
#include "tests/support/Eventually.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>

namespace tavrinox {
namespace {

using test::awaitTask;

// Gives a task without a result a value to return, so the value-returning wait helper can take it.
// An exception from the task passes through the co_await, which the EXPECT_THROW tests depend on.
QCoro::Task<bool> finished(QCoro::Task<> task)
{
    co_await task;
    co_return true;
}

// Overload for tasks that return nothing; tasks with a value still go to the support helper of the
// same name.
void awaitTask(QCoro::Task<> task)
{
    test::awaitTask(finished(std::move(task)));
}

// Lets a test start a task and go on while it runs. The flag is held by reference and must outlive
// the coroutine; it stays false if the task throws. The task is taken by value so that the
// coroutine owns it across suspensions.
QCoro::Task<> markDone(QCoro::Task<> task, bool& done)
{
    co_await task;
    done = true;
}

QImage whiteImage()
{
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

// Member order matters: the controller and the flow refer to members declared above them, and the
// flow comes last so that it is destroyed before what it uses.
struct FlowFixture : ::testing::Test {
    test::TempDir temp;
    DebugLogStore logStore{temp.file("logs"), [] { return true; }};
    FakePasteboard pasteboard;
    std::shared_ptr<FakeTextRecognizer> recognizer = std::make_shared<FakeTextRecognizer>();
    TextRecognitionEngine engine = TextRecognitionEngine::appleVision;
    // The engine is read through a callback, so a test can change the member after the controller
    // is built. The model callback returns null, which leaves the on-device engine without a model
    // and makes the system recogniser answer.
    TextRecognitionWorkflowController controller{
        TextRecognitionService(std::make_shared<NativePaddleOCRRuntime>(
                                   std::make_unique<test::FakePaddleOCRBackend>(std::make_shared<test::FakeBackendScript>())),
                               recognizer, [] { return std::shared_ptr<const VerifiedPaddleOCRModel>(); }),
        [this] { return engine; }};
    InMemoryUserDefaults defaults;
    AppSettings settings{defaults};
    QStringList statuses;
    // The copied text's notification, which the completion sound follows.
    QList<QPair<QString, QString>> notifications;
    // Stays true throughout these tests; the superseded session below uses an atomic flag of its
    // own.
    bool current = true;
    TextRecognitionFlow flow{controller, settings, &logStore, pasteboard};

    FlowFixture()
    {
        // An empty sink keeps the test's log lines out of the system log; the entries in the store
        // can still be checked.
        logStore.setSystemLogSink([](DebugLogLevel, const QString&) {});
        // A known earlier text lets a test tell an untouched clipboard from an emptied one.
        pasteboard.setString(QStringLiteral("earlier"));
        settings.setLanguage(AppLanguage::english);
        listen(flow);
    }
    // Separate from the constructor so that a test which builds its own flow can record into the
    // same lists. The connections have no context object and end with the observed flow, which
    // must therefore not outlive the fixture.
    void listen(TextRecognitionFlow& observed)
    {
        QObject::connect(&observed, &TextRecognitionFlow::statusChanged,
                         [this](const QString& status) { statuses.append(status); });
        QObject::connect(&observed, &TextRecognitionFlow::textCopied,
                         [this](const QString& title, const QString& body) { notifications.append({title, body}); });
    }
    // The flag is read at each call, not when the check is made.
    CancellationCheck isCurrent() { return [this] { return current; }; }
    QStringList logMessages() const
    {
        QStringList messages;
        for (const DebugLogEntry& entry : logStore.entries()) {
            messages.append(entry.message);
        }
        return messages;
    }
    // A type missing from the clipboard gives an empty string here, not an error.
    QString clipboardText() const { return QString::fromUtf8(pasteboard.contents.value(Pasteboard::textType())); }
};

TEST_F(FlowFixture, EditorRecognitionReturnsTrimmedTextAndSaysItWasRecognisedNotCopied)
{
    recognizer->setText(QStringLiteral("  Hello\nWorld \n"));
    const QString text = awaitTask(flow.recognizeText(whiteImage(), QStringLiteral("region-ocr"), std::nullopt));
    EXPECT_EQ(text, QStringLiteral("Hello\nWorld"));
    // "Hello" and "World" with the line break between them make 5 + 1 + 5 = 11 characters: the
    // outer blanks are gone before counting, while the inner break is kept and counted.
    EXPECT_EQ(statuses, (QStringList{"Recognizing text in the screenshot...", "Recognized text with system OCR (11 characters)"}));
    EXPECT_EQ(clipboardText(), QStringLiteral("earlier"));
    ASSERT_EQ(logStore.entries().size(), 1);
    EXPECT_EQ(logStore.entries()[0].message, QStringLiteral("Overlay OCR recognized text"));
    EXPECT_EQ(logStore.entries()[0].metadata,
              (LogMetadata{{"source", "region-ocr"}, {"characters", "11"}, {"engine", "appleVision"}, {"fallbackFrom", "none"}}));
}

TEST_F(FlowFixture, SelectionCopiesThenReportsWithTheEngineLineAsNotificationTitle)
{
    // Set after the flow was built, so the messages must follow the language in force when the
    // recognition runs.
    settings.setLanguage(AppLanguage::spanish);
    engine = TextRecognitionEngine::ppOCRv6Tiny;  // no verified folder: the system recogniser stands in
    recognizer->setText(QStringLiteral("hola"));
    awaitTask(flow.recognizeSelection(whiteImage(), isCurrent()));
    EXPECT_EQ(clipboardText(), QStringLiteral("hola"));
    // Looks only at the last two clipboard writes: the old content is cleared before the new text
    // goes in.
    EXPECT_EQ(pasteboard.writeLog.mid(pasteboard.writeLog.size() - 2), (QStringList{"clear", Pasteboard::textType()}));
    const QString line = QStringLiteral("PP-OCR no produjo texto; se copió con OCR del sistema (4 caracteres)");
    EXPECT_EQ(statuses, (QStringList{"Reconociendo texto en el área seleccionada...", line}));
    ASSERT_EQ(notifications.size(), 1);
    EXPECT_EQ(notifications[0], qMakePair(line, QStringLiteral("El texto seleccionado se copió al portapapeles.")));
    // A selection leaves two entries, one for the recognition and one for the copy; the editor's
    // route above leaves just the first.
    EXPECT_EQ(logMessages(), (QStringList{"Overlay OCR recognized text", "Selection OCR copied"}));
    // Names the engine that was chosen but gave no text, here the on-device one.
    EXPECT_EQ(logStore.entries()[0].metadata.value("fallbackFrom"), QStringLiteral("ppOCRv6Tiny"));
    EXPECT_EQ(logStore.entries()[0].metadata.value("source"), QStringLiteral("selection_ocr"));
}

TEST_F(FlowFixture, BlankTextIsNoTextFoundAboutWhatWasSearchedAndTheClipboardKeepsItsContent)
{
    // Nothing remains once the blanks are trimmed, so this counts as no text even though the
    // recogniser did return a string.
    recognizer->setText(QStringLiteral(" \n\t \n"));
    try {
        awaitTask(flow.recognizeSelection(whiteImage(), isCurrent()));
        ADD_FAILURE() << "no error";
    } catch (const TextRecognitionError& error) {
        EXPECT_EQ(error.code(), TextRecognitionError::Code::noTextFound);
        EXPECT_EQ(error.description(), QStringLiteral("No text was found in the selected area."));
    }
    // The same blank result through the editor's route: the message speaks of the image instead of
    // the selected area.
    try {
        awaitTask(flow.recognizeText(whiteImage(), QStringLiteral("region-ocr"), std::nullopt));
        ADD_FAILURE() << "no error";
    } catch (const TextRecognitionError& error) {
        EXPECT_EQ(error.description(), QStringLiteral("No text was found in the image."));
    }
    EXPECT_EQ(clipboardText(), QStringLiteral("earlier"));
    EXPECT_TRUE(notifications.isEmpty());
    EXPECT_TRUE(logStore.entries().isEmpty());
}

// A newer capture takes the session over while the recogniser works.
class SupersedingRecognizer final : public TextRecognizer {
public:
    // Keeps a reference, so the flag must outlive the recogniser. It is atomic because recognition
    // may run on a thread other than the test's.
    explicit SupersedingRecognizer(std::atomic<bool>& current) : current_(current) {}
    QString recognizeText(const QImage&, const QStringList&, const ProgressReport& = {}) override
    {
        // Cleared before the text is returned, so the result always arrives in a session that is
        // no longer current.
        current_ = false;
        return QStringLiteral("late");
    }

private:
    std::atomic<bool>& current_;
};

TEST_F(FlowFixture, SupersededRecognitionWritesNoStatusLogOrClipboard)
{
    std::atomic<bool> stillCurrent{true};
    // The fixture's controller is tied to the fake recogniser, so this test needs a controller and
    // a flow of its own; settings, log and clipboard stay shared.
    TextRecognitionWorkflowController supersededController{
        TextRecognitionService(std::make_shared<NativePaddleOCRRuntime>(std::make_unique<test::FakePaddleOCRBackend>(
                                   std::make_shared<test::FakeBackendScript>())),
                               std::make_shared<SupersedingRecognizer>(stillCurrent),
                               [] { return std::shared_ptr<const VerifiedPaddleOCRModel>(); }),
        [] { return TextRecognitionEngine::appleVision; }};
    TextRecognitionFlow supersededFlow{supersededController, settings, &logStore, pasteboard};
    listen(supersededFlow);
    auto isCurrent = [&stillCurrent] { return stillCurrent.load(); };
    EXPECT_THROW(awaitTask(supersededFlow.recognizeSelection(whiteImage(), isCurrent)), CancellationError);
    // The opening status was sent while the session was still current; nothing may follow it once
    // the result arrives.
    EXPECT_EQ(statuses, (QStringList{"Recognizing text in the selected area..."}));

    // The first run cleared the flag. Without this reset the second would start out superseded and
    // never reach the moment under test.
    stillCurrent = true;
    EXPECT_THROW(awaitTask(supersededFlow.recognizeText(whiteImage(), QStringLiteral("region-ocr"), std::nullopt, isCurrent)),
                 CancellationError);
    // One opening status from each of the two runs, and no closing one.
    EXPECT_EQ(statuses.size(), 2);
    EXPECT_EQ(clipboardText(), QStringLiteral("earlier"));
    EXPECT_TRUE(logStore.entries().isEmpty());
    EXPECT_TRUE(notifications.isEmpty());
}

TEST_F(FlowFixture, RefusedClipboardIsAnErrorNotACopiedStatus)
{
    recognizer->setText(QStringLiteral("text"));
    pasteboard.refusedTypes.insert(Pasteboard::textType());
    // The refusal has to surface as an exception before the success is reported; otherwise the
    // status and the notification would announce a copy that did not happen.
    EXPECT_THROW(awaitTask(flow.recognizeSelection(whiteImage(), isCurrent())), PlatformError);
    EXPECT_EQ(statuses, (QStringList{"Recognizing text in the selected area..."}));
    EXPECT_TRUE(notifications.isEmpty());
}

TEST_F(FlowFixture, LatestCaptureFileIsCopiedAndLoggedWithItsPath)
{
    const QString path = temp.file("Tavrinox_2026-01-01_10.00.00.png");
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    // The flow is given only a URL, so the image has to be on disk before it starts.
    ASSERT_TRUE(image.save(path));
    recognizer->setText(QStringLiteral("中文 text"));
    settings.setLanguage(AppLanguage::simplifiedChinese);
    awaitTask(flow.recognizeLatestCapture(QUrl::fromLocalFile(path), isCurrent()));
    EXPECT_EQ(clipboardText(), QStringLiteral("中文 text"));
    // A quick recognition of the latest capture shows only its closing line, unlike a selection,
    // which announces its start at once. The count is 2 Chinese characters, a space and 4 letters:
    // 7.
    EXPECT_EQ(statuses, (QStringList{"已用系统 OCR 复制文本（7 字符）"}));
    ASSERT_EQ(notifications.size(), 1);
    EXPECT_EQ(notifications[0].second, QStringLiteral("识别结果已复制到剪贴板。"));
    // This route writes a single entry, with the file's path in it, where a selection writes two.
    ASSERT_EQ(logStore.entries().size(), 1);
    EXPECT_EQ(logStore.entries()[0].message, QStringLiteral("OCR copied"));
    EXPECT_EQ(logStore.entries()[0].metadata.value("path"), path);
    EXPECT_EQ(logStore.entries()[0].metadata.value("characters"), QStringLiteral("7"));
}

TEST_F(FlowFixture, RecognitionLongerThanAMomentShowsTheRecognisersPercent)
{
    const QString path = temp.file("Tavrinox_2026-01-01_10.00.00.png");
    ASSERT_TRUE(whiteImage().save(path));
    recognizer->setText(QStringLiteral("text"));
    // The recogniser says how far it has come, then keeps working until released.
    recognizer->setProgress({0.1, 0.42});
    const QString copied = QStringLiteral("Copied text with system OCR (4 characters)");
    struct Case {
        const char* name;
        // A function rather than a task, because a QCoro task begins running as soon as it is
        // created and each case must start after hold().
        std::function<QCoro::Task<>()> start;
        QString recognizing;
    };
    const std::vector<Case> cases{
        {"selection", [this] { return flow.recognizeSelection(whiteImage(), isCurrent()); },
         QStringLiteral("Recognizing text in the selected area...")},
        {"latest capture", [this, path] { return flow.recognizeLatestCapture(QUrl::fromLocalFile(path), isCurrent()); },
         QStringLiteral("Recognizing text in the latest capture...")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Leftover lines from the previous case could otherwise satisfy the checks on this one.
        statuses.clear();
        // Held before the start, so the recognition cannot finish before the percent has been
        // seen.
        recognizer->hold();
        bool done = false;
        QCoro::Task<> running = markDone(c.start(), done);
        // The fraction 0.42 is shown as a whole percent, after the route's own status text.
        const QString withPercent = c.recognizing + QStringLiteral(" 42%");
        EXPECT_TRUE(test::waitUntil([&] { return statuses.contains(withPercent); }, std::chrono::seconds(5), "the percent"));
        // Released only after the wait for the percent; without it the recogniser would keep
        // working and the next wait would run out.
        recognizer->release();
        ASSERT_TRUE(test::waitUntil([&] { return done; }, std::chrono::seconds(5), "the recognition's end"));
        EXPECT_EQ(statuses.last(), copied);
        // Both fractions are reported at the start, but only the newest is shown once the moment
        // has passed, so 0.1 must leave no status behind.
        EXPECT_FALSE(statuses.contains(c.recognizing + QStringLiteral(" 10%")));
    }
}

} // namespace
} // namespace tavrinox
