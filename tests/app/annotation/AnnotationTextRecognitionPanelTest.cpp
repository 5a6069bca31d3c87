/*
 * Runs the recognition panel on a real editor model while the recognition itself is a promise that
 * the test completes by hand. A call to recognize() reaches the scripted callback, which queues a
 * promise; completing it resumes the waiting coroutine, and the result shows up in the model and
 * the panel. Since the result comes back through coroutines, the tests wait for the new state
 * instead of checking right after the answer. Copies go to a fake pasteboard, where both the
 * contents and the order of the writes can be read back.
 */
#include "app/annotation/AnnotationTextRecognitionPanel.h"
#include "app/ocr/TextRecognitionError.h"
#include "platform/fake/FakePasteboard.h"
#include "tests/app/annotation/AnnotationEditorFixture.h"
#include "tests/support/Eventually.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoro/QCoroFuture>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPromise>

#include <deque>

using namespace tavrinox;
using namespace tavrinox::testing;

namespace {

// The recognition behind the editor, answered by the test: text, or an error.
struct ScriptedRecognition {
    // A set error wins: it is thrown, and text is then ignored.
    struct Answer {
        QString text;
        std::optional<TextRecognitionError> error;
    };
    // Oldest first: callback() appends and answer() takes from the front, so calls are answered in
    // the order they were made.
    std::deque<std::shared_ptr<QPromise<Answer>>> pending;
    int calls = 0;
    int delivered = 0;  // answers handed on to whoever awaited the recognition

    // The returned function keeps a pointer to this object, so the object must not move and must
    // outlive the calls made through it.
    std::function<QCoro::Task<QString>(Rect)> callback()
    {
        return [this](Rect) -> QCoro::Task<QString> {
            ++calls;
            auto promise = std::make_shared<QPromise<Answer>>();
            promise->start();
            pending.push_back(promise);
            // The future and the counter's address are passed as parameters because a coroutine
            // copies those into its own frame. Captures would live in this temporary lambda, which
            // is destroyed while the coroutine is still waiting.
            return [](QFuture<Answer> future, int* delivered) -> QCoro::Task<QString> {
                const Answer answer = co_await future;
                // Counted before the throw, so an error counts as delivered too.
                ++*delivered;
                if (answer.error) {
                    throw *answer.error;
                }
                co_return answer.text;
            }(promise->future(), &delivered);
        };
    }
    // Needs a recognition to be waiting: front() on an empty queue is undefined behaviour.
    void answer(Answer a)
    {
        const std::shared_ptr<QPromise<Answer>> promise = pending.front();
        pending.pop_front();
        promise->addResult(a);
        promise->finish();
    }
};

// The member order matters for teardown, which runs in reverse: the window goes first and takes
// its child panel along, then the pasteboard and the model the panel was given, and the
// recognition goes last.
struct Panel {
    ScriptedRecognition recognition;
    EditorFixture fixture;
    std::unique_ptr<AnnotationEditorModel> model;
    FakePasteboard pasteboard;
    QWidget window;
    AnnotationTextRecognitionPanel* panel = nullptr;

    explicit Panel(AppLanguage language = AppLanguage::english)
    {
        AnnotationEditorInputs inputs = EditorFixture::defaultInputs();
        inputs.strings.language = language;
        AnnotationEditorServices services;
        services.onRecognizeText = recognition.callback();
        model = std::make_unique<AnnotationEditorModel>(inputs, services, fixture.keyboard.get());
        window.resize(800, 600);
        panel = makeAnnotationTextRecognitionPanel(*model, &pasteboard, &window);
        window.show();
    }
    // Several rounds, so that work posted while one round runs is still handled by a later one.
    void settle()
    {
        for (int i = 0; i < 4; ++i) {
            QApplication::processEvents();
        }
    }
    // Gives an empty string as long as nothing has been copied.
    QString copied() const { return QString::fromUtf8(pasteboard.contents.value(Pasteboard::textType())); }
};

} // namespace

TEST(AnnotationTextRecognitionPanel, FollowsTheRecognitionFromProgressToText)
{
    Panel p;
    EXPECT_TRUE(p.panel->isHidden());
    EXPECT_EQ(p.panel->sizeHint(), QSize(380, 288));
    int shown = 0;
    // Counts up on showing and down on hiding, so a value of 1 also rules out a show followed by a
    // hide.
    QObject::connect(p.panel, &AnnotationTextRecognitionPanel::shownChanged, [&](bool on) { shown += on ? 1 : -1; });

    p.panel->recognize();
    EXPECT_FALSE(p.panel->isHidden());
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(p.panel->state(), AnnotationTextRecognitionPanel::State::recognizing);
    EXPECT_FALSE(p.panel->againButton()->isEnabled());
    EXPECT_FALSE(p.panel->copyButton()->isEnabled());
    p.panel->recognize();  // ignored while one runs
    EXPECT_EQ(p.recognition.calls, 1);

    // The white space around the word is there to tell the two paths apart: the text area keeps
    // it, the copy drops it.
    p.recognition.answer({QStringLiteral("  word \n"), std::nullopt});
    ASSERT_TRUE(test::waitUntil([&] { return p.panel->state() == AnnotationTextRecognitionPanel::State::text; }));
    EXPECT_EQ(p.panel->textArea()->toPlainText(), QStringLiteral("  word \n"));
    EXPECT_TRUE(p.panel->againButton()->isEnabled());
    ASSERT_TRUE(p.panel->copyButton()->isEnabled());
    p.panel->copyButton()->click();
    EXPECT_EQ(p.copied(), QStringLiteral("word"));
    // Comparing the whole log shows that one click clears once and then writes a single type, in
    // that order.
    EXPECT_EQ(p.pasteboard.writeLog, (QStringList{QStringLiteral("clear"), Pasteboard::textType()}));
    EXPECT_FALSE(p.panel->isHidden());  // copying leaves the panel open

    // The user's edits are what is copied; white space alone cannot be copied.
    p.panel->textArea()->setPlainText(QStringLiteral("edited text "));
    // An edit in the widget goes back to the model untrimmed; trimming happens only on the way to
    // the pasteboard.
    EXPECT_EQ(p.model->recognizedText(), QStringLiteral("edited text "));
    p.panel->copyButton()->click();
    EXPECT_EQ(p.copied(), QStringLiteral("edited text"));
    p.panel->textArea()->setPlainText(QStringLiteral(" \n\t "));
    EXPECT_FALSE(p.panel->copyButton()->isEnabled());

    // Again empties the text area and shows the progress line until the next answer.
    p.panel->againButton()->click();
    EXPECT_EQ(p.panel->state(), AnnotationTextRecognitionPanel::State::recognizing);
    EXPECT_TRUE(p.panel->textArea()->toPlainText().isEmpty());
    p.recognition.answer({QStringLiteral("second"), std::nullopt});
    ASSERT_TRUE(test::waitUntil([&] { return p.panel->textArea()->toPlainText() == QStringLiteral("second"); }));
}

