/*
 * Drives the recognition runtime with a scripted model backend, so that detection boxes,
 * recognised texts and broken outputs are chosen by the test. A call goes from the image through
 * one detector run to line crops, which reach the recogniser in batches of up to eight, and the
 * texts are joined in reading order. The script object is shared with the fake sessions: tests
 * fill it before a call and read the recorded shapes and counts afterwards. The engine is built by
 * the first call that succeeds in doing so and then kept, which is why some tests make a runtime
 * of their own. Two tests go below the runtime and call the session manager and the crop function
 * directly.
 */
#include "app/ocr/NativePaddleOCRRuntime.h"
#include "app/ocr/TextRecognitionError.h"
#include "tests/app/ocr/FakePaddleOCRBackend.h"
#include "tests/support/AwaitTask.h"
#include "tests/support/Eventually.h"

#include <QCoreApplication>

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tavrinox {
namespace {

using test::awaitTask;
using test::FakeBackendScript;
using test::FakePaddleOCRBackend;
using Code = TextRecognitionError::Code;

QImage whiteImage(int width = 320, int height = 320)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

// The script is declared before the runtime because the runtime's initialiser hands it to the
// backend. Both keep a pointer to the same object, so a test can still change the answers after
// the runtime exists.
struct RuntimeFixture : ::testing::Test {
    std::shared_ptr<FakeBackendScript> script = std::make_shared<FakeBackendScript>();
    NativePaddleOCRRuntime runtime{std::make_unique<FakePaddleOCRBackend>(script)};

    QString recognize(const QImage& image, std::shared_ptr<const VerifiedPaddleOCRModel> model = test::fakeModel())
    {
        return awaitTask(runtime.recognize(image, std::move(model)));
    }

    // Passes only if a TextRecognitionError with this code and exact text arrives. A normal return
    // is reported as a failure, and an exception of another type leaves the helper and fails the
    // test.
    void expectFailure(Code code, const QString& description, std::shared_ptr<const VerifiedPaddleOCRModel> model = test::fakeModel())
    {
        try {
            recognize(whiteImage(), std::move(model));
            ADD_FAILURE() << "no error";
        } catch (const TextRecognitionError& error) {
            EXPECT_EQ(error.code(), code);
            EXPECT_EQ(error.description(), description);
        }
    }
};

TEST_F(RuntimeFixture, NineLinesRunTheRecogniserInBatchesOfEightAndOneInReadingOrder)
{
    // The nine lines start at rows 10, 42 and so on to 266, each 14 high, so the last ends at row
    // 279 and lies inside the 320 rows of the image.
    for (int i = 0; i < 9; ++i) {
        script->textRects.push_back(QRect(20, 10 + i * 32, 120, 14));
        script->lineTexts.push_back(QStringLiteral("line%1").arg(i));
    }
    std::vector<double> progress;  // heard on the runtime's thread, read after the call
    const QString text = awaitTask(runtime.recognize(whiteImage(), test::fakeModel(), {},
                                                     [&progress](double fraction) { progress.push_back(fraction); }));
    EXPECT_EQ(text, QStringLiteral("line0\nline1\nline2\nline3\nline4\nline5\nline6\nline7\nline8"));
    // Half once the lines are found, then eight of nine equal lines, then all.
    ASSERT_EQ(progress.size(), 3u);
    EXPECT_DOUBLE_EQ(progress[0], 0.5);
    // After the first batch: 0.5 + 0.5 × 8 / 9, about 0.944. The tolerance covers rounding in the
    // runtime's own sum.
    EXPECT_NEAR(progress[1], 0.5 + 0.5 * 8 / 9, 1e-9);
    EXPECT_DOUBLE_EQ(progress[2], 1.0);
    ASSERT_EQ(script->recognitionShapes.size(), 2u);
    EXPECT_EQ(script->recognitionShapes[0][0], 8);
    EXPECT_EQ(script->recognitionShapes[1][0], 1);
    // 48 is the line height that the fake recogniser's configuration gives in image_shape.
    EXPECT_EQ(script->recognitionShapes[0][2], 48);
}

TEST_F(RuntimeFixture, LinesGoToTheRecogniserNarrowestFirstAndComeBackInReadingOrder)
{
    // One wide line first in reading order, then eight narrow ones.
    script->textRects.push_back(QRect(20, 10, 280, 14));
    // Widths grow from 64 to 92 pixels down the image, against 280 for the first line, so each
    // line can be told from the others by its width.
    for (int i = 1; i < 9; ++i) {
        script->textRects.push_back(QRect(20, 10 + i * 32, 60 + i * 4, 14));
    }
    script->answerWithLineWidths = true;
    const QStringList lines = recognize(whiteImage(320, 320)).split(u'\n');
    ASSERT_EQ(lines.size(), 9);
    std::vector<int> widths;
    for (const QString& line : lines) {
        // Cuts off the leading "w" of the fake's answer and keeps the number of columns that are
        // not padding.
        widths.push_back(line.mid(1).toInt());
    }
    // Reading order: the wide line first, then the narrow ones growing down the image.
    for (std::size_t i = 1; i < widths.size(); ++i) {
        // Only the order of the widths is checked, as they are counted in columns of the
        // recogniser's input and not in image pixels.
        EXPECT_GT(widths[0], widths[i]);
        if (i > 1) {
            EXPECT_GT(widths[i], widths[i - 1]);
        }
    }
    // The eight narrow lines share a batch that the wide one does not widen.
    ASSERT_EQ(script->recognitionShapes.size(), 2u);
    EXPECT_EQ(script->recognitionShapes[0][0], 8);
    EXPECT_EQ(script->recognitionShapes[1][0], 1);
    // A batch has one common width. Had the wide line gone first, it would have stretched the
    // batch of eight and padded the narrow lines.
    EXPECT_LT(script->recognitionShapes[0][3], script->recognitionShapes[1][3]);
}

TEST(NativePaddleOCRRuntimeIdle, AnIdleEngineGivesItsWorkingMemoryBackAndStillRecognisesAfterwards)
{
    auto script = std::make_shared<FakeBackendScript>();
    // The idle time is the second constructor argument. One millisecond lets the release follow
    // almost at once.
    NativePaddleOCRRuntime runtime(std::make_unique<FakePaddleOCRBackend>(script), std::chrono::milliseconds(1));
    script->textRects = {QRect(20, 20, 120, 14)};
    script->lineTexts = {QStringLiteral("one"), QStringLiteral("two")};
    EXPECT_EQ(awaitTask(runtime.recognize(whiteImage(), test::fakeModel())), QStringLiteral("one"));
    // The release comes some time after the call has returned, so the test waits for both entries,
    // the detector's and the recogniser's.
    ASSERT_TRUE(test::waitUntil([&] { return script->releaseShapes.size() == 2; }));
    EXPECT_EQ(script->releaseShapes[0], (std::vector<std::int64_t>{1, 3, 32, 32}));
    EXPECT_EQ(script->releaseShapes[1], (std::vector<std::int64_t>{1, 3, 48, 320}));
    // Also shows that the sessions were kept: the fake counts its rows per session, so a newly
    // opened recogniser would have answered "one" again.
    EXPECT_EQ(awaitTask(runtime.recognize(whiteImage(), test::fakeModel())), QStringLiteral("two"));
}

TEST(NativePaddleOCRRuntimeIdle, NothingIsReleasedBeforeTheEngineHasBeenIdleItsTime)
{
    auto script = std::make_shared<FakeBackendScript>();
    NativePaddleOCRRuntime runtime(std::make_unique<FakePaddleOCRBackend>(script), std::chrono::hours(1));
    script->textRects = {QRect(20, 20, 120, 14)};
    script->lineTexts = {QStringLiteral("one")};
    EXPECT_EQ(awaitTask(runtime.recognize(whiteImage(), test::fakeModel())), QStringLiteral("one"));
    // Gives a release that was wrongly queued the chance to run before the check.
    QCoreApplication::processEvents();
    EXPECT_TRUE(script->releaseShapes.empty());
}

TEST_F(RuntimeFixture, SpaceOnlyLinesAreDroppedAndNothingLeftIsNoText)
{
    script->textRects = {QRect(20, 20, 120, 14), QRect(20, 80, 120, 14)};
    script->lineTexts = {QStringLiteral("   "), QStringLiteral("ok")};
    // The line of spaces leaves no empty line behind: the result is "ok" without a line break
    // before it.
    EXPECT_EQ(recognize(whiteImage()), QStringLiteral("ok"));

    // The first call used entries 0 and 1. This one reads entry 2, a single space, and entry 3,
    // which is past the end and gives an empty text; "ok" at entry 0 is not read again.
    script->lineTexts = {QStringLiteral("ok"), QStringLiteral("  "), QStringLiteral(" ")};
    // The recogniser's rows continue where the last call stopped: the next two rows are blank.
    expectFailure(Code::noTextFound, QStringLiteral("No text was found in the latest capture."));
}

TEST_F(RuntimeFixture, FailuresOfTheModelsCarryTheirDetails)
{
    // Each case prepares a fresh script and names the error that must come out of an otherwise
    // normal call.
    struct Case {
        const char* name;
        std::function<void(FakeBackendScript&)> arrange;
        Code code;
        QString description;
    };
    const QString failed = QStringLiteral("PP-OCRv4 (on-device) recognition failed. ");
    const std::vector<Case> cases{
        {"no text regions", [](FakeBackendScript&) {}, Code::noTextFound,
         QStringLiteral("No text was found in the latest capture.")},
        {"three-dimensional map",
         [](FakeBackendScript& s) {
             // The data stays as it was and just the shape loses a dimension. The message must
             // quote the shape as the model gave it.
             s.editDetection = [](PaddleOCRModelRunResult& r) { r.begin()->second.shape = {1, 640, 480}; };
         },
         Code::paddleOCRFailed, failed + QStringLiteral("Unexpected detection output shape: [1, 640, 480].")},
        {"NaN in the map",
         [](FakeBackendScript& s) {
             s.editDetection = [](PaddleOCRModelRunResult& r) {
                 r.begin()->second.data[5] = std::numeric_limits<float>::quiet_NaN();
             };
         },
         Code::paddleOCRFailed, failed + QStringLiteral("detection output out contains NaN.")},
        {"no detector output",
         [](FakeBackendScript& s) { s.editDetection = [](PaddleOCRModelRunResult& r) { r.clear(); }; },
         Code::paddleOCRFailed, failed + QStringLiteral("Detection model produced no output tensor.")},
        {"no recogniser output",
         [](FakeBackendScript& s) {
             // The recogniser cases need a text rectangle: without one the call would end with
             // noTextFound before the recogniser runs.
             s.textRects = {QRect(20, 20, 120, 14)};
             s.editRecognition = [](PaddleOCRModelRunResult& r) { r.clear(); };
         },
         Code::paddleOCRFailed, failed + QStringLiteral("Recognition model produced no output tensor.")},
        {"batch size mismatch",
         [](FakeBackendScript& s) {
             s.textRects = {QRect(20, 20, 120, 14)};
             s.editRecognition = [](PaddleOCRModelRunResult& r) {
                 PaddleOCRModelOutput& o = r.begin()->second;
                 // Shape and data are doubled together, so the tensor is consistent in itself and
                 // the only thing wrong is two answered rows for one line.
                 o.shape[0] = 2;
                 o.data.resize(o.data.size() * 2, 0.0f);
             };
         },
         Code::paddleOCRFailed, failed + QStringLiteral("Recognition batch size mismatch.")},
        {"infinity is accepted", [](FakeBackendScript& s) {
             s.editDetection = [](PaddleOCRModelRunResult& r) {
                 // Unlike NaN, infinity has a place in the order of numbers: minus infinity lies
                 // below any finite threshold, so this pixel counts as no text.
                 r.begin()->second.data[5] = -std::numeric_limits<float>::infinity();
             };
         },
         Code::noTextFound, QStringLiteral("No text was found in the latest capture.")},
        {"detector without input name", [](FakeBackendScript& s) { s.detectionInputs.clear(); }, Code::paddleOCRFailed,
         failed + QStringLiteral("detection model has no input name.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A runtime keeps its engine, so each case gets a new one along with its script and no
        // session carries over from the case before.
        auto caseScript = std::make_shared<FakeBackendScript>();
        c.arrange(*caseScript);
        NativePaddleOCRRuntime caseRuntime(std::make_unique<FakePaddleOCRBackend>(caseScript));
        try {
            awaitTask(caseRuntime.recognize(whiteImage(), test::fakeModel()));
            ADD_FAILURE() << "no error";
        } catch (const TextRecognitionError& error) {
            EXPECT_EQ(error.code(), c.code);
            EXPECT_EQ(error.description(), c.description);
        }
    }
}

TEST_F(RuntimeFixture, BoxesThinnerThanTwoPixelsInTheImageFindNoText)
{
    // A 1-pixel-high image: the detector sees it 32 high, its boxes shrink back to under 2 px.
    script->textRects = {QRect(20, 5, 120, 14)};
    // This text would come back if a box got as far as the recogniser.
    script->lineTexts = {QStringLiteral("never")};
    try {
        // All 32 detector rows stand for one image row, so even a box of full height shrinks to 1
        // pixel.
        recognize(whiteImage(320, 1));
        ADD_FAILURE() << "no error";
    } catch (const TextRecognitionError& error) {
        EXPECT_EQ(error.code(), Code::noTextFound);
    }
    // Shows that the call ended after detection and was not turned away earlier because of the
    // image's size.
    EXPECT_EQ(script->detectionRuns, 1);
    EXPECT_TRUE(script->recognitionShapes.empty());
}

TEST_F(RuntimeFixture, InputOneElementShortOfItsShapeIsRefusedBeforeTheRun)
{
    test::FakeModelSession session(script, true);
    // Calls the session manager without a runtime, with the input and output names it reads from
    // the session.
    const SessionIO io = NativePaddleOCRSessionManager::sessionIO(session, QStringLiteral("detection"));
    try {
        // The shape asks for 1 × 3 × 32 × 32 = 3072 values and the vector holds 3071.
        NativePaddleOCRSessionManager::run(session, io, QStringLiteral("detection"), std::vector<float>(1 * 3 * 32 * 32 - 1),
                                           {1, 3, 32, 32});
        ADD_FAILURE() << "no error";
    } catch (const TextRecognitionError& error) {
        EXPECT_EQ(error.description(), QStringLiteral("PP-OCRv4 (on-device) recognition failed. detection tensor size "
                                                      "mismatch: expected 3072, got 3071."));
    }
    // The fake counts its runs inside run(), so zero means the model was not called at all.
    EXPECT_EQ(script->detectionRuns, 0);
}

TEST_F(RuntimeFixture, MissingModelFileLeavesNoEngineAndTheNextCallBuildsIt)
{
    // fakeModel() makes a new object each time, so erasing a file here does not touch the models
    // used further down.
    auto incomplete = test::fakeModel();
    incomplete->files.erase(PaddleOCRModelFile::recognitionModel());
    expectFailure(Code::paddleOCRUnavailable,
                  QStringLiteral("PP-OCRv4 (on-device) is not available locally. Bundled ONNX model files are missing."),
                  incomplete);
    // A failed build must leave nothing half made, or the next call would take it for a working
    // engine.
    EXPECT_FALSE(runtime.hasEngine());
    expectFailure(Code::paddleOCRUnavailable,
                  QStringLiteral("PP-OCRv4 (on-device) is not available locally. Native ONNX OCR engine could not be "
                                 "initialized."),
                  nullptr);

    script->textRects = {QRect(20, 20, 120, 14)};
    script->lineTexts = {QStringLiteral("built")};
    // The same runtime has failed twice by now: a failure is not remembered, and a complete model
    // is enough to build the engine.
    EXPECT_EQ(recognize(whiteImage()), QStringLiteral("built"));
    EXPECT_TRUE(runtime.hasEngine());
}

TEST_F(RuntimeFixture, LaterCallsKeepTheFirstEngineWhateverFolderTheyName)
{
    script->textRects = {QRect(20, 20, 120, 14)};
    script->lineTexts = {QStringLiteral("first"), QStringLiteral("second")};
    EXPECT_EQ(recognize(whiteImage()), QStringLiteral("first"));
    // A null model is accepted once an engine exists, whereas a runtime without one answers it
    // with paddleOCRUnavailable.
    EXPECT_EQ(recognize(whiteImage(), nullptr), QStringLiteral("second"));
    // One openSessions() call records two entries, the detector's and the recogniser's bytes, so
    // two means the models were opened once.
    EXPECT_EQ(script->openedModels.size(), 2u);
}

TEST_F(RuntimeFixture, CancellationStopsBetweenModelRuns)
{
    for (int i = 0; i < 9; ++i) {
        script->textRects.push_back(QRect(20, 10 + i * 32, 120, 14));
    }
    // The first three questions are answered with no and the fourth with yes. Adding or removing a
    // point where the runtime asks shifts where this test stops it.
    int asked = 0;
    // Allowed through the detector and the first batch, stopped before the second.
    auto isCancelled = [&asked] { return ++asked > 3; };
    // Cancelling has an exception type of its own, and the texts of the first batch are not
    // returned.
    EXPECT_THROW(awaitTask(runtime.recognize(whiteImage(), test::fakeModel(), isCancelled)), CancellationError);
    // The batch of eight ran; the ninth line did not reach the recogniser.
    EXPECT_EQ(script->recognitionShapes.size(), 1u);
}

TEST(NativePaddleOCREngineCrop, CutsBoxesAtTheImageEdgesAndDropsThinOnes)
{
    const QImage image = whiteImage(100, 50);
    struct Case {
        std::vector<PaddleOCRPoint> points;
        std::optional<QRect> expected;
    };
    // Corners run clockwise from the top left, with x1 and y1 as the far edges.
    auto box = [](float x0, float y0, float x1, float y1) {
        return std::vector<PaddleOCRPoint>{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    };
    // The near edges are rounded down, the far edges up, and the result is cut to the 100 × 50
    // image. In the first case x runs from 10.5 to 40.1 and becomes 10 to 41, so 31 wide; y runs
    // from 5.2 to 20.9 and becomes 5 to 21, so 16 high. A side below 2 pixels after that gives no
    // crop.
    const std::vector<Case> cases{
        {box(10.5f, 5.2f, 40.1f, 20.9f), QRect(10, 5, 31, 16)},
        {box(80.0f, 40.0f, 130.0f, 70.0f), QRect(80, 40, 20, 10)},  // past the right and bottom edges
        {box(-5.0f, -5.0f, 8.0f, 9.0f), QRect(0, 0, 8, 9)},
        {box(10.0f, 10.0f, 11.0f, 30.0f), std::nullopt},  // 1 px wide
        {box(10.2f, 10.0f, 11.4f, 30.0f), QRect(10, 10, 2, 20)},  // floor and ceil make it 2
        {box(99.5f, 10.0f, 120.0f, 30.0f), std::nullopt},  // 1 px left inside the image
    };
    for (const Case& c : cases) {
        PaddleOCRDetectionBox b;
        b.points = c.points;
        const std::optional<QImage> crop = NativePaddleOCREngine::cropTextLine(b, image);
        // Ends the test on a mismatch, so the expected rectangle can be dereferenced below
        // whenever there is a crop.
        ASSERT_EQ(crop.has_value(), c.expected.has_value());
        if (crop) {
            EXPECT_EQ(crop->size(), c.expected->size());
            // A view into the source's pixels, not a copy.
            EXPECT_EQ(crop->constBits(), image.constBits() + c.expected->y() * image.bytesPerLine() + c.expected->x() * 4);
        }
    }
}

} // namespace
} // namespace tavrinox
