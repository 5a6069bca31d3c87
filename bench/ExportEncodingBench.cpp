// Encoding a 3840x2160 screenshot-like capture in every export format: time per encode and file
// size. bench/PNGEncodingBench compares the PNG writer with Qt's in detail.
//
// Run: build/bench/ExportEncodingBench [--benchmark_filter=...]

#include "app/output/ImageExportService.h"
#include "bench/ScreenshotLikeImage.h"
#include "core/image/PNGEncoder.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

using namespace tavrinox;

namespace {

// The image is built on the first call and then shared, so every format encodes the same pixels.
const QImage& capture4K()
{
    static const QImage image = bench::screenshotLike(3840, 2160);
    return image;
}

// Keyed by the name given to run(), so a benchmark entered again overwrites its entry instead of
// adding one.
std::map<std::string, qsizetype>& sizes()
{
    static std::map<std::string, qsizetype> table;
    return table;
}

// The library may call a benchmark several times while it settles the iteration count; the size
// kept is that of the last encode.
template <typename Encode>
void run(benchmark::State& state, const std::string& name, Encode encode)
{
    qsizetype size = 0;
    for (auto _ : state) {
        const QByteArray bytes = encode();
        size = bytes.size();
        // Keeps the compiler from dropping an encode whose bytes nobody reads.
        benchmark::DoNotOptimize(bytes.constData());
    }
    state.counters["MB"] = double(size) / 1e6;
    sizes()[name] = size;
}

void BM_PNG(benchmark::State& state)
{
    run(state, "PNG", [&] { return encodePNG(capture4K()); });
}
BENCHMARK(BM_PNG)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_JPEG_Quality90(benchmark::State& state)
{
    const ImageExportService service;
    run(state, "JPEG q0.9", [&] { return service.jpegData(capture4K(), 0.9); });
}
BENCHMARK(BM_JPEG_Quality90)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_WebP_Quality90(benchmark::State& state)
{
    const ImageExportService service;
    run(state, "WebP q0.9", [&] { return service.webpData(capture4K(), 0.9); });
}
// Wall time, because the default CPU time covers only the calling thread and would miss work done
// on others.
BENCHMARK(BM_WebP_Quality90)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_PDF(benchmark::State& state)
{
    const ImageExportService service;
    run(state, "PDF", [&] { return service.pdfData(capture4K()); });
}
BENCHMARK(BM_PDF)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    // Must precede QGuiApplication, which picks its platform when constructed; a value set by the
    // user wins.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Draws the image now, or the first benchmark to run would have that time in its figure.
    capture4K();
    std::printf("3840x2160 screenshot-like capture\n");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\nSizes:\n");
    // Lists only the formats that ran, so a filter shortens it, in name order: JPEG, PDF, PNG,
    // WebP.
    for (const auto& [name, size] : sizes()) {
        std::printf("  %-50s %8.2f MB\n", name.c_str(), double(size) / 1e6);
    }
    return 0;
}
