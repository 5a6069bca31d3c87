// What one tick of the scrolling capture costs on a real X display at 1920x1080: the grab of the
// region plus the comparison with the previous frame, and the final stitch of 30 frames (the
// first frame and 29 new strips). Run inside the X11 session; prints the machine load first.

#include "app/capture/ScreenCaptureKitService.h"
#include "app/capture/scrolling/ScrollingCaptureService.h"
#include "core/image/Bitmap.h"
#include "core/scrolling/ScrollingStitcher.h"
#include "platform/linux/X11ScreenCaptureProvider.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cstdio>
#include <memory>

using namespace tavrinox;

namespace {

const Rect kRegion(0, 0, 1920, 1080);

void BM_GrabAndAnalyzeFrame1080p(benchmark::State& state)
{
    const ScreenCaptureKitService capture(std::make_shared<X11ScreenCaptureProvider>());
    const ScrollingFrameAnalyzer analyzer = ScrollingCaptureService::defaultAnalyzer();
    QImage previous = capture.captureRegionSync(kRegion, {}, false, std::nullopt);
    for (auto _ : state) {
        const QImage current = capture.captureRegionSync(kRegion, {}, false, std::nullopt);
        benchmark::DoNotOptimize(analyzer.analyze(previous, current));
        previous = current;
    }
}
BENCHMARK(BM_GrabAndAnalyzeFrame1080p)->Unit(benchmark::kMillisecond);

void BM_GrabFrame1080p(benchmark::State& state)
{
    const ScreenCaptureKitService capture(std::make_shared<X11ScreenCaptureProvider>());
    for (auto _ : state) {
        benchmark::DoNotOptimize(capture.captureRegionSync(kRegion, {}, false, std::nullopt));
    }
}
BENCHMARK(BM_GrabFrame1080p)->Unit(benchmark::kMillisecond);

// Page-like content with a shift that is no whole number of thumbnail rows (20 rows each here).
void BM_AnalyzeScrolledFrame1080p(benchmark::State& state)
{
    QImage page = makeBitmap(1920, 1080 + 400);
    for (int y = 0; y < page.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(page.scanLine(y));
        for (int x = 0; x < page.width(); ++x) {
            std::uint32_t h = std::uint32_t(x / 16) * 73856093u ^ std::uint32_t(y / 10) * 19349663u;
            h ^= h >> 13;
            h *= 0x5bd1e995u;
            line[x] = h | 0xFF000000u;
        }
    }
    const QImage previous = page.copy(0, 0, 1920, 1080);
    const QImage current = page.copy(0, 237, 1920, 1080);
    const ScrollingFrameAnalyzer analyzer = ScrollingCaptureService::defaultAnalyzer();
    for (auto _ : state) {
        benchmark::DoNotOptimize(analyzer.analyze(previous, current));
    }
}
BENCHMARK(BM_AnalyzeScrolledFrame1080p)->Unit(benchmark::kMillisecond);

void BM_Stitch30Frames1080p(benchmark::State& state)
{
    QImage first = makeBitmap(1920, 1080);
    first.fill(Qt::white);
    QList<ScrollingStitchFrame> frames{{first, 0}};
    for (int i = 1; i < 30; ++i) {
        QImage strip = makeBitmap(1920, 237);
        strip.fill(QColor::fromHsv(i * 12, 200, 200));
        frames.append({strip, 237});
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(ScrollingStitcher().stitch(frames, 32768));
    }
}
BENCHMARK(BM_Stitch30Frames1080p)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (FILE* uptime = popen("uptime", "r")) {
        char line[256];
        while (fgets(line, sizeof line, uptime)) {
            std::printf("machine load: %s", line);
        }
        pclose(uptime);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
