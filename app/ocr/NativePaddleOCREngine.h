#pragma once

// The on-device pipeline over one verified model folder: detector, boxes in reading order,
// line cut-outs, the recogniser in batches of eight, CTC decoding. Lines go to the recogniser
// narrowest first, so each batch is padded to a width close to its own lines'; the lines come
// back in reading order.

#include "app/ocr/NativePaddleOCRSessionManager.h"
#include "core/concurrency/Cancellation.h"
#include "core/concurrency/Progress.h"
#include "core/ocr/PaddleOCRCTCDecoder.h"
#include "core/ocr/PaddleOCRDBPostProcessor.h"
#include "core/ocr/PaddleOCRModelConfig.h"

#include <QImage>

#include <optional>
#include <vector>

namespace tavrinox {

struct NativePaddleOCRLine {
    PaddleOCRDetectionBox box;
    QString text;
    // Mean per-character probability from the decoder.
    float confidence = 0;
};

class NativePaddleOCREngine {
public:
    static constexpr std::size_t kRecognitionBatchSize = 8;

    // Parses both descriptions, makes the decoder, opens the sessions; parser, decoder, backend
    // and missing-file errors pass on.
    NativePaddleOCREngine(const VerifiedPaddleOCRModel& model, PaddleOCRModelBackend& backend);

    // The lines of the image in reading order. `isCancelled` is asked before each model run;
    // `progress` hears one half once the lines are found, the rest as they are read.
    std::vector<NativePaddleOCRLine> recognizeLines(const QImage& image, const CancellationCheck& isCancelled = {},
                                                    const ProgressReport& progress = {});

    // The box's pixels as a view into `image` (no copy; valid while `image` lives), or none when
    // the box is under 2 pixels wide or high once cut at the image's edges. `image` has whole
    // bytes per pixel and no colour table.
    static std::optional<QImage> cropTextLine(const PaddleOCRDetectionBox& box, const QImage& image);

    const PaddleOCRDetectionConfig& detectionConfig() const { return detectionConfig_; }

    // Gives the memory both sessions keep between runs back to the system; the next recognition
    // takes it again.
    void releaseWorkingMemory();

private:
    PaddleOCRDetectionConfig detectionConfig_;
    PaddleOCRRecognitionConfig recognitionConfig_;
    PaddleOCRCTCDecoder decoder_;
    NativePaddleOCRSessionManager sessionManager_;
};

} // namespace tavrinox
