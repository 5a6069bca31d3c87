/*
 * Drives the recognition service with a scripted model backend and a fake platform recogniser, so
 * that it can be checked which engine answered and how often it was asked. An image goes to the
 * chosen engine first; when the models yield no text, the service is expected to pass it to the
 * platform recogniser and to record the engine it fell back from. The script and the recogniser
 * are shared pointers that the test keeps, so it can set them up beforehand and read their
 * counters afterwards. The last two tests cover the status sentence and the character count, which
 * need no service.
 */
#include "app/ocr/NativePaddleOCRRuntime.h"
#include "app/ocr/OnnxRuntimeBackend.h"
#include "app/ocr/OnnxRuntimeError.h"
#include "app/ocr/TextRecognitionError.h"
#include "app/ocr/TextRecognitionService.h"
#include "app/ocr/TextRecognitionTexts.h"
#include "platform/fake/FakeTextRecognizer.h"
#include "tests/app/ocr/FakePaddleOCRBackend.h"
#include "tests/support/AwaitTask.h"
#include "tests/support/Eventually.h"
#include "tests/support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

namespace tavrinox {
namespace {

using test::awaitTask;
using Engine = TextRecognitionEngine;

QImage whiteImage()
{
    // A new QImage holds uninitialised pixels, so it has to be filled before use. A side of 320
    // leaves room for the 120 by 14 rectangle at (20, 20) that the scripts report as text.
    QImage image(320, 320, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

// What the on-device attempt does in a case.
enum class Paddle { text, noFolder, missingModelFile, failed, noText, runtimeError, libraryMissing };

// One row of the table. Either outcome is set and the call must return it, or outcome is empty and
// the call must throw with error as its text.
struct ServiceCase {
    const char* name;
    Engine engine;
    Paddle paddle;
    // When set, the fake platform recogniser fails with this text, whether it was chosen directly
    // or reached by fallback.
    std::optional<QString> visionError;
    // Expected outcome, or the expected error text.
    std::optional<TextRecognitionOutcome> outcome;
    QString error;
};

// Fails while the sessions are being opened, with the runtime's own error type. The table expects
// this error to reach the caller, whereas a missing library or an unusable detection result leads
// to the platform recogniser.
class ThrowingBackend : public PaddleOCRModelBackend {
public:
    PaddleOCRModelSessions openSessions(const QByteArray&, const QByteArray&) override
    {
        throw OnnxRuntimeError(1, QStringLiteral("Load model failed: protobuf parsing failed."));
    }
};

TEST(TextRecognitionService, EngineChoiceAndFallback)
{
    // The two engines give different texts, so the text alone shows which of them answered.
    const QString vision = QStringLiteral("vision text");
    const QString paddle = QStringLiteral("paddle");
    // The third value of an outcome is the engine that was tried first and gave nothing. "models
    // find nothing", for example, yields the platform's text, the platform engine and ppOCRv6Tiny
    // as the origin. Without a fallback that value stays empty.
    const std::vector<ServiceCase> cases{
        {"system recogniser chosen", Engine::appleVision, Paddle::text, {}, TextRecognitionOutcome{vision, Engine::appleVision, {}}, {}},
        {"system recogniser fails", Engine::appleVision, Paddle::text, QStringLiteral("tess broke"), {}, QStringLiteral("tess broke")},
        {"models give text", Engine::ppOCRv6Tiny, Paddle::text, {}, TextRecognitionOutcome{paddle, Engine::ppOCRv6Tiny, {}}, {}},
        {"no verified folder", Engine::ppOCRv6Tiny, Paddle::noFolder, {},
         TextRecognitionOutcome{vision, Engine::appleVision, Engine::ppOCRv6Tiny}, {}},
        {"model file missing", Engine::ppOCRv6Tiny, Paddle::missingModelFile, {},
         TextRecognitionOutcome{vision, Engine::appleVision, Engine::ppOCRv6Tiny}, {}},
        {"models fail", Engine::ppOCRv6Tiny, Paddle::failed, {},
         TextRecognitionOutcome{vision, Engine::appleVision, Engine::ppOCRv6Tiny}, {}},
        {"models find nothing", Engine::ppOCRv6Tiny, Paddle::noText, {},
         TextRecognitionOutcome{vision, Engine::appleVision, Engine::ppOCRv6Tiny}, {}},
        {"onnxruntime library missing", Engine::ppOCRv6Tiny, Paddle::libraryMissing, {},
         TextRecognitionOutcome{vision, Engine::appleVision, Engine::ppOCRv6Tiny}, {}},
        {"fallback recogniser fails too", Engine::ppOCRv6Tiny, Paddle::noFolder, QStringLiteral("tess broke"), {},
         QStringLiteral("tess broke")},
        {"onnxruntime error is passed on", Engine::ppOCRv6Tiny, Paddle::runtimeError, {}, {},
         QStringLiteral("Load model failed: protobuf parsing failed.")},
    };
    for (const ServiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The backend is moved into the runtime further down, so the test reaches its behaviour
        // through this shared script.
        auto script = std::make_shared<test::FakeBackendScript>();
        std::unique_ptr<PaddleOCRModelBackend> backend = std::make_unique<test::FakePaddleOCRBackend>(script);
        // Built anew for each row, because one row erases a file from it and another drops it.
        std::shared_ptr<VerifiedPaddleOCRModel> model = test::fakeModel();
        switch (c.paddle) {
        case Paddle::text:
            script->textRects = {QRect(20, 20, 120, 14)};
            script->lineTexts = {paddle};
            break;
        case Paddle::noFolder:
            // The folder lookup then returns null, which stands for having no verified folder.
            model.reset();
            break;
        case Paddle::missingModelFile:
            model->files.erase(PaddleOCRModelFile::detectionModel());
            break;
        case Paddle::failed:
            // Detection runs but its result is emptied, so the failure comes after the models were
            // opened.
            script->editDetection = [](PaddleOCRModelRunResult& r) { r.clear(); };
            break;
        // The script keeps its defaults with no text rectangle, so the models run without an error
        // and still find nothing.
        case Paddle::noText:
            break;
        case Paddle::runtimeError:
            backend = std::make_unique<ThrowingBackend>();
            break;
        case Paddle::libraryMissing:
            // The real backend is used here with a library name that is not expected to exist, so
            // loading fails in the real code and not in a fake.
            backend = std::make_unique<OnnxRuntimeBackend>(QStringLiteral("libonnxruntime-not-installed.so.1"));
            break;
        }
        auto recognizer = std::make_shared<FakeTextRecognizer>();
        recognizer->setText(vision);
        recognizer->setError(c.visionError);
        int folderLookups = 0;
        // The lambda copies the model pointer at this point, so it must come after the switch;
        // created earlier, it would still hold the model in the noFolder row. The counter is
        // captured by reference and has to outlive the service.
        TextRecognitionService service(std::make_shared<NativePaddleOCRRuntime>(std::move(backend)), recognizer,
                                       [&folderLookups, model] {
                                           ++folderLookups;
                                           return model;
                                       });
        try {
            const TextRecognitionOutcome outcome = awaitTask(service.recognizeText(whiteImage(), c.engine));
            // Ends the test when a result arrives where an error was expected, since the next line
            // dereferences the optional.
            ASSERT_TRUE(c.outcome.has_value()) << "expected an error";
            EXPECT_EQ(outcome, *c.outcome);
        } catch (const std::exception& error) {
            // A row that expected an outcome fails here and prints the error that came instead.
            EXPECT_FALSE(c.outcome.has_value()) << error.what();
            EXPECT_EQ(QString::fromUtf8(error.what()), c.error);
        }
        // The platform engine must not look for a model folder at all, and the models need a
        // single lookup even when the attempt ends in a fallback.
        EXPECT_EQ(folderLookups, c.engine == Engine::ppOCRv6Tiny ? 1 : 0);
        // The platform recogniser is asked when it was chosen, or when the models gave no text
        // without throwing a runtime error. In the paddle text row and the runtimeError row it
        // must stay untouched.
        const bool visionAsked = c.engine == Engine::appleVision
            || (c.paddle != Paddle::text && c.paddle != Paddle::runtimeError);
        EXPECT_EQ(recognizer->requests().size(), visionAsked ? 1u : 0u);
    }
}

// Checks that preparing warms up one engine only: the models when they are chosen and their folder
// is verified, otherwise the platform recogniser. Nothing may be recognised on the way.
TEST(TextRecognitionService, PreparingLoadsWhatTheChosenEngineNeedsAndRecognisesNothing)
{
    using namespace std::chrono_literals;
    struct Case {
        const char* name;
        Engine engine;
        bool hasFolder;
        bool modelsLoaded;  // else the platform recogniser is prepared
    };
    for (const Case& c : {Case{"system recogniser", Engine::appleVision, true, false},
                          Case{"models", Engine::ppOCRv6Tiny, true, true},
                          Case{"models without a verified folder", Engine::ppOCRv6Tiny, false, false}}) {
        SCOPED_TRACE(c.name);
        auto script = std::make_shared<test::FakeBackendScript>();
        auto runtime = std::make_shared<NativePaddleOCRRuntime>(std::make_unique<test::FakePaddleOCRBackend>(script));
        auto recognizer = std::make_shared<FakeTextRecognizer>();
        std::shared_ptr<VerifiedPaddleOCRModel> model = c.hasFolder ? test::fakeModel() : nullptr;
        TextRecognitionService service(runtime, recognizer, [model] { return model; });
        service.prepare(c.engine);
        if (c.modelsLoaded) {
            // Loading may still be going on when prepare returns, so the test polls for up to five
            // seconds instead of checking at once.
            EXPECT_TRUE(test::waitUntil([&] { return runtime->hasEngine(); }, 5s, "the engine"));
            EXPECT_EQ(script->openedModels.size(), 2u);
            EXPECT_TRUE(recognizer->prepared().empty());
        } else {
            EXPECT_TRUE(test::waitUntil([&] { return !recognizer->prepared().empty(); }, 5s, "the platform recogniser"));
            // Preparing must name the same languages as a later request, or the wrong ones would
            // be warmed up.
            EXPECT_EQ(recognizer->prepared().front(), TextRecognitionService::recognitionLanguages());
            EXPECT_FALSE(runtime->hasEngine());
        }
        EXPECT_EQ(script->detectionRuns, 0);
        EXPECT_TRUE(recognizer->requests().empty());
        if (c.modelsLoaded) {  // the recognition that follows uses the loaded models
            // The text is scripted only now, after the models were opened; the backend sees it
            // because it shares the script.
            script->textRects = {QRect(20, 20, 120, 14)};
            script->lineTexts = {QStringLiteral("ok")};
            EXPECT_EQ(awaitTask(service.recognizeText(whiteImage(), c.engine)).text, QStringLiteral("ok"));
            // The count is still two, so the recognition reused the open models and did not load
            // them again.
            EXPECT_EQ(script->openedModels.size(), 2u);
        }
    }
}

// Covers a file with unreadable content and a path that does not exist. Both must give the same
// error, and neither may count as a model failure that falls back to the platform recogniser.
TEST(TextRecognitionService, FileThatIsNotAnImageFailsBeforeAnyEngineRuns)
{
    test::TempDir temp;
    QFile file(temp.file("capture.png"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not an image at all");
    // Closing flushes the bytes, so the service reads the full content from disk.
    file.close();
    auto recognizer = std::make_shared<FakeTextRecognizer>();
    auto script = std::make_shared<test::FakeBackendScript>();
    TextRecognitionService service(std::make_shared<NativePaddleOCRRuntime>(std::make_unique<test::FakePaddleOCRBackend>(script)),
                                   recognizer, [] { return test::fakeModel(); });
    for (const QString& path : {temp.file("capture.png"), temp.file("missing.png")}) {
        try {
            awaitTask(service.recognizeText(QUrl::fromLocalFile(path), Engine::ppOCRv6Tiny));
            // Reached only when the call returned normally, which would otherwise let the test
            // pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const TextRecognitionError& error) {
            EXPECT_EQ(error.code(), TextRecognitionError::Code::cannotLoadImage);
            EXPECT_EQ(error.description(), QStringLiteral("Could not load the latest capture for text recognition."));
        }
    }
    EXPECT_TRUE(recognizer->requests().empty());
    EXPECT_EQ(script->detectionRuns, 0);
}

TEST(TextRecognitionService, TheSystemRecognizerReadsTheFiveLanguages)
{
    // Comparing lists also fixes the order of the languages, not just which ones they are.
    EXPECT_EQ(TextRecognitionService::recognitionLanguages(),
              (QStringList{"zh-Hans", "en-US", "ja-JP", "ko-KR", "es-ES"}));
    auto recognizer = std::make_shared<FakeTextRecognizer>();
    recognizer->setText(QStringLiteral("text"));
    // The runtime is null and no folder lookup is given, so this call has to work with the
    // platform recogniser alone.
    TextRecognitionService service(nullptr, recognizer);
    test::awaitTask(service.recognizeVisionText(QImage(20, 10, QImage::Format_RGB32)));
    // Must hold before front() is called below, which needs a non-empty list.
    ASSERT_EQ(recognizer->requests().size(), 1u);
    EXPECT_EQ(recognizer->requests().front().languages, TextRecognitionService::recognitionLanguages());
}

TEST(TextRecognitionStatusText, RowAndLanguageChooseTheText)
{
    struct Case {
        Engine engine;
        // When set, the sentence names both engines: the one that gave no text and the one that
        // did.
        std::optional<Engine> fallbackFrom;
        qint64 count;
        AppLanguage language;
        RecognizedTextUse use;
        QString expected;
    };
    const std::vector<Case> cases{
        {Engine::appleVision, Engine::ppOCRv6Tiny, 12, AppLanguage::english, RecognizedTextUse::copied,
         QStringLiteral("PP-OCR did not produce text; copied text with system OCR (12 characters)")},
        {Engine::appleVision, {}, 42, AppLanguage::korean, RecognizedTextUse::copied,
         QStringLiteral("시스템 OCR로 텍스트를 복사했습니다(42자)")},
        {Engine::ppOCRv6Tiny, {}, 7, AppLanguage::simplifiedChinese, RecognizedTextUse::copied,
         QStringLiteral("已用 PP-OCRv4 复制文本（7 字符）")},
        {Engine::appleVision, {}, 3, AppLanguage::japanese, RecognizedTextUse::copied,
         QStringLiteral("システム OCR でテキストをコピーしました（3 文字）")},
        {Engine::ppOCRv6Tiny, {}, 5, AppLanguage::spanish, RecognizedTextUse::shown,
         QStringLiteral("Texto reconocido con PP-OCRv4 (5 caracteres)")},
        {Engine::appleVision, {}, 9, AppLanguage::english, RecognizedTextUse::shown,
         QStringLiteral("Recognized text with system OCR (9 characters)")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(textRecognitionStatusText(c.engine, c.fallbackFrom, c.count, c.language, c.use), c.expected);
    }
}

// One character here is a grapheme cluster, not a UTF-16 unit. The "e" with a combining accent has
// two units and counts as 1; the emoji is a surrogate pair, so the last string has four units and
// counts as 3.
TEST(TextRecognitionStatusText, CountsUserPerceivedCharacters)
{
    EXPECT_EQ(userPerceivedCharacterCount(QStringLiteral("héllo")), 5);
    EXPECT_EQ(userPerceivedCharacterCount(QString::fromUtf8("e\xCC\x81")), 1);  // e + combining acute
    EXPECT_EQ(userPerceivedCharacterCount(QString::fromUtf8("\xF0\x9F\x98\x80 中")), 3);  // emoji, space, CJK
}

} // namespace
} // namespace tavrinox
