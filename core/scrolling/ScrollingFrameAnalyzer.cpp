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


// Mean difference between full-height column profiles (one byte per sampled column and frame
// row) for the current frame moved up by `offset` frame rows. Untrimmed: the rows that tell
// neighbouring offsets apart are few (the edges of lines and blocks), and trimming drops them.
double profileScore(const std::vector<std::uint8_t>& previous, const std::vector<std::uint8_t>& current, int width,
                    int height, int columnStep, int offset)
{
    const int overlap = height - offset;
    const int columns = std::max(1, (width + columnStep - 1) / columnStep);
    std::int64_t sum = 0;
    for (int y = 0; y < overlap; ++y) {
        const std::uint8_t* a = previous.data() + std::size_t(y + offset) * width;
        const std::uint8_t* b = current.data() + std::size_t(y) * width;
        for (int x = 0; x < width; x += columnStep) {
            sum += std::abs(int(a[x]) - int(b[x]));
        }
    }
    return double(sum) / (double(columns) * 255.0 * double(std::max(1, overlap)));
}

// The sample search measures the movement only to within a sample row (H / sh frame rows), and
// its trimmed score cannot tell apart shifts that differ only on the edges of lines or blocks
// (about a sixth of the rows): on real scrolls either repeats or drops rows at every seam. The
// offset is settled on full-height column profiles, untrimmed, within two sample rows and four
// frame rows either side of the estimate.
int refinedOffset(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int height,
                  const ScrollingSampleGeometry& g, double coarse, const CancellationCheck& isCancelled)
{
    const double rowsPerSample = double(height) / double(g.sampleHeight);
    const int fallback = int(std::clamp(std::round(coarse), 1.0, double(height)));
    const double reach = std::ceil(2 * rowsPerSample) + 4;
    throwIfCancelled(isCancelled);
    const int low = std::max(1, int(std::floor(coarse - reach)));
    const int high = std::min(height - 1, int(std::ceil(coarse + reach)));
    int best = fallback;
    double bestScore = std::numeric_limits<double>::max();
    for (int offset = low; offset <= high; ++offset) {
        const double score = profileScore(a, b, g.sampleWidth, height, g.columnStep, offset);
        const bool closer = std::abs(offset - coarse) < std::abs(best - coarse);
        if (score < bestScore || (score == bestScore && closer)) {
            bestScore = score;
            best = offset;
        }
    }
    return best;
}
// The samples as area averages of the profile's rows: each frame is read only once.
std::vector<std::uint8_t> samplesOfProfile(const std::vector<std::uint8_t>& profile, int width, int height,
                                           int sampleHeight)
{
    if (sampleHeight == height) {
        return profile;
    }
    std::vector<std::uint8_t> samples(std::size_t(width) * sampleHeight, 0);
    std::vector<std::uint32_t> sums(std::size_t(width) * sampleHeight, 0);
    std::vector<std::uint32_t> rows(std::size_t(sampleHeight), 0);
    for (int y = 0; y < height; ++y) {
        const int cell = int(qint64(y) * sampleHeight / height);
        ++rows[std::size_t(cell)];
        const std::uint8_t* in = profile.data() + std::size_t(y) * width;
        std::uint32_t* out = sums.data() + std::size_t(cell) * width;
        for (int x = 0; x < width; ++x) {
            out[x] += in[x];
        }
    }
    for (int cell = 0; cell < sampleHeight; ++cell) {
        const std::uint32_t count = std::max<std::uint32_t>(1, rows[std::size_t(cell)]);
        for (int x = 0; x < width; ++x) {
            const std::size_t i = std::size_t(cell) * width + x;
            samples[i] = std::uint8_t((sums[i] + count / 2) / count);
        }
    }
    return samples;
}
// One fingerprint per full frame row (every pixel of it). Both frames come from one grabber in one
// pixel format; other than 32-bit formats are converted first.
std::vector<std::uint64_t> rowFingerprints(const QImage& image)
{
    const QImage rows = image.depth() == 32 ? image : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The padding byte of the formats without alpha holds anything.
    std::uint32_t mask = 0xFFFFFFFFu;
    if (rows.format() == QImage::Format_RGB32) {
        mask = 0x00FFFFFFu;
    } else if (rows.format() == QImage::Format_RGBX8888) {
        mask = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? 0x00FFFFFFu : 0xFFFFFF00u;
    }
    const int width = rows.width();
    std::vector<std::uint64_t> result(std::size_t(rows.height()));
    for (int y = 0; y < rows.height(); ++y) {
        const auto* pixel = reinterpret_cast<const std::uint32_t*>(rows.constScanLine(y));
        std::uint64_t h = 0x84222325cbf29ce4ull ^ std::uint64_t(width);
        int x = 0;
        for (; x + 1 < width; x += 2) {
            const std::uint64_t two = (std::uint64_t(pixel[x] & mask) << 32) | (pixel[x + 1] & mask);
            h = (h ^ two) * 0x9E3779B97F4A7C15ull;
            h ^= h >> 31;
        }
        if (x < width) {
            h = ((h ^ (pixel[x] & mask)) * 0x9E3779B97F4A7C15ull);
            h ^= h >> 31;
        }
        result[std::size_t(y)] = h;
    }
    return result;
}

