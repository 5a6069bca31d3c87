/*
 * Turns an image into text lines with two model runs: detection yields a map from which boxes are
 * made, and recognition reads the cut-out of each box. The line cut-outs share the rows of one
 * 32-bit image that lives for the whole call. Boxes stay in the order the post-processor gives
 * them, while a separate index list sorts the work by shape and leads each result back to its box.
 * Failures and an image without text leave as exceptions, so a returned list has at least one
 * line.
 */
#include "app/ocr/NativePaddleOCREngine.h"

#include "app/ocr/PaddleOCRModelFolder.h"
#include "app/ocr/TextRecognitionError.h"
#include "core/ocr/PaddleOCRImagePreprocessor.h"
#include "core/ocr/PaddleOCRShapeText.h"

#include <QColorSpace>

#include <algorithm>
#include <cmath>

namespace tavrinox {

namespace {

QString configText(const VerifiedPaddleOCRModel& model, const QString& name)
{
    return QString::fromUtf8(model.file(name));
}

} // namespace

// Members are initialised in the order of their declaration: the decoder needs the dictionary of
// the parsed recognition description, so that description must be declared before it. The sessions
// come last, so a description that cannot be parsed fails before any model is opened.
NativePaddleOCREngine::NativePaddleOCREngine(const VerifiedPaddleOCRModel& model, PaddleOCRModelBackend& backend)
    : detectionConfig_(PaddleOCRModelConfigParser::parseDetectionConfig(configText(model, PaddleOCRModelFile::detectionConfig())))
    , recognitionConfig_(
          PaddleOCRModelConfigParser::parseRecognitionConfig(configText(model, PaddleOCRModelFile::recognitionConfig())))
    , decoder_(recognitionConfig_.characterDictionary)
    , sessionManager_(model, backend)
{
}

std::optional<QImage> NativePaddleOCREngine::cropTextLine(const PaddleOCRDetectionBox& box, const QImage& image)
{
    // Edges are rounded outwards so that partly covered pixels stay in the cut-out, then limited
    // to the image: minX 10.6 and maxX 20.2 become 10 and 21, a width of 11.
    const double left = std::max(0.0, std::floor(double(box.minX())));
    const double top = std::max(0.0, std::floor(double(box.minY())));
    const double right = std::min(double(image.width()), std::ceil(double(box.maxX())));
    const double bottom = std::min(double(image.height()), std::ceil(double(box.maxY())));
    // A box wholly outside the image gives a negative difference here and is dropped too. The test
    // runs before the conversion to int, so width and height below are at least 2.
    if (!(right - left >= 2) || !(bottom - top >= 2)) {
        return std::nullopt;
    }
    const int x = int(left);
    const int y = int(top);
    const int width = int(right - left);
    const int height = int(bottom - top);
    // A view of the source's rows: the caller keeps `image` alive while the crop is used.
    const uchar* origin = image.constBits() + qsizetype(y) * image.bytesPerLine() + qsizetype(x) * (image.depth() / 8);
    // The crop takes the source's stride, not its own width, because its rows lie apart in the
    // source's memory.
    QImage crop(origin, width, height, image.bytesPerLine(), image.format());
    // An image made over raw bytes carries no colour space, so the source's is passed on for later
    // colour conversion.
    crop.setColorSpace(image.colorSpace());
    return crop;
}

std::vector<NativePaddleOCRLine> NativePaddleOCREngine::recognizeLines(const QImage& source, const CancellationCheck& isCancelled,
                                                                       const ProgressReport& progress)
{
    // Crops are views into the rows of a 32-bit image; other formats (a colour table, packed
    // bits) are converted once.
    const QImage image = source.depth() == 32 ? source : source.convertToFormat(QImage::Format_ARGB32_Premultiplied);

    // Building the tensor comes before the cancellation check, so a cancel during that work still
    // prevents the detection run.
    PaddleOCRTensor detectionInput = PaddleOCRImagePreprocessor::detectionTensor(image, detectionConfig_);
    throwIfCancelled(isCancelled);
    const PaddleOCRModelRunResult detection = NativePaddleOCRSessionManager::run(
        sessionManager_.detectionSession(), sessionManager_.detectionIO(), NativePaddleOCRSessionManager::detectionLabel(),
        std::move(detectionInput.data), detectionInput.shape);
    if (detection.empty()) {
        throw TextRecognitionError::paddleOCRFailed(QStringLiteral("Detection model produced no output tensor."));
    }
    // Only the first entry of the result is used; further outputs of the model are ignored.
    const PaddleOCRModelOutput& map = detection.begin()->second;
    // The next step reads the map's width from shape[3] and its height from shape[2], so a shape
    // with fewer dimensions would be read past its end.
    if (map.shape.size() != 4) {
        throw TextRecognitionError::paddleOCRFailed(QStringLiteral("Unexpected detection output shape: ")
                                                    + paddleOCRShapeText(map.shape) + u'.');
    }
    const PaddleOCRDBPostProcessor postProcessor(detectionConfig_.threshold, detectionConfig_.boxThreshold,
                                                 detectionConfig_.maxCandidates, detectionConfig_.unclipRatio, 3);
    const std::vector<PaddleOCRDetectionBox> boxes =
        postProcessor.process(map.data, map.shape[3], map.shape[2], image.width(), image.height());
    if (boxes.empty()) {
        throw TextRecognitionError::noTextFound();
    }

    // Keeps a box and its cut-out together, so that dropping a box that is too small cannot shift
    // the others. Positions in this list are the reading order used from here on.
    std::vector<std::pair<PaddleOCRDetectionBox, QImage>> pairs;
    for (const PaddleOCRDetectionBox& box : boxes) {
        if (std::optional<QImage> crop = cropTextLine(box, image)) {
            pairs.emplace_back(box, std::move(*crop));
        }
    }
    if (pairs.empty()) {
        throw TextRecognitionError::noTextFound();
    }

    // Narrowest first (stable, so equal widths keep reading order): a batch is padded to its
    // widest line, and one long line would otherwise widen seven short ones.
    std::vector<std::size_t> order(pairs.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    // Compares width / height by cross-multiplication, without division: for 300 x 30 and 200 x 40
    // it compares 300 * 40 = 12000 with 200 * 30 = 6000, so the second line, with ratio 5 against
    // 10, goes first. The products are 64-bit because two int sides could overflow.
    std::stable_sort(order.begin(), order.end(), [&pairs](std::size_t a, std::size_t b) {
        const QImage& left = pairs[a].second;
        const QImage& right = pairs[b].second;
        return qint64(left.width()) * right.height() < qint64(right.width()) * left.height();
    });

    // Reading a batch takes about as long as its lines are wide.
    double totalWidth = 0;
    // Width relative to height is what counts, as in the sort above. cropTextLine lets no height
    // under 2 through, so the division is defined and the total is above zero.
    for (const auto& pair : pairs) {
        totalWidth += double(pair.second.width()) / pair.second.height();
    }
    double widthRead = 0;
    reportProgress(progress, 0.5);

    std::vector<std::optional<PaddleOCRDecodedText>> decodedLines(pairs.size());
    // The last batch takes what is left: 19 lines run as 8, 8 and 3.
    for (std::size_t start = 0; start < order.size(); start += kRecognitionBatchSize) {
        throwIfCancelled(isCancelled);
        const std::size_t end = std::min(order.size(), start + kRecognitionBatchSize);
        std::vector<QImage> crops;
        for (std::size_t i = start; i < end; ++i) {
            // Copies only the QImage handle; the pixels are still those of `image`.
            crops.push_back(pairs[order[i]].second);
        }
        PaddleOCRTensor batch = PaddleOCRImagePreprocessor::recognitionBatch(crops, recognitionConfig_);
        const PaddleOCRModelRunResult recognition = NativePaddleOCRSessionManager::run(
            sessionManager_.recognitionSession(), sessionManager_.recognitionIO(),
            NativePaddleOCRSessionManager::recognitionLabel(), std::move(batch.data), batch.shape);
        if (recognition.empty()) {
            throw TextRecognitionError::paddleOCRFailed(QStringLiteral("Recognition model produced no output tensor."));
        }
        const PaddleOCRModelOutput& scores = recognition.begin()->second;
        std::vector<PaddleOCRDecodedText> decoded = decoder_.decodeBatch(scores.data, scores.shape);
        // Results are matched to lines by position alone, so a missing or extra entry would give
        // text to the wrong box or read past the end.
        if (decoded.size() != end - start) {
            throw TextRecognitionError::paddleOCRFailed(QStringLiteral("Recognition batch size mismatch."));
        }
        for (std::size_t i = start; i < end; ++i) {
            // order[i] leads from the sorted position back to the reading order: with order {2, 0,
            // 1} the first decoded text goes to slot 2.
            decodedLines[order[i]] = std::move(decoded[i - start]);
            widthRead += double(pairs[order[i]].second.width()) / pairs[order[i]].second.height();
        }
        // Recognition fills the second half of the scale: when the lines read so far make up 10 of
        // a total of 40, the report is 0.5 + 0.5 * 0.25 = 0.625.
        reportProgress(progress, 0.5 + 0.5 * widthRead / totalWidth);
    }

    std::vector<NativePaddleOCRLine> lines;
    lines.reserve(pairs.size());
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        // Each slot is filled by now, because `order` holds each index once and the batches cover
        // it to the end; that is why the optional is read without a test.
        lines.push_back({pairs[i].first, decodedLines[i]->text, decodedLines[i]->confidence});
    }
    return lines;
}

void NativePaddleOCREngine::releaseWorkingMemory()
{
    // The smallest detector input (one 32-pixel block) and one empty line of the recogniser.
    const SessionIO& detection = sessionManager_.detectionIO();
    // The input must fit the model even though its content does not matter, so the session's own
    // input and output names go with the shape.
    sessionManager_.detectionSession().releaseWorkingMemory(detection.inputName, {1, 3, 32, 32}, detection.outputNames);
    const std::vector<std::int64_t>& line = recognitionConfig_.imageShape;
    // The shape comes from the model's description. Without three positive dimensions no valid
    // input can be formed, and the recognition session is left as it is. A shape of {3, 48, 320}
    // would become {1, 3, 48, 320}.
    if (line.size() == 3 && line[0] > 0 && line[1] > 0 && line[2] > 0) {
        const SessionIO& recognition = sessionManager_.recognitionIO();
        sessionManager_.recognitionSession().releaseWorkingMemory(recognition.inputName, {1, line[0], line[1], line[2]},
                                                                  recognition.outputNames);
    }
}

} // namespace tavrinox
