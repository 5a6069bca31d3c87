#pragma once

// A scripted model backend: the detector answers with a probability map that is 1 inside the
// given rectangles (in detector-input pixels) and 0 elsewhere; the recogniser answers each row
// with the next text of `lineTexts`, encoded over the test dictionary.

#include "app/ocr/PaddleOCRModelBackend.h"
#include "app/ocr/PaddleOCRModelFolder.h"

#include <QRect>

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace tavrinox::test {

// Dictionary of the test recogniser: class 0 is the blank, then these characters, then a space.
inline QString fakeDictionary() { return QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789"); }

inline QByteArray fakeRecognitionConfig()
{
    QByteArray text = "model_name: fake_rec\nimage_shape:\n  - 3\n  - 48\n  - 320\ncharacter_dict:\n";
    for (const QChar c : fakeDictionary()) {
        text += "  - " + QString(c).toUtf8() + '\n';
    }
    return text;
}

inline QByteArray fakeDetectionConfig()
{
    return "thresh: 0.3\nbox_thresh: 0.6\nmax_candidates: 1000\nunclip_ratio: 1.5\nlimit_side_len: 1920\nlimit_type: max\n";
}

inline std::shared_ptr<VerifiedPaddleOCRModel> fakeModel(const QString& root = QStringLiteral("/fake"))
{
    auto model = std::make_shared<VerifiedPaddleOCRModel>();
    model->root = root;
    model->files = {{PaddleOCRModelFile::detectionModel(), "det"},
                    {PaddleOCRModelFile::detectionConfig(), fakeDetectionConfig()},
                    {PaddleOCRModelFile::recognitionModel(), "rec"},
                    {PaddleOCRModelFile::recognitionConfig(), fakeRecognitionConfig()},
                    {PaddleOCRModelFile::notice(), "notice"}};
    return model;
}

struct FakeBackendScript {
    std::vector<QRect> textRects;
    std::vector<QString> lineTexts;
    QStringList detectionInputs{QStringLiteral("x")};
    // Changes a detector answer before it is returned (wrong shape, NaN, no output, ...).
    std::function<void(PaddleOCRModelRunResult&)> editDetection;
    std::function<void(PaddleOCRModelRunResult&)> editRecognition;
    // The recogniser answers each row with "w" and the width of its line (its columns that are
    // not padding) instead of `lineTexts`: tells which line went into which row.
    bool answerWithLineWidths = false;
    // Filled by the fake.
    // Probe shapes of releaseWorkingMemory, detector first.
    std::vector<std::vector<std::int64_t>> releaseShapes;
    std::vector<std::vector<std::int64_t>> recognitionShapes;
    std::vector<QByteArray> openedModels;
    int detectionRuns = 0;
};

class FakeModelSession : public PaddleOCRModelSession {
public:
    FakeModelSession(std::shared_ptr<FakeBackendScript> script, bool detection)
        : script_(std::move(script)), detection_(detection)
    {
    }
    QStringList inputNames() const override { return detection_ ? script_->detectionInputs : QStringList{"x"}; }
    QStringList outputNames() const override { return {QStringLiteral("out")}; }

    PaddleOCRModelRunResult run(const QString&, std::vector<float> data, const std::vector<std::int64_t>& shape,
                                const QStringList&) override
    {
        PaddleOCRModelRunResult result;
        if (detection_) {
            ++script_->detectionRuns;
            const std::int64_t h = shape[2];
            const std::int64_t w = shape[3];
            PaddleOCRModelOutput map{std::vector<float>(std::size_t(h * w), 0.0f), {1, 1, h, w}};
            for (const QRect& r : script_->textRects) {
                for (int y = r.top(); y <= r.bottom() && y < h; ++y) {
                    for (int x = r.left(); x <= r.right() && x < w; ++x) {
                        map.data[std::size_t(y * w + x)] = 1.0f;
                    }
                }
            }
            result.emplace(QStringLiteral("out"), std::move(map));
            if (script_->editDetection) {
                script_->editDetection(result);
            }
            return result;
        }
        script_->recognitionShapes.push_back(shape);
        const std::int64_t rows = shape[0];
        const std::int64_t steps = 40;
        const std::int64_t classes = fakeDictionary().size() + 2;
        PaddleOCRModelOutput scores{std::vector<float>(std::size_t(rows * steps * classes), 0.0f), {rows, steps, classes}};
        for (std::int64_t row = 0; row < rows; ++row) {
            QString text = next_ < script_->lineTexts.size() ? script_->lineTexts[next_] : QString();
            ++next_;
            if (script_->answerWithLineWidths) {
                // The first pixel row of the first plane: white is 1, padding 0.
                const std::int64_t width = shape[3];
                const float* pixels = data.data() + row * shape[1] * shape[2] * width;
                text = QStringLiteral("w%1").arg(std::count_if(pixels, pixels + width, [](float v) { return v != 0.0f; }));
            }
            for (std::int64_t step = 0; step < steps; ++step) {
                // Character k at step 2k, blanks in between and after.
                std::int64_t cls = 0;
                if (step % 2 == 0 && step / 2 < text.size()) {
                    const QChar c = text[step / 2];
                    cls = c == u' ' ? classes - 1 : fakeDictionary().indexOf(c) + 1;
                }
                scores.data[std::size_t((row * steps + step) * classes + cls)] = 0.9f;
            }
        }
        result.emplace(QStringLiteral("out"), std::move(scores));
        if (script_->editRecognition) {
            script_->editRecognition(result);
        }
        return result;
    }

    void releaseWorkingMemory(const QString&, const std::vector<std::int64_t>& probeShape, const QStringList&) override
    {
        script_->releaseShapes.push_back(probeShape);
    }

private:
    std::shared_ptr<FakeBackendScript> script_;
    bool detection_;
    std::size_t next_ = 0;
};

class FakePaddleOCRBackend : public PaddleOCRModelBackend {
public:
    explicit FakePaddleOCRBackend(std::shared_ptr<FakeBackendScript> script) : script_(std::move(script)) {}

    PaddleOCRModelSessions openSessions(const QByteArray& detectionModel, const QByteArray& recognitionModel) override
    {
        script_->openedModels.push_back(detectionModel);
        script_->openedModels.push_back(recognitionModel);
        PaddleOCRModelSessions sessions;
        sessions.detection = std::make_unique<FakeModelSession>(script_, true);
        sessions.recognition = std::make_unique<FakeModelSession>(script_, false);
        return sessions;
    }

private:
    std::shared_ptr<FakeBackendScript> script_;
};

} // namespace tavrinox::test
