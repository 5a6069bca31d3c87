// Scrolling capture costs: one frame analysis per frame-loop tick must stay well under the loop
// period (target: below 10 ms per 1920x1080 pair), and the final stitch of a long capture.

#include "core/image/Bitmap.h"
#include "core/scrolling/ScrollingFrameAnalyzer.h"
#include "core/scrolling/ScrollingStitcher.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>

using namespace tavrinox;

namespace {
QImage content(int width, int height)
{
    QImage image = makeBitmap(width, height);
    for (int y = 0; y < height; ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            std::uint32_t h = std::uint32_t(x / 16) * 73856093u ^ std::uint32_t(y / 10) * 19349663u;
            h ^= h >> 13;
            h *= 0x5bd1e995u;
            line[4 * x + 0] = uchar(h);
            line[4 * x + 1] = uchar(h >> 8);
            line[4 * x + 2] = uchar(h >> 16);
            line[4 * x + 3] = 255;
        }
    }
    return image;
}

void BM_AnalyzeFramePair1080p(benchmark::State& state)
{
    const QImage page = content(1920, 1080 + 300);
    const QImage previous = page.copy(0, 0, 1920, 1080);
    const QImage current = page.copy(0, 200, 1920, 1080);
    const ScrollingFrameAnalyzer analyzer(96, 360, 0.012, 0.045, 0.3);
    for (auto _ : state) {
        benchmark::DoNotOptimize(analyzer.analyze(previous, current));
    }
}
BENCHMARK(BM_AnalyzeFramePair1080p)->Unit(benchmark::kMillisecond);

// Text lines of 16 rows that differ only in a number drawn at the same place: every whole-line
// shift matches the thumbnails, and the full rows decide.
QImage logLines(int width, int lines)
{
    QImage image = makeBitmap(width, lines * 16);
    image.fill(Qt::white);
    for (int line = 0; line < lines; ++line) {
        for (int y = line * 16 + 3; y < line * 16 + 13; ++y) {
            uchar* row = image.scanLine(y);
            for (int x = 8; x < width - 8; ++x) {
                const int glyph = x / 8;
                // The same "words" on every line; the last eight glyphs spell the line's number.
                const bool number = glyph >= 12 && glyph < 20;
                const std::uint32_t code = number ? std::uint32_t(line >> (2 * (glyph - 12))) & 3u : std::uint32_t(glyph * 7);
                const bool ink = ((code + std::uint32_t(x % 8) + std::uint32_t(y % 16)) % 3) == 0 && x % 8 < 6;
                if (ink) {
                    std::memset(row + 4 * x, 0, 3);
                }
            }
        }
    }
    return image;
}

void BM_AnalyzeLogLinesFramePair1080p(benchmark::State& state)
{
    const QImage page = logLines(1920, 90);
    const QImage previous = page.copy(0, 0, 1920, 1080);
    const QImage current = page.copy(0, 160, 1920, 1080);
    const ScrollingFrameAnalyzer analyzer(96, 360, 0.012, 0.045, 0.3);
    for (auto _ : state) {
        benchmark::DoNotOptimize(analyzer.analyze(previous, current));
    }
}
BENCHMARK(BM_AnalyzeLogLinesFramePair1080p)->Unit(benchmark::kMillisecond);

void BM_Stitch30Frames1080p(benchmark::State& state)
{
    const QImage frame = content(1920, 1080);
    QList<ScrollingStitchFrame> frames{{frame, 0}};
    for (int i = 1; i < 30; ++i) {
        frames.append({frame, 200});
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(ScrollingStitcher().stitch(frames, 32768));
    }
}
BENCHMARK(BM_Stitch30Frames1080p)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