// Share of the overlapping rows that differ when the current frame's content is the previous
// frame's moved up by `offset` rows.
double rowMismatch(const std::vector<std::uint64_t>& previous, const std::vector<std::uint64_t>& current, int offset)
{
    const int overlap = int(previous.size()) - offset;
    if (overlap < 1) {
        return 1;
    }
    int differing = 0;
    for (int y = 0; y < overlap; ++y) {
        differing += previous[std::size_t(y + offset)] != current[std::size_t(y)];
    }
    return double(differing) / double(overlap);
}

// Shifts (sample rows, 0 included) where the score is lowest around it and low enough to be a
// match; a run of equal scores counts once, at its start.
std::vector<int> plausibleShifts(const std::vector<double>& scores, double threshold)
{
    std::vector<int> result;
    const int last = int(scores.size()) - 1;
    for (int u = 0; u <= last; ++u) {
        const bool belowBefore = u == 0 || scores[std::size_t(u)] < scores[std::size_t(u - 1)];
        int end = u;
        while (end < last && scores[std::size_t(end + 1)] == scores[std::size_t(u)]) {
            ++end;
        }
        const bool notAboveAfter = end == last || scores[std::size_t(u)] <= scores[std::size_t(end + 1)];
        if (belowBefore && notAboveAfter && scores[std::size_t(u)] <= threshold) {
            result.push_back(u);
        }
    }
    return result;
}

struct RowDecision {
    enum class Kind { offset, ambiguous, noMatch } kind = Kind::noMatch;
    int offset = 0;
    int candidate = 0;  // the sample shift it came from
};

