#include "core/scrolling/ScrollingFrameAnalyzer.h"

#include "core/scrolling/GreyThumbnail.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace tavrinox {

QString ScrollingFrameAnalyzerError::describe(Code code)
{
    switch (code) {
    case Code::incompatibleFrameSizes:
        return "ScrollingFrameAnalyzerError.incompatibleFrameSizes";
    case Code::cannotCreateContext:
        return "ScrollingFrameAnalyzerError.cannotCreateContext";
    case Code::cannotCreateImage:
        return "ScrollingFrameAnalyzerError.cannotCreateImage";
    }
    return "ScrollingFrameAnalyzerError";
}

namespace {
// Trimmed mean of per-row differences for the current frame's content moved up by `shift` rows.
double shiftScore(const std::vector<std::uint8_t>& previous, const std::vector<std::uint8_t>& current,
                  const ScrollingSampleGeometry& g, int shift, std::vector<double>& rows)
{
    const int overlap = g.sampleHeight - shift;
    if (overlap < 1) {
        return 1;
    }
    const int rowStep = overlap < 181 ? 1 : 2;
    const int columns = std::max(1, (g.sampleWidth + g.columnStep - 1) / g.columnStep);
    const double denominator = double(columns) * 255.0;
    rows.clear();
    for (int y = 0; y < overlap; y += rowStep) {
        const std::uint8_t* a = previous.data() + std::size_t(y + shift) * g.sampleWidth;
        const std::uint8_t* b = current.data() + std::size_t(y) * g.sampleWidth;
        std::int64_t sum = 0;  // wide thumbnails would overflow an int
        for (int x = 0; x < g.sampleWidth; x += g.columnStep) {
            sum += std::abs(int(a[x]) - int(b[x]));
        }
        rows.push_back(double(sum) / denominator);
    }
    std::sort(rows.begin(), rows.end());
    const std::size_t n = std::max<std::size_t>(1, std::size_t(std::floor(0.84 * double(rows.size()))));
    double total = 0;
    for (std::size_t i = 0; i < n; ++i) {
        total += rows[i];
    }
    return total / double(n);
}

int roundHalfAway(double v) { return int(std::round(v)); }
} // namespace

ScrollingFrameAnalyzer::ScrollingFrameAnalyzer(int maximumSampleWidth, int maximumSampleHeight,
                                               double unchangedThreshold, double reliableMatchThreshold,
                                               double minimumOverlapRatio)
    : maximumSampleWidth_(maximumSampleWidth),
      maximumSampleHeight_(maximumSampleHeight),
      unchangedThreshold_(unchangedThreshold),
      reliableMatchThreshold_(reliableMatchThreshold),
      minimumOverlapRatio_(minimumOverlapRatio)
{
}

ScrollingSampleGeometry ScrollingFrameAnalyzer::sampleGeometry(int frameWidth, int frameHeight) const
{
    ScrollingSampleGeometry g;
    if (frameWidth < 1 || frameHeight < 1) {
        return g;  // no frame to sample; analyze() refuses such sizes before asking
    }
    const int narrowest = std::min(frameWidth, maximumSampleWidth_);
    g.sampleWidth = std::max(1, narrowest);
    const double proportional = double(g.sampleWidth) * double(frameHeight) / double(frameWidth);
    // Clamped in double first so that extreme aspect ratios cannot overflow the conversion.
    const double capped = std::min({std::max(std::round(proportional), 2.0), double(maximumSampleHeight_),
                                    double(frameHeight)});
    g.sampleHeight = roundHalfAway(capped);
    g.columnStep = narrowest >= 49 ? 2 : 1;
    const double largest = std::trunc((1.0 - minimumOverlapRatio_) * double(g.sampleHeight));
    // Shifts beyond the thumbnail all score 1, so one of them stands for the rest.
    g.maximumShift = largest >= 1 ? int(std::min(largest, double(g.sampleHeight) + 1)) : 1;
    return g;
}

bool ScrollingFrameAnalyzer::acceptsShift(double bestScore, double secondBestScore) const
{
    if (secondBestScore - bestScore >= 0.001) {
        return bestScore <= reliableMatchThreshold_;
    }
    return bestScore <= unchangedThreshold_ && bestScore <= reliableMatchThreshold_;
}

ScrollingFrameAnalysis ScrollingFrameAnalyzer::analyze(const QImage& previous, const QImage& current,
                                                       const CancellationCheck& isCancelled) const
{
    throwIfCancelled(isCancelled);
    const int width = previous.width();
    const int height = previous.height();
    if (previous.isNull() || current.isNull() || current.width() != width || current.height() != height
        || width < 1 || height < 2) {
        throw ScrollingFrameAnalyzerError(ScrollingFrameAnalyzerError::Code::incompatibleFrameSizes);
    }
    const ScrollingSampleGeometry g = sampleGeometry(width, height);
    const std::vector<std::uint8_t> a = greyThumbnail(previous, g.sampleWidth, g.sampleHeight);
    const std::vector<std::uint8_t> b = greyThumbnail(current, g.sampleWidth, g.sampleHeight);
    if (a.empty() || b.empty()) {
        throw ScrollingFrameAnalyzerError(ScrollingFrameAnalyzerError::Code::cannotCreateContext);
    }

    std::vector<double> rows;
    rows.reserve(std::size_t(g.sampleHeight));
    if (shiftScore(a, b, g, 0, rows) <= unchangedThreshold_) {
        return ScrollingFrameAnalysis::unchanged();
    }

    double best = std::numeric_limits<double>::max();
    double secondBest = std::numeric_limits<double>::max();
    int bestShift = 0;
    for (int shift = 1; shift <= g.maximumShift; ++shift) {
        throwIfCancelled(isCancelled);
        const double score = shiftScore(a, b, g, shift, rows);
        if (score < best) {
            secondBest = best;
            best = score;
            bestShift = shift;
        } else if (score < secondBest) {
            secondBest = score;
        }
    }
    if (bestShift == 0 || !acceptsShift(best, secondBest)) {
        return ScrollingFrameAnalysis::noReliableMatch();
    }
    const double offset = std::round(double(height) * double(bestShift) / double(g.sampleHeight));
    return ScrollingFrameAnalysis::shifted(int(std::clamp(offset, 1.0, double(height))), best);
}

} // namespace tavrinox
