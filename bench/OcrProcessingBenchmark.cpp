// Pre-processing of a full-HD screenshot for the text detector and post-processing of a
// 960-wide detection map. Target: each well under 20 ms, so that the models dominate.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <random>

#include "core/ocr/PaddleOCRDBPostProcessor.h"
#include "core/ocr/PaddleOCRImagePreprocessor.h"

using namespace tavrinox;

namespace {

// A light window with rows of dark word-like marks and a coloured photo-like panel.
QImage screenshot()
{
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(246, 246, 246));
    QPainter painter(&image);
    // A fixed seed gives the same picture on each run with the same standard library, so timings
    // stay comparable.
    std::mt19937 random(3);
    std::uniform_int_distribution<int> word(20, 120);
    std::uniform_int_distribution<int> channel(0, 255);
    // 36 rows, the first at y 40 and the last at 1020.
    for (int y = 40; y < 1040; y += 28) {
        for (int x = 30; x < 1300;) {
            const int width = word(random);
            painter.fillRect(x, y, width, 14, QColor(30, 30, 30));
            x += width + 12;
        }
    }
    // Painted after the words: one that starts at x 1299 and is 120 wide would end at 1419, and
    // the panel covers what reaches past 1350.
    for (int y = 100; y < 900; y += 8) {
        for (int x = 1350; x < 1880; x += 8) {
            painter.fillRect(x, y, 8, 8, QColor(channel(random), channel(random), channel(random)));
        }
    }
    return image;
}

// Text rows of 960 x 544 map pixels: values near 0.9 inside words, near 0.05 outside.
std::vector<float> detectionMap(std::int64_t width, std::int64_t height)
{
    std::vector<float> map(std::size_t(width * height));
    std::mt19937 random(5);
    std::uniform_real_distribution<float> noise(0.0f, 0.1f);
    std::uniform_int_distribution<int> word(10, 60);
    // Background noise goes in first; the words then overwrite their own pixels.
    for (float& value : map) {
        value = noise(random);
    }
    for (std::int64_t y = 20; y + 8 < height - 10; y += 14) {
        // A word starts at column 879 at the latest for a width of 960 and is at most 60 long, so
        // it ends by column 938 and never wraps into the next map row.
        for (std::int64_t x = 15; x < width - 80;) {
            const int length = word(random);
            for (std::int64_t row = y; row < y + 8; ++row) {
                for (std::int64_t column = x; column < x + length; ++column) {
                    // Word pixels lie between 0.8 and 0.9 and the background between 0 and 0.1, so
                    // the two ranges never meet.
                    map[std::size_t(row * width + column)] = 0.8f + noise(random);
                }
            }
            x += length + 6;
        }
    }
    return map;
}

void detectionPreprocessing(benchmark::State& state)
{
    const QImage image = screenshot();
    PaddleOCRDetectionConfig config;
    // The argument of the registration below: 736 or 960.
    config.limitSideLength = state.range(0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(PaddleOCRImagePreprocessor::detectionTensor(image, config));
    }
}

void detectionPostProcessing(benchmark::State& state)
{
    const std::int64_t width = 960;
    const std::int64_t height = 544;
    const std::vector<float> map = detectionMap(width, height);
    const PaddleOCRDBPostProcessor processor{PaddleOCRDetectionConfig{}};
    std::size_t boxes = 0;
    for (auto _ : state) {
        const std::vector<PaddleOCRDetectionBox> result = processor.process(map, width, height, 1920, 1080);
        // Reported beside the time, since the time alone would not show that the processor had
        // found nothing.
        boxes = result.size();
        benchmark::DoNotOptimize(result.data());
    }
    state.counters["boxes"] = double(boxes);
}

} // namespace

BENCHMARK(detectionPreprocessing)->Arg(736)->Arg(960)->Unit(benchmark::kMillisecond);
BENCHMARK(detectionPostProcessing)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