// The candidates measured on the full rows: each settled to the frame offset its rows match best
// within its sample row's reach. The best must match most rows at all; every offset that leaves
// not clearly more rows differing contends with it. No movement among the contenders means no
// movement (frames that differ only where something blinks; content that repeats exactly cannot
// be seen to move at all); several other contenders mean the movement cannot be told.
RowDecision decideOnFullRows(const QImage& previous, const QImage& current, const std::vector<int>& candidates,
                             const ScrollingSampleGeometry& g, const CancellationCheck& isCancelled)
{
    const std::vector<std::uint64_t> a = rowFingerprints(previous);
    const std::vector<std::uint64_t> b = rowFingerprints(current);
    const int height = int(a.size());
    const double rowsPerSample = double(height) / double(g.sampleHeight);
    const int reach = int(std::ceil(2 * rowsPerSample)) + 4;
    struct Measured {
        int offset;
        double mismatch;
        int candidate;
    };
    // No movement is always weighed: the thumbnails may blur away what told it apart.
    std::vector<Measured> measured{Measured{0, rowMismatch(a, b, 0), 0}};
    for (const int u : candidates) {
        throwIfCancelled(isCancelled);
        const double coarse = double(height) * double(u) / double(g.sampleHeight);
        const int low = std::max(0, int(std::floor(coarse - reach)));
        const int high = std::min(height - 1, int(std::ceil(coarse + reach)));
        Measured best{-1, 2, u};
        for (int offset = low; offset <= high; ++offset) {
            const double mismatch = rowMismatch(a, b, offset);
            const bool closer = std::abs(offset - coarse) < std::abs(best.offset - coarse);
            if (mismatch < best.mismatch || (mismatch == best.mismatch && closer)) {
                best = Measured{offset, mismatch, u};
            }
        }
        const auto same = std::find_if(measured.begin(), measured.end(),
                                       [&](const Measured& m) { return m.offset == best.offset; });
        if (same == measured.end()) {
            measured.push_back(best);
        }
    }
    std::sort(measured.begin(), measured.end(), [](const Measured& x, const Measured& y) {
        return x.mismatch < y.mismatch || (x.mismatch == y.mismatch && x.offset < y.offset);
    });
    if (measured.empty() || measured.front().mismatch > 0.5) {
        return RowDecision{RowDecision::Kind::noMatch, 0, 0};
    }
    const Measured& first = measured.front();
    const double contending = 2 * first.mismatch + 0.02;
    const bool stillContends = std::any_of(measured.cbegin(), measured.cend(), [&](const Measured& m) {
        return m.offset == 0 && m.mismatch < contending;
    });
    if (stillContends) {
        return RowDecision{RowDecision::Kind::offset, 0, 0};
    }
    if (measured.size() > 1 && measured[1].mismatch < contending) {
        return RowDecision{RowDecision::Kind::ambiguous, 0, 0};
    }
    return RowDecision{RowDecision::Kind::offset, first.offset, first.candidate};
}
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
    // As many rows as allowed, not a height proportional to the sample width: a sample row stands
    // for H / sh frame rows, and on real scrolls of text (lines of 20 rows, alternating bands) a
    // proportional height (a sample row per W / 96 frame rows, 6 to 20 of them) leaves shifts
    // between two sample rows that match worse than a wrong shift by whole lines.
    g.sampleHeight = std::max(1, std::min({frameHeight, maximumSampleHeight_}));
    if (frameHeight >= 2) {
        g.sampleHeight = std::max(2, g.sampleHeight);
    }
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
    const std::vector<std::uint8_t> profileA = greyThumbnail(previous, g.sampleWidth, height);
    const std::vector<std::uint8_t> profileB = greyThumbnail(current, g.sampleWidth, height);
    if (profileA.empty() || profileB.empty()) {
        throw ScrollingFrameAnalyzerError(ScrollingFrameAnalyzerError::Code::cannotCreateContext);
    }
    const std::vector<std::uint8_t> a = samplesOfProfile(profileA, g.sampleWidth, height, g.sampleHeight);
    const std::vector<std::uint8_t> b = samplesOfProfile(profileB, g.sampleWidth, height, g.sampleHeight);
    if (a.empty() || b.empty()) {
        throw ScrollingFrameAnalyzerError(ScrollingFrameAnalyzerError::Code::cannotCreateContext);
    }

    std::vector<double> rows;
    rows.reserve(std::size_t(g.sampleHeight));
    std::vector<double> scores{shiftScore(a, b, g, 0, rows)};
    double best = std::numeric_limits<double>::max();
    double secondBest = std::numeric_limits<double>::max();
    int bestShift = 0;
    for (int shift = 1; shift <= g.maximumShift; ++shift) {
        throwIfCancelled(isCancelled);
        const double score = shiftScore(a, b, g, shift, rows);
        scores.push_back(score);
        if (score < best) {
            secondBest = best;
            best = score;
            bestShift = shift;
        } else if (score < secondBest) {
            secondBest = score;
        }
    }

    // On content that repeats (lines that differ only in a few characters, a list of alike rows)
    // several shifts match the thumbnails, and the best of them need not be the true one: the
    // full rows then decide. Rows that match nowhere (noise on every pixel) tell nothing, and the
    // thumbnails decide as for any other content.
    const std::vector<int> plausible =
        plausibleShifts(scores, std::max(unchangedThreshold_, reliableMatchThreshold_));
    if (plausible.size() > 1) {
        const RowDecision decision = decideOnFullRows(previous, current, plausible, g, isCancelled);
        if (decision.kind == RowDecision::Kind::ambiguous) {
            return ScrollingFrameAnalysis::ambiguous();
        }
        if (decision.kind == RowDecision::Kind::offset) {
            if (decision.offset == 0) {
                return ScrollingFrameAnalysis::unchanged();
            }
            return ScrollingFrameAnalysis::shifted(decision.offset, scores[std::size_t(decision.candidate)]);
        }
    }

    if (scores[0] <= unchangedThreshold_) {
        return ScrollingFrameAnalysis::unchanged();
    }
    if (bestShift == 0 || !acceptsShift(best, secondBest)) {
        return ScrollingFrameAnalysis::noReliableMatch();
    }
    const double coarse = double(height) * double(bestShift) / double(g.sampleHeight);
    return ScrollingFrameAnalysis::shifted(refinedOffset(profileA, profileB, height, g, coarse, isCancelled), best);
}

} // namespace tavrinox