TEST(AnnotationTextRecognitionPanel, ShowsTheServiceErrorAndCloseClearsIt)
{
    Panel p;
    int closed = 0;
    QObject::connect(p.panel, &AnnotationTextRecognitionPanel::closed, [&] { ++closed; });
    p.panel->recognize();
    // No engine ready: the service's own description.
    const TextRecognitionError unavailable = TextRecognitionError::paddleOCRUnavailable(
        QStringLiteral("Bundled PP-OCRv6 tiny model files are missing or failed integrity verification. ") +
        QString(300, QLatin1Char('x')));
    p.recognition.answer({QString(), unavailable});
    ASSERT_TRUE(test::waitUntil([&] { return p.panel->state() == AnnotationTextRecognitionPanel::State::error; }));
    // The label holds the full description, including its tail of 300 characters without a break;
    // nothing is cut off.
    EXPECT_EQ(p.panel->errorLabel()->text(), unavailable.description());
    EXPECT_TRUE(p.panel->errorLabel()->wordWrap());  // a long message wraps inside the panel
    EXPECT_FALSE(p.panel->copyButton()->isEnabled());

    p.panel->closeButton()->click();
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(p.panel->isHidden());
    // The message is held by the model, so it has to be cleared there and not just hidden together
    // with the panel.
    EXPECT_FALSE(p.model->ocrErrorMessage());
    // Opened again from the action palette: a new recognition, no error shown.
    p.panel->recognize();
    EXPECT_FALSE(p.panel->isHidden());
    EXPECT_EQ(p.panel->state(), AnnotationTextRecognitionPanel::State::recognizing);
    EXPECT_EQ(p.recognition.calls, 2);
    p.recognition.answer({QStringLiteral("ok"), std::nullopt});
    // With the second recognition answered, none is left waiting when the fixture is torn down.
    ASSERT_TRUE(test::waitUntil([&] { return !p.model->isRecognizingText(); }));
}

// Closing only hides the panel. The recognition runs on, its text still reaches the model, and its
// arrival does not open the panel again.
TEST(AnnotationTextRecognitionPanel, ClosingWhileRecognisingKeepsTheResult)
{
    Panel p(AppLanguage::japanese);
    p.panel->recognize();
    p.panel->closePanel();
    EXPECT_TRUE(p.panel->isHidden());
    EXPECT_TRUE(p.model->isRecognizingText());
    p.recognition.answer({QStringLiteral("later"), std::nullopt});
    ASSERT_TRUE(test::waitUntil([&] { return !p.model->isRecognizingText(); }));
    EXPECT_EQ(p.model->recognizedText(), QStringLiteral("later"));
    EXPECT_TRUE(p.panel->isHidden());
    EXPECT_EQ(p.panel->copyButton()->text(), QStringLiteral("テキストをコピー"));
    // The button carries two texts: a short tool tip, and a longer accessible name that says which
    // panel it closes.
    EXPECT_EQ(p.panel->closeButton()->toolTip(), QStringLiteral("閉じる"));
    EXPECT_EQ(p.panel->closeButton()->accessibleName(), QStringLiteral("文字認識パネルを閉じる"));
}

// The editor closing while a recognition runs: the model is gone when the answer comes, and
// nothing is touched.
TEST(AnnotationTextRecognitionPanel, AnAnswerAfterTheEditorClosedIsDropped)
{
    auto p = std::make_unique<Panel>();
    p->panel->recognize();
    ScriptedRecognition::Answer late{QStringLiteral("late"), std::nullopt};
    // A hold of its own on the promise, so the test can complete it directly after the panel and
    // the model are gone.
    std::shared_ptr<QPromise<ScriptedRecognition::Answer>> promise = p->recognition.pending.front();
    // The panel goes before the model it was built on. Deleting a child widget also takes it off
    // its parent's list, so the window will not delete it a second time.
    delete p->panel;
    p->model.reset();
    promise->addResult(late);
    promise->finish();
    // The answer did come back through the recognition; it reached no panel, no clipboard and no
    // window (the rest of a crash shows under the sanitizers).
    ASSERT_TRUE(test::waitUntil([&] { return p->recognition.delivered == 1; })) << "the late answer delivered";
    // The checks below are about things that must not happen, so anything still queued gets its
    // chance to run first.
    p->settle();
    EXPECT_TRUE(p->pasteboard.contents.isEmpty());
    EXPECT_TRUE(p->window.findChildren<QWidget*>().isEmpty());
    EXPECT_EQ(p->recognition.calls, 1);
}
